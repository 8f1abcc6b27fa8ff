#pragma once

#include "models/legal/legal_board_config.h"
#include "models/lookups/city_check.h"
#include "models/rss_preset.h"

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// A choice offered by a chip or a drop-down: the value it stores and the text it shows.
struct LegalLayoutChoice
{
    QString value;
    QString label;

    bool operator==(const LegalLayoutChoice &) const = default;
};

// The bottom banner's modes: "none", "rss", "text".
const QList<LegalLayoutChoice> &legalTickerModes();
// The six background colours, in the order of their swatches.
const QStringList &legalBackgroundSwatches();

// The picture rows' buttons: what they read with and without a picture.
QString legalLogoButtonLabel(const LegalBoardConfig &board);
QString legalBackgroundButtonLabel(const LegalBoardConfig &board);
// The local copy of a logo or background that the board names: only when the board has a file
// entry for the name. Whether the copy is still on disk is for the caller to see.
std::optional<QString> legalPictureCopy(const LegalBoardConfig &board,
                                        const std::optional<QString> &fileName);

// The weather city field's text once the weather is switched: turned on with a blank field, the
// commune's city; otherwise unchanged.
QString legalWeatherCityOnSwitch(bool on, const QString &cityText, const QString &communeText);
// "Ex. Valbrune,FR".
QString legalWeatherCityHint();

// The feed drop-down of the bottom banner, from the commune's name as typed, the feed address
// text and whether that address is one typed by hand.
class LegalFeedPicker
{
  public:
    static inline const QString kOther = QStringLiteral("__autre__");

    LegalFeedPicker(const QString &communeText, const QString &feedText, bool customFeed);

    // The commune's feeds, then "Autre adresse…".
    QList<LegalLayoutChoice> entries() const;
    // "__autre__" for a hand-typed address or one the list lacks, the feed's address when listed,
    // none for an empty address (the drop-down's hint shows).
    std::optional<QString> selected() const;
    // The address field shows under "Autre adresse…"; otherwise a listed address shows in grey.
    bool showsAddressField() const;
    std::optional<QString> greyAddress() const;

    // Whether an editor opening on a stored address treats it as typed by hand.
    static bool isCustom(const QString &communeText, const std::optional<QString> &storedUrl);

  private:
    QList<RssPreset> m_feeds;
    QString m_address;
    bool m_custom;
};

// The effect of choosing a drop-down entry: "Autre adresse…" keeps the address as typed, a feed
// puts its address in the field.
struct LegalFeedChoice
{
    bool customFeed;
    QString feedText;

    bool operator==(const LegalFeedChoice &) const = default;
};
LegalFeedChoice legalChooseFeed(const QString &value, const QString &feedText);

// The weather-city check of the layout tab.
//
// The city checked: the field's trimmed text, else the commune's city; empty means nothing to
// check ("Indiquez une ville.", without a request).
QString legalCityToCheck(const QString &cityText, const QString &communeText);
QString legalNoCityNote();
// The search looks for the name only: the part before the first ",".
QString legalCitySearchTerm(const QString &city);
// The note of a finished check, and the field's new text and the board's unsaved mark when a city
// was chosen.
struct LegalWeatherOutcome
{
    std::optional<QString> note;
    std::optional<QString> cityText;
    bool marksUnsaved = false;
};
LegalWeatherOutcome legalWeatherOutcome(const CityCheck &check);

} // namespace vp
