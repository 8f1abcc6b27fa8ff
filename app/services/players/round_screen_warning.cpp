/*
 * Builds the French warning shown before a programme goes to a round screen. forSend collects the
 * titles of the items that fitsRoundScreen refuses, writes a paragraph that agrees in number with
 * their count, and splits the titles into at most maxShownTitles shown and a hidden count.
 * hiddenLine turns that count into its own line of text.
 */
#include "services/players/round_screen_warning.h"

#include "models/item_titles.h"
#include "models/modules/round_item.h"
#include "utils/french_number.h"

#include <algorithm>

namespace vp {

QString RoundScreenWarning::hiddenLine() const
{
    if (hiddenCount <= 0) return {};
    // Example: a hiddenCount of 1 gives "… et 1 autre" and 3 gives "… et 3 autres".
    return QStringLiteral("… et %1 autre%2")
        .arg(hiddenCount)
        .arg(hiddenCount >= 2 ? QStringLiteral("s") : QString());
}

QString RoundScreenWarning::hint()
{
    return QStringLiteral("Conseil : gardez les photos, les vidéos et les modules « Faits pour "
                          "cet écran rond » (bouton +).");
}

std::optional<RoundScreenWarning> RoundScreenWarning::forSend(const Device &device,
                                                              const QList<PlaylistItem> &items)
{
    // Only a round screen: a player whose type is unknown or spelt otherwise is not warned.
    if (device.screenType != ScreenType::round) return std::nullopt;

    QStringList titles;
    for (const PlaylistItem &item : items) {
        if (!fitsRoundScreen(item)) titles << titleOf(item);
    }
    if (titles.isEmpty()) return std::nullopt;

    const int count = static_cast<int>(titles.size());
    // A single unfit item switches the wording to the singular and the possessive from "leurs" to
    // "ses".
    const bool one = count == 1;
    RoundScreenWarning warning;
    warning.paragraph =
        QStringLiteral("« ") + device.name + QStringLiteral(" » est un écran rond. ") +
        (one ? QStringLiteral("Cet élément est pensé")
             : QStringLiteral("Ces %1 éléments sont pensés").arg(frenchInteger(count))) +
        QStringLiteral(" pour un écran rectangulaire : ") +
        (one ? QStringLiteral("ses") : QStringLiteral("leurs")) +
        QStringLiteral(" bords seraient coupés.");
    // Example: 7 unfit items give 5 shown titles and a hiddenCount of 2; with 3 items all are
    // shown and max(0, -2) keeps hiddenCount at 0.
    warning.shownTitles = titles.mid(0, maxShownTitles);
    warning.hiddenCount = std::max(0, count - maxShownTitles);
    return warning;
}

} // namespace vp
