/*
 * Lists the ready-made news feeds offered for an RSS item, each with a French label and a feed
 * address. The list is built once, on the first call, and then returned by reference, so callers
 * share one copy and see the entries in the order written. Most labels name the publisher and then
 * the section, joined by a dash. Several labels carry accented letters or typographic punctuation,
 * and some addresses carry query parameters that choose the language and region of the feed.
 */
#include "models/rss_preset.h"

namespace vp {

namespace {

// The labels contain accented letters and typographic dashes, so both strings are read as UTF-8; a
// Latin-1 conversion would garble them.
RssPreset preset(const char *label, const char *url)
{
    return RssPreset{QString::fromUtf8(label), QString::fromUtf8(url)};
}

} // namespace

const QList<RssPreset> &rssPresets()
{
    // A function-local static, initialised once and in a thread-safe way by the language, so the
    // list is not rebuilt at each call.
    static const QList<RssPreset> presets = {
        preset("Actualités France (Google News)",
               "https://news.google.com/rss?hl=fr&gl=FR&ceid=FR:fr"),
        preset("Sport (Google News)",
               "https://news.google.com/rss/search?q=sport&hl=fr&gl=FR&ceid=FR:fr"),
        preset("BFM TV - Toute l'actualité", "https://www.bfmtv.com/rss/news-24-7/"),
        preset("BFM TV - Santé", "https://www.bfmtv.com/rss/sante/"),
        preset("BFM TV - Auto", "https://www.bfmtv.com/rss/auto/"),
        preset("BFM TV - Culture", "https://www.bfmtv.com/rss/culture/"),
        preset("BFM TV - International", "https://www.bfmtv.com/rss/international/"),
        preset("BFM TV - Politique", "https://www.bfmtv.com/rss/politique/"),
        preset("BFM TV - Sciences", "https://www.bfmtv.com/rss/sciences/"),
        preset("BFM TV - Environnement", "https://www.bfmtv.com/rss/environnement/"),
        preset("BFM TV - Climat", "https://www.bfmtv.com/rss/environnement/climat/"),
        preset("BFM TV - Société", "https://www.bfmtv.com/rss/societe/"),
        preset("BFM TV - Voyage", "https://www.bfmtv.com/rss/voyage/"),
        preset("BFM TV - Animaux", "https://www.bfmtv.com/rss/animaux/"),
        preset("France Info - Les Titres", "https://www.francetvinfo.fr/titres.rss"),
        preset("France Info - Actualités françaises", "https://www.francetvinfo.fr/france.rss"),
        preset("France Info - Actualités mondiales", "https://www.francetvinfo.fr/monde.rss"),
        preset("France Info - Economie", "https://www.francetvinfo.fr/economie.rss"),
        preset("France Info - Sports", "https://www.francetvinfo.fr/sports.rss"),
        preset("France Info - Découvertes", "https://www.francetvinfo.fr/sciences.rss"),
        preset("France Info - Culture", "https://www.francetvinfo.fr/culture.rss"),
        preset("L'Équipe - Actualité du sport", "https://www.lequipe.fr/rss/actu_rss.xml"),
        preset("Le Monde - International", "https://www.lemonde.fr/international/rss_full.xml"),
        preset("Le Monde - Europe", "https://www.lemonde.fr/europe/rss_full.xml"),
        preset("Le Monde - France", "https://www.lemonde.fr/france/rss_full.xml"),
        preset("Le Monde - Economie", "https://www.lemonde.fr/economie/rss_full.xml"),
        preset("Le Monde - Culture", "https://www.lemonde.fr/culture/rss_full.xml"),
        preset("Le Monde - Sports", "https://www.lemonde.fr/sport/rss_full.xml"),
        preset("Le Monde - Planète", "https://www.lemonde.fr/planete/rss_full.xml"),
        preset("Le Monde - Sciences", "https://www.lemonde.fr/sciences/rss_full.xml"),
        // This publisher serves its cinema feed over plain HTTP only.
        preset("Films Actu - Actualités cinéma", "http://www.filmsactu.com/filmsactu-news.rss"),
        preset("Jeux Actu - Actualité jeux vidéo", "https://www.jeuxactu.com/rss"),
        preset("Le Figaro — Actualités", "https://www.lefigaro.fr/rss/figaro_actualites.xml"),
    };
    // The reference stays valid until the program ends, since it points to the static list.
    return presets;
}

} // namespace vp
