#include "models/add_item_catalogue.h"

#include "models/round_item.h"

#include <QHash>
#include <QSet>

namespace vp {

namespace {

using namespace Qt::StringLiterals;
using C = AddItemChoice;

AddItemEntry entry(C choice, const char *icon, const char *label, const char *subtitle,
                   bool isNew = false)
{
    return {choice, QString::fromUtf8(icon), QString::fromUtf8(label), QString::fromUtf8(subtitle),
            isNew};
}

const AddItemEntry &mediaEntry()
{
    static const AddItemEntry media = entry(C::media, "photo_library", "Photos et vidéos",
                                            "Depuis la galerie — plusieurs à la fois");
    return media;
}

const AddItemEntry &unsplashEntry()
{
    static const AddItemEntry unsplash = entry(C::unsplash, "image_search", "Photo Unsplash",
                                               "Rechercher et choisir une photo libre de droit");
    return unsplash;
}

QList<AddItemCategory> buildRectangular()
{
    return {
        {u"media"_s,
         u"perm_media"_s,
         u"Photos et vidéos"_s,
         {mediaEntry(),
          entry(C::canva, "brush", "Design Canva",
                "Vos créations Canva, mises à jour toutes seules"),
          unsplashEntry()}},
        {u"info"_s,
         u"info"_s,
         u"Infos pratiques"_s,
         {entry(C::clock, "schedule", "Horloge",
                "Heure, date, ou cadran à aiguilles avec chiffres"),
          entry(C::worldClock, "public", "Horloge mondiale", "L'heure de 1 à 6 villes du monde"),
          entry(C::weather, "wb_sunny", "Météo", "Mise à jour automatique par l'écran"),
          entry(C::dayInfo, "today", "Le jour",
                "Fête du jour, éphéméride, citation, le saviez-vous ?"),
          entry(C::countdown, "hourglass_bottom", "Compte à rebours",
                "Vers une date précise, ou chaque jour (Happy Hour...)"),
          entry(C::birthdays, "cake", "Anniversaires", "Prénom et petit mot le jour J"),
          entry(C::horoscope, "auto_awesome", "Horoscope",
                "Les 12 signes, mis à jour chaque jour")}},
        {u"business"_s,
         u"business_center"_s,
         u"Entreprise et divers"_s,
         {entry(C::meetingRoom, "meeting_room", "Salle de réunion",
                "Statut en direct + réservation tactile depuis un agenda"),
          entry(C::doorSign, "door_front", "Plaque de porte",
                "Nom, fonction et Disponible / Occupée sur tablette"),
          entry(C::availability, "event_available", "Synthèse de disponibilité",
                "Salles ou salons libres et occupés, avec une flèche"),
          entry(C::queue, "people", "File d'attente",
                "Écran de la salle d’attente : numéro appelé, ding, guichet"),
          entry(C::queueKiosk, "confirmation_number", "Borne à tickets",
                "Le client tape son nom, reçoit et imprime son ticket"),
          entry(C::calendar, "event", "Calendrier Google",
                "Prochains événements d'un agenda public"),
          entry(C::kpi, "insights", "Chiffre-clé", "Une statistique maison depuis un Google Sheet"),
          entry(C::text, "text_fields", "Texte", "Message avec couleurs personnalisées"),
          entry(C::qrCode, "qr_code", "QR code",
                "Lien vers un site, un menu, un formulaire d'avis..."),
          entry(C::html, "language", "Page web (lien HTML)",
                "Affiche un site à une adresse donnée")}},
        {u"news"_s,
         u"newspaper"_s,
         u"Actualités et finance"_s,
         {entry(C::rss, "rss_feed", "Actualités (RSS)",
                "Derniers titres, mis à jour automatiquement"),
          entry(C::finance, "currency_exchange", "Finance",
                "Bourse, devises du jour et cryptomonnaies"),
          entry(C::stock, "show_chart", "Bourse", "Cours en direct (différé) d'un titre")}},
        {u"social"_s,
         u"forum"_s,
         u"Avis et réseaux sociaux"_s,
         {entry(C::socialFeed, "dynamic_feed", "Mes publications Facebook / Instagram / TikTok",
                "Vos derniers posts et vidéos à l’écran, mis à jour toutes les heures", true),
          entry(C::googleReviews, "star", "Avis Google", "Note et avis de votre entreprise"),
          entry(C::youtube, "smart_display", "Chaîne YouTube",
                "Dernière vidéo publiée, mise à jour automatique")}},
        {u"transport"_s,
         u"train"_s,
         u"Transports"_s,
         {entry(C::sncf, "departure_board", "Départs SNCF",
                "Prochains trains au départ d'une gare"),
          entry(C::sncfArrivals, "train", "Arrivées SNCF",
                "Prochains trains à l'arrivée d'une gare")}},
        {u"shop"_s,
         u"restaurant"_s,
         u"Restauration"_s,
         {entry(C::menu, "restaurant_menu", "Menu du jour",
                "Depuis un Google Sheet, le bon jour affiché automatiquement")}},
        {u"public"_s,
         u"account_balance"_s,
         u"Collectivités et services"_s,
         {entry(C::legalBoard, "gavel", "Affichage légal",
                "Borne de mairie : rubriques et documents officiels, retrait automatique")}},
        {u"funeral"_s,
         u"local_florist"_s,
         u"Funéraire"_s,
         {entry(C::funeral, "local_florist", "Chambre funéraire",
                "Hommage : défunt, cérémonie, livre d'or")}},
    };
}

// The round modules take their labels from the module titles, so the sheet and the tiles
// always name a module alike.
AddItemEntry roundEntry(C choice, const char *rawType, const char *icon, const char *subtitle,
                        bool isNew = false)
{
    return {choice, QString::fromUtf8(icon), roundModuleTitle(QString::fromUtf8(rawType)),
            QString::fromUtf8(subtitle), isNew};
}

QList<AddItemCategory> buildRound()
{
    return {
        {u"round"_s,
         u"radio_button_unchecked"_s,
         u"Écran rond"_s,
         {roundEntry(C::roundClock, "round_clock", "schedule",
                     "Cadran à aiguilles ou heure en chiffres, comme une montre"),
          roundEntry(C::roundWorldClock, "round_world_clock", "public",
                     "Une ville à la fois, les villes défilent"),
          roundEntry(C::roundWeather, "round_weather", "wb_sunny",
                     "Picto, température, mini et maxi, dans le cercle"),
          roundEntry(C::roundDay, "round_day", "today", "Date, fête du jour et une citation"),
          roundEntry(C::roundHoroscope, "round_horoscope", "auto_awesome",
                     "Un signe par page, les 12 signes défilent", true),
          roundEntry(C::roundBirthdays, "round_birthdays", "cake", "Prénom et petit mot le jour J"),
          roundEntry(C::roundCountdown, "round_countdown", "hourglass_bottom",
                     "Les graduations du bord s’éteignent jusqu’à la date"),
          roundEntry(C::roundKpi, "round_kpi", "speed",
                     "Votre chiffre (Google Sheet) et une jauge vers l’objectif"),
          roundEntry(C::roundReviews, "round_reviews", "star",
                     "Note, nombre d’avis et un avis récent"),
          roundEntry(C::roundQr, "round_qr", "qr_code",
                     "QR code au centre, textes le long du bord"),
          roundEntry(C::roundMessage, "round_message", "chat_bubble",
                     "Un gros chiffre ou mot, une phrase qui tourne autour"),
          roundEntry(C::roundBrand, "round_brand", "storefront",
                     "Votre logo au centre, votre slogan qui tourne"),
          roundEntry(C::roundStock, "round_stock", "show_chart",
                     "Cours, variation du jour en couleur"),
          roundEntry(C::roundFinance, "round_finance", "currency_exchange",
                     "Une monnaie par page : cours, variation et courbe", true)}},
        {u"media"_s, u"perm_media"_s, u"Photos et vidéos"_s, {mediaEntry(), unsplashEntry()}},
    };
}

} // namespace

const QList<AddItemCategory> &AddItemCatalogue::rectangular()
{
    static const QList<AddItemCategory> catalogue = buildRectangular();
    return catalogue;
}

const QList<AddItemCategory> &AddItemCatalogue::round()
{
    static const QList<AddItemCategory> catalogue = buildRound();
    return catalogue;
}

QColor AddItemCatalogue::categoryColor(const QString &key)
{
    static const QHash<QString, QRgb> colors = {
        {u"media"_s, 0xFFE85D75},   {u"info"_s, 0xFFF29D38},      {u"news"_s, 0xFF2E9E6A},
        {u"social"_s, 0xFFE0A100},  {u"transport"_s, 0xFF2F8FD8}, {u"business"_s, 0xFF6B5CE7},
        {u"shop"_s, 0xFFE8673B},    {u"public"_s, 0xFF2C5D8A},    {u"round"_s, 0xFF14324F},
        {u"funeral"_s, 0xFF7A6A8E},
    };
    return QColor::fromRgba(colors.value(key, kFallbackColor));
}

QColor AddItemCatalogue::colorOf(const QList<AddItemCategory> &catalogue, AddItemChoice choice)
{
    for (const AddItemCategory &category : catalogue) {
        for (const AddItemEntry &item : category.entries) {
            if (item.choice == choice) return categoryColor(category.key);
        }
    }
    return QColor::fromRgba(kFallbackColor);
}

QString AddItemCatalogue::fold(const QString &text)
{
    static const QString from = u"àâäáçéèêëîïíôöóùûüúœ"_s;
    static const QString to = u"aaaaceeeeiiiooouuuuo"_s;
    QString folded = text.toLower();
    for (QChar &c : folded) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0) c = to.at(at);
    }
    return folded;
}

QList<AddItemEntry> AddItemCatalogue::matches(const QList<AddItemCategory> &catalogue,
                                              const QString &query)
{
    const QString needle = fold(query.trimmed());
    QList<AddItemEntry> found;
    if (needle.isEmpty()) return found;
    QSet<AddItemChoice> seen;
    for (const AddItemCategory &category : catalogue) {
        const bool titleMatches = fold(category.title).contains(needle);
        for (const AddItemEntry &item : category.entries) {
            if (seen.contains(item.choice)) continue;
            if (titleMatches || fold(item.label).contains(needle) ||
                fold(item.subtitle).contains(needle)) {
                seen.insert(item.choice);
                found.append(item);
            }
        }
    }
    return found;
}

} // namespace vp
