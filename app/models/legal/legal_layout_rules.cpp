/*
 * Holds the rules behind the layout tab's controls: fixed choice lists, button labels that depend
 * on whether the board names a picture, the weather-city field and its check, and the ticker's
 * feed drop-down. `LegalFeedPicker` is built from the commune text, the feed field's text and the
 * hand-typed flag. `selected` chooses between a listed feed and the "__autre__" entry, and
 * `showsAddressField` and `greyAddress` are derived from it, so the three cannot disagree.
 * `isCustom` reuses the picker with the flag off to classify a stored address.
 */
#include "models/legal/legal_layout_rules.h"

#include "models/legal/legal_place.h"

namespace vp {

namespace {

std::optional<QString> localPathOf(const LegalBoardConfig &board, const QString &fileName)
{
    // The first entry with exactly this name wins; the comparison is case-sensitive.
    for (const auto &[name, path] : board.files) {
        if (name == fileName) return path;
    }
    return std::nullopt;
}

} // namespace

const QList<LegalLayoutChoice> &legalTickerModes()
{
    // Built once on the first call; the reference returned stays valid for the whole run.
    static const QList<LegalLayoutChoice> modes{
        {QStringLiteral("none"), QStringLiteral("Aucun")},
        {QStringLiteral("rss"), QStringLiteral("Actualités (flux RSS)")},
        {QStringLiteral("text"), QStringLiteral("Textes de la mairie")},
    };
    return modes;
}

const QStringList &legalBackgroundSwatches()
{
    static const QStringList swatches{
        QStringLiteral("#163049"), QStringLiteral("#2C5D8A"), QStringLiteral("#1F5F43"),
        QStringLiteral("#5A1F2B"), QStringLiteral("#37424D"), QStringLiteral("#111111"),
    };
    return swatches;
}

QString legalLogoButtonLabel(const LegalBoardConfig &board)
{
    return board.logoFileName ? QStringLiteral("Changer le logo")
                              : QStringLiteral("Logo du client");
}

QString legalBackgroundButtonLabel(const LegalBoardConfig &board)
{
    return board.backgroundFileName ? QStringLiteral("Changer la photo")
                                    : QStringLiteral("Photo de fond (facultative)");
}

std::optional<QString> legalPictureCopy(const LegalBoardConfig &board,
                                        const std::optional<QString> &fileName)
{
    if (!fileName) return std::nullopt;
    return localPathOf(board, *fileName);
}

QString legalWeatherCityOnSwitch(bool on, const QString &cityText, const QString &communeText)
{
    // Only switching on with a blank field fills it, and a field of spaces counts as blank; in
    // every other case the typed text is kept as it is.
    if (on && cityText.trimmed().isEmpty()) return LegalPlace::weatherCity(communeText);
    return cityText;
}

QString legalWeatherCityHint()
{
    return QStringLiteral("Ex. Valbrune,FR");
}

LegalFeedPicker::LegalFeedPicker(const QString &communeText, const QString &feedText,
                                 bool customFeed)
    : m_feeds(LegalPlace::feeds(communeText)), m_address(feedText.trimmed()), m_custom(customFeed)
{}

QList<LegalLayoutChoice> LegalFeedPicker::entries() const
{
    QList<LegalLayoutChoice> entries;
    // One slot more than the feeds, for the "Autre adresse…" entry appended last.
    entries.reserve(m_feeds.size() + 1);
    for (const RssPreset &feed : m_feeds)
        entries.append({feed.url, feed.label});
    entries.append({kOther, QStringLiteral("Autre adresse…")});
    return entries;
}

std::optional<QString> LegalFeedPicker::selected() const
{
    // The hand-typed flag wins even when the address equals a listed feed.
    if (m_custom) return kOther;
    if (m_address.isEmpty()) return std::nullopt;
    const bool listed = std::any_of(m_feeds.cbegin(), m_feeds.cend(),
                                    [&](const RssPreset &feed) { return feed.url == m_address; });
    // An address that the commune's list lacks selects "Autre adresse…", so the field showing it
    // stays editable.
    return listed ? m_address : kOther;
}

bool LegalFeedPicker::showsAddressField() const
{
    return selected() == kOther;
}

std::optional<QString> LegalFeedPicker::greyAddress() const
{
    // The grey address shows only when a listed feed is selected, that is when the field is hidden
    // and the address is not empty.
    if (showsAddressField() || m_address.isEmpty()) return std::nullopt;
    return m_address;
}

bool LegalFeedPicker::isCustom(const QString &communeText, const std::optional<QString> &storedUrl)
{
    // With the flag off, a stored address counts as hand-typed only when the commune's list lacks
    // it; a missing address becomes empty, selects nothing and is not custom.
    return LegalFeedPicker(communeText, storedUrl.value_or(QString()), false).showsAddressField();
}

LegalFeedChoice legalChooseFeed(const QString &value, const QString &feedText)
{
    // A listed feed clears the hand-typed flag and replaces the field's text with its own address.
    if (value == LegalFeedPicker::kOther) return {true, feedText};
    return {false, value};
}

QString legalCityToCheck(const QString &cityText, const QString &communeText)
{
    const QString typed = cityText.trimmed();
    return typed.isEmpty() ? LegalPlace::weatherCity(communeText) : typed;
}

QString legalNoCityNote()
{
    return QStringLiteral("Indiquez une ville.");
}

QString legalCitySearchTerm(const QString &city)
{
    // Section 0 keeps the text before the first comma: "Valbrune,FR" gives "Valbrune"; a text
    // without a comma is returned whole.
    return city.section(u',', 0, 0);
}

LegalWeatherOutcome legalWeatherOutcome(const CityCheck &check)
{
    LegalWeatherOutcome outcome;
    outcome.note =
        check.note(QStringLiteral(" Enregistrez puis renvoyez le programme à la borne."),
                   QStringLiteral(" La borne affichera « --° » tant que ce n'est pas réglé."));
    // The field's text and the unsaved mark change only when the check chose a city; otherwise
    // only the note is set.
    if (check.chosen) {
        outcome.cityText = check.chosen->queryValue();
        outcome.marksUnsaved = true;
    }
    return outcome;
}

} // namespace vp
