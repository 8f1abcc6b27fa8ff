/*
 * A coroutine that sends a screen type to a player, then compares the picture orientation in
 * `info` with the one the type requires and offers to switch it. The QPointer on the context
 * widget is checked again after each suspension and after the modal question, since the widget can
 * be destroyed meanwhile.
 */
#include "widgets/apply_screen_type.h"

#include "services/device_api.h"
#include "utils/screen_type_info.h"
#include "widgets/alert_dialog.h"
#include "widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace vp {

QCoro::Task<ScreenTypeApplied> applyScreenType(QWidget *context, DeviceApi &api,
                                               std::optional<DeviceInfo> info, QString ip, int port,
                                               ScreenType type)
{
    QPointer<QWidget> screen(context);
    ScreenTypeApplied result;
    try {
        co_await api.setScreenType(ip, port, type);
        result.delivered = true;
    } catch (const std::exception &) {
        // An unreachable player learns its type later: the caller keeps it as pending.
    }
    // The screen was destroyed during the network call: stop, but still report whether the type
    // was delivered.
    if (!screen) co_return result;

    const std::optional<ScreenOrientationMode> needed = requiredOrientation(type);
    // With no required orientation, or no usable picture size, there is nothing to compare, so no
    // question is asked.
    if (!needed || !info || info->width <= 0 || info->height <= 0) co_return result;

    // A square picture counts as landscape.
    const bool showsPortrait = info->height > info->width;
    // Example: 1920 × 1080 is landscape, 1080 × 1920 is portrait, 1000 × 1000 is landscape.
    const ScreenOrientationMode shown =
        showsPortrait ? ScreenOrientationMode::portrait : ScreenOrientationMode::landscape;
    if (shown == *needed) co_return result;

    const QString neededWord = orientationWord(*needed);
    const QString title = QStringLiteral("Passer l'écran en %1 ?").arg(neededWord);
    const QString text =
        QStringLiteral("L'écran affiche actuellement en %1 (%2 × %3). Pour un écran « %4 », "
                       "l'image doit être en %5. L'affichage redémarre 1 à 2 secondes.")
            .arg(orientationWord(shown))
            .arg(info->width)
            .arg(info->height)
            .arg(screenTypeLabel(type), neededWord);
    const std::optional<int> answer =
        askChoice(screen, title, text,
                  {QStringLiteral("Laisser tel quel"), QStringLiteral("Passer en ") + neededWord});
    // Index 1 is the second choice, the switch; index 0, a dismissed question (nullopt) or a
    // destroyed screen all leave the orientation as it is.
    if (!screen || answer != 1) co_return result;

    try {
        co_await api.setOrientation(ip, port, *needed);
    } catch (const DeviceApiException &error) {
        if (screen) showSnackBar(screen, error.message());
        co_return result;
    }
    result.orientationSwitched = true;
    co_return result;
}

} // namespace vp
