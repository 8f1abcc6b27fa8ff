/*
 * Sends a screen type to a player, then offers to switch the player's picture orientation when the
 * type calls for the other one. The steps run in a fixed order: the type is sent first and a
 * failure there is swallowed, the question depends only on the type and `info`, and the
 * orientation request goes out only after the user picks the second choice. After every await the
 * screen is checked again, so a closed screen ends the flow with what was achieved so far.
 */
#include "ui/players/apply_screen_type.h"

#include "models/players/orientation_change.h"
#include "models/players/screen_type_info.h"
#include "services/players/device_api.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"

#include <QPointer>
#include <QWidget>

namespace vp {

QCoro::Task<ScreenTypeApplied> applyScreenType(QWidget *context, DeviceApi &api,
                                               std::optional<DeviceInfo> info, QString ip, int port,
                                               ScreenType type)
{
    // Tracks deletion of `context` across the suspensions below; a plain pointer would dangle once
    // the screen closes.
    QPointer<QWidget> screen(context);
    ScreenTypeApplied result;
    try {
        co_await api.setScreenType(ip, port, type);
        result.delivered = true;
    } catch (const std::exception &) {
        // An unreachable player learns its type later: the caller keeps it as pending.
    }
    if (!stillShown(screen)) co_return result;

    const std::optional<OrientationChange> change = orientationChangeFor(type, info);
    // Nothing to offer: the result carries only whether the type was delivered.
    if (!change) co_return result;

    const QString neededWord = orientationWord(change->needed);
    const QString title = QStringLiteral("Passer l'écran en %1 ?").arg(neededWord);
    const QString text =
        QStringLiteral("L'écran affiche actuellement en %1 (%2 × %3). Pour un écran « %4 », "
                       "l'image doit être en %5. L'affichage redémarre 1 à 2 secondes.")
            .arg(orientationWord(change->shown))
            .arg(info->width)
            .arg(info->height)
            .arg(screenTypeLabel(type), neededWord);
    QStringList choices;
    choices << QStringLiteral("Laisser tel quel") << QStringLiteral("Passer en ") + neededWord;
    // Index 0 leaves the orientation alone and index 1 switches; a dismissed dialog gives no
    // answer and also returns here.
    const std::optional<int> answer = co_await askChoice(screen, title, text, choices);
    if (!stillShown(screen) || answer != 1) co_return result;

    try {
        co_await api.setOrientation(ip, port, change->needed);
    } catch (const ServiceError &error) {
        if (stillShown(screen)) showSnackBar(screen, error.message());
        co_return result;
    }
    result.orientationSwitched = true;
    co_return result;
}

} // namespace vp
