/*
 * Holds the rubrics' pictogram catalogue and their ten-colour palette, and proposes a pictogram
 * from a rubric's name through a keyword table. `suggest` folds the name with `plain` (lower case,
 * French accents removed) and scans the keywords in table order. It resolves the first hit through
 * `byId`, so a keyword whose target is missing from the catalogue would give no suggestion. Every
 * lookup is a linear scan over a small static table, and the pointers it returns stay valid for
 * the whole run.
 */
#include "models/legal/legal_picto.h"

#include <array>
#include <utility>

namespace vp {

namespace {

// Each colour name here is looked up in `kPalette` by `color`, which gives an empty string for a
// name the palette lacks.
constexpr std::array<LegalPictoEntry, 30> kPictos = {{
    {"famille", "État civil", "rose"},
    {"alliances", "Mariages", "rose"},
    {"naissance", "Naissances", "sarcelle"},
    {"tulipe", "Décès", "gris"},
    {"maison", "Urbanisme", "vert"},
    {"grue", "Travaux", "orange"},
    {"marches", "Marchés publics", "marine"},
    {"marteau", "Arrêtés", "violet"},
    {"bulles", "Délibérations", "violet"},
    {"loupe", "Enquêtes publiques", "orange"},
    {"megaphone", "Avis divers", "gris"},
    {"urne", "Élections", "bleu"},
    {"mairie", "Vie municipale", "marine"},
    {"feuille", "Environnement", "vert"},
    {"goutte", "Eau et assainissement", "bleu"},
    {"ecole", "Écoles", "jaune"},
    {"coeur", "Solidarité", "rouge"},
    {"groupe", "Associations", "sarcelle"},
    {"livre", "Culture", "violet"},
    {"trophee", "Sport", "jaune"},
    {"bouclier", "Sécurité", "marine"},
    {"bus", "Transports", "bleu"},
    {"poubelle", "Déchets", "vert"},
    {"calendrier", "Événements", "orange"},
    {"pieces", "Budget", "jaune"},
    {"mallette", "Emploi", "marine"},
    {"alerte", "Risques et alertes", "rouge"},
    {"sante", "Santé", "rouge"},
    {"epi", "Agriculture", "jaune"},
    {"cone", "Voirie", "orange"},
}};

// Kept in the order the colours are offered, since `palette` hands out the table as it is.
constexpr std::array<LegalPaletteColor, 10> kPalette = {{
    {"rose", "#D4588A"},
    {"rouge", "#D6514C"},
    {"orange", "#E58A2A"},
    {"jaune", "#D39B16"},
    {"vert", "#2F9E62"},
    {"sarcelle", "#1D9A9C"},
    {"bleu", "#2F7FD1"},
    {"marine", "#2C5D8A"},
    {"violet", "#7C5CC8"},
    {"gris", "#5F7180"},
}};

// Tried in this order, the first found wins: "avis de décès" is a death notice, not a notice.
constexpr std::array<std::pair<const char *, const char *>, 41> kKeywords = {{
    {"civil", "famille"},       {"mariage", "alliances"},     {"naissance", "naissance"},
    {"deces", "tulipe"},        {"urbanisme", "maison"},      {"permis", "maison"},
    {"travaux", "grue"},        {"marche", "marches"},        {"arrete", "marteau"},
    {"deliberation", "bulles"}, {"conseil", "bulles"},        {"enquete", "loupe"},
    {"avis", "megaphone"},      {"election", "urne"},         {"municipal", "mairie"},
    {"mairie", "mairie"},       {"environnement", "feuille"}, {"eau", "goutte"},
    {"ecole", "ecole"},         {"enfance", "ecole"},         {"solidarite", "coeur"},
    {"social", "coeur"},        {"association", "groupe"},    {"culture", "livre"},
    {"sport", "trophee"},       {"securite", "bouclier"},     {"police", "bouclier"},
    {"transport", "bus"},       {"dechet", "poubelle"},       {"evenement", "calendrier"},
    {"fete", "calendrier"},     {"budget", "pieces"},         {"finance", "pieces"},
    {"emploi", "mallette"},     {"recrutement", "mallette"},  {"risque", "alerte"},
    {"alerte", "alerte"},       {"sante", "sante"},           {"agricul", "epi"},
    {"voirie", "cone"},         {"circulation", "cone"},
}};

// Maps only lower-case accented letters, since it runs after `toLower`: an upper-case "É" arrives
// here as "é". Letters such as "œ" pass through unchanged.
char16_t folded(char16_t c)
{
    switch (c) {
    case u'é':
    case u'è':
    case u'ê':
    case u'ë':
        return u'e';
    case u'à':
    case u'â':
    case u'ä':
        return u'a';
    case u'î':
    case u'ï':
        return u'i';
    case u'ô':
    case u'ö':
        return u'o';
    case u'ù':
    case u'û':
    case u'ü':
        return u'u';
    case u'ç':
        return u'c';
    default:
        return c;
    }
}

} // namespace

std::span<const LegalPictoEntry> LegalPicto::all()
{
    return kPictos;
}

std::span<const LegalPaletteColor> LegalPicto::palette()
{
    return kPalette;
}

QString LegalPicto::color(const char *name)
{
    for (const LegalPaletteColor &entry : kPalette) {
        if (qstrcmp(entry.name, name) == 0) return QString::fromLatin1(entry.color);
    }
    return {};
}

QString LegalPicto::plain(const QString &text)
{
    // Each character is replaced in place, one for one, so the result has the same length as the
    // lower-cased text.
    QString result = text.toLower();
    for (QChar &c : result)
        c = QChar(folded(c.unicode()));
    return result;
}

const LegalPictoEntry *LegalPicto::suggest(const QString &name)
{
    const QString text = plain(name);
    // A name that is empty or made only of white space gives none before any keyword is tried.
    if (text.trimmed().isEmpty()) return nullptr;
    for (const auto &[keyword, id] : kKeywords) {
        // `contains` is case-sensitive here, which works only because the text is already folded
        // to lower case.
        if (text.contains(QLatin1String(keyword))) return byId(QString::fromLatin1(id));
    }
    return nullptr;
}

const LegalPictoEntry *LegalPicto::byId(const QString &id)
{
    for (const LegalPictoEntry &entry : kPictos) {
        // Exact comparison: "Maison" finds nothing, while "maison" does.
        if (id == QLatin1String(entry.id)) return &entry;
    }
    return nullptr;
}

} // namespace vp
