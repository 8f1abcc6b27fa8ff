#include "ui/editor/item_dispatch.h"

#include "app_services.h"
#include "models/info_item.h"
#include "models/legal_board_item.h"
#include "models/round_item.h"
#include "models/service_item.h"
#include "services/dialog_registry.h"
#include "services/media_import.h"
#include "ui/editor/add_item_sheet.h"
#include "ui/editor/batch_duration_dialog.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/still_shown.h"
#include "utils/uuid.h"

#include <QPointer>

namespace vp {

namespace {

using ItemResult = DialogRegistry::ItemResult;
using C = AddItemChoice;
using T = PlaylistItemType;

QCoro::Task<ItemResult> nothing()
{
    co_return std::nullopt;
}

// The dialogs are opened by plain functions that hand back their task: the arguments are built
// here rather than inside a co_await, where GCC 12 destroys such temporaries twice.

QCoro::Task<ItemResult> openInfoModuleDialog(QWidget *context, const DialogRegistry &dialogs,
                                             const QString &rawType, ItemResult initial)
{
    const bool round = isRoundRawType(rawType);
    const std::optional<QString> family = infoBaseType(rawType);
    if (family == QLatin1String("world_clock")) {
        return dialogs.worldClock(context, std::move(initial), round);
    }
    if (family == QLatin1String("day_info"))
        return dialogs.dayInfo(context, std::move(initial), round);
    if (family == QLatin1String("birthdays")) {
        return dialogs.birthdays(context, std::move(initial), round);
    }
    if (family == QLatin1String("finance")) return dialogs.finance(context, std::move(initial));
    return nothing();
}

// The dialog that makes a new item for `choice`; media and horoscope are not made by a dialog.
QCoro::Task<ItemResult> openForChoice(QWidget *context, const DialogRegistry &dialogs,
                                      AddItemChoice choice)
{
    const ItemResult none;
    const auto info = [&](const char *rawType) {
        return openInfoModuleDialog(context, dialogs, QString::fromLatin1(rawType), none);
    };
    const auto roundModule = [&](const char *rawType) {
        return dialogs.roundModule(context, QString::fromLatin1(rawType), none);
    };
    switch (choice) {
    case C::media:
    case C::horoscope:
        return nothing();
    case C::unsplash:
        return dialogs.unsplash(context);
    case C::text:
        return dialogs.text(context, none);
    case C::clock:
        return dialogs.clock(context, none);
    case C::html:
        return dialogs.html(context, none);
    case C::weather:
        return dialogs.weather(context, none);
    case C::googleReviews:
        return dialogs.googleReviews(context, none);
    case C::rss:
        return dialogs.rss(context, none);
    case C::sncf:
        return dialogs.sncf(context, none);
    case C::sncfArrivals:
        return dialogs.sncfArrivals(context, none);
    case C::stock:
        return dialogs.stock(context, none);
    case C::calendar:
        return dialogs.calendar(context, none);
    case C::youtube:
        return dialogs.youtube(context, none);
    case C::funeral:
        return dialogs.funeral(context, none);
    case C::countdown:
        return dialogs.countdown(context, none);
    case C::qrCode:
        return dialogs.qrCode(context, none);
    case C::kpi:
        return dialogs.kpi(context, none);
    case C::menu:
        return dialogs.menu(context, none);
    case C::meetingRoom:
        return dialogs.meetingRoom(context, none);
    case C::legalBoard:
        return dialogs.legalBoardEditor(context, none);
    case C::roundClock:
        return dialogs.roundItem(context, QStringLiteral("round_clock"), none);
    case C::roundWeather:
        return dialogs.roundItem(context, QStringLiteral("round_weather"), none);
    case C::roundCountdown:
        return roundModule("round_countdown");
    case C::roundKpi:
        return roundModule("round_kpi");
    case C::roundReviews:
        return roundModule("round_reviews");
    case C::roundQr:
        return roundModule("round_qr");
    case C::roundMessage:
        return roundModule("round_message");
    case C::roundBrand:
        return roundModule("round_brand");
    case C::roundStock:
        return roundModule("round_stock");
    case C::roundFinance:
        return roundModule("round_finance");
    case C::roundHoroscope:
        return roundModule("round_horoscope");
    case C::worldClock:
        return info("world_clock");
    case C::dayInfo:
        return info("day_info");
    case C::birthdays:
        return info("birthdays");
    case C::finance:
        return info("finance");
    case C::roundWorldClock:
        return info("round_world_clock");
    case C::roundDay:
        return info("round_day");
    case C::roundBirthdays:
        return info("round_birthdays");
    case C::availability:
        // No kind: the dialog then makes a meeting-room overview.
        return dialogs.availability(context, none, std::nullopt);
    case C::doorSign:
        return dialogs.doorSign(context, none);
    case C::queue:
        return dialogs.queue(context, none);
    case C::queueKiosk:
        return dialogs.queueKiosk(context, none);
    case C::canva:
        return dialogs.canva(context, none);
    case C::socialFeed:
        return dialogs.socialFeed(context, none);
    }
    return nothing();
}

// The dialog of the kind of `item`, opened on it; the first rule that matches decides.
QCoro::Task<ItemResult> openForItem(QWidget *context, const DialogRegistry &dialogs,
                                    const PlaylistItem &item)
{
    const ItemResult initial = item;
    switch (item.type) {
    case T::text:
        return dialogs.text(context, initial);
    case T::clock:
        return dialogs.clock(context, initial);
    case T::html:
        return dialogs.html(context, initial);
    case T::weather:
        return dialogs.weather(context, initial);
    case T::googleReviews:
        return dialogs.googleReviews(context, initial);
    case T::rss:
        return dialogs.rss(context, initial);
    case T::sncf:
        return dialogs.sncf(context, initial);
    case T::sncfArrivals:
        return dialogs.sncfArrivals(context, initial);
    case T::stock:
        return dialogs.stock(context, initial);
    case T::calendar:
        return dialogs.calendar(context, initial);
    case T::youtube:
        return dialogs.youtube(context, initial);
    case T::funeral:
        return dialogs.funeral(context, initial);
    case T::countdown:
        return dialogs.countdown(context, initial);
    case T::qrCode:
        return dialogs.qrCode(context, initial);
    case T::kpi:
        return dialogs.kpi(context, initial);
    case T::menu:
        return dialogs.menu(context, initial);
    case T::traffic:
        return dialogs.traffic(context, initial);
    case T::meetingRoom:
        return dialogs.meetingRoom(context, initial);
    case T::horoscope:
        return dialogs.horoscope(context, item);
    case T::image:
    case T::video:
    case T::unknown:
        break;
    }
    const QString rawType = item.rawType.value_or(QString());
    if (LegalBoardItem::isLegalBoard(item)) return dialogs.legalBoardEditor(context, initial);
    if (ServiceItem::isServiceModule(item)) {
        if (rawType == QLatin1String("availability")) {
            // No kind: the dialog keeps the one stored in the item.
            return dialogs.availability(context, initial, std::nullopt);
        }
        if (rawType == QLatin1String("door_sign")) return dialogs.doorSign(context, initial);
        if (rawType == QLatin1String("queue_kiosk")) return dialogs.queueKiosk(context, initial);
        if (rawType == QLatin1String("canva")) return dialogs.canva(context, initial);
        if (rawType == QLatin1String("social_feed")) return dialogs.socialFeed(context, initial);
        return dialogs.queue(context, initial);
    }
    // The round info modules are info modules first: they are edited as they were added.
    if (InfoItem::isInfoFamilyModule(item)) {
        return openInfoModuleDialog(context, dialogs, rawType, initial);
    }
    if (RoundItem::isRoundClock(item) || RoundItem::isRoundWeather(item)) {
        return dialogs.roundItem(context, rawType, initial);
    }
    if (RoundItem::isRoundModule(item)) return dialogs.roundModule(context, rawType, initial);
    return nothing();
}

QList<FileTypeFilter> mediaFilters()
{
    FileTypeFilter photosAndVideos = FilePicker::imageFilter();
    photosAndVideos.label = QStringLiteral("Photos et vidéos");
    photosAndVideos.extensions << QStringLiteral("heic") << QStringLiteral("heif")
                               << QStringLiteral("mp4") << QStringLiteral("mov")
                               << QStringLiteral("m4v") << QStringLiteral("webm")
                               << QStringLiteral("avi") << QStringLiteral("mkv")
                               << QStringLiteral("3gp");
    return {photosAndVideos};
}

} // namespace

QCoro::Task<QList<PlaylistItem>> ItemDispatch::add(QWidget *context, AppServices &services,
                                                   bool round)
{
    QPointer<QWidget> alive(context);
    const std::optional<AddItemChoice> choice =
        co_await showAddItemSheet(context, round, services.addSheetCategory);
    if (!choice || !stillShown(alive)) co_return {};
    co_return co_await addChoice(context, services, *choice);
}

QCoro::Task<QList<PlaylistItem>> ItemDispatch::addChoice(QWidget *context, AppServices &services,
                                                         AddItemChoice choice)
{
    if (choice == C::media) co_return co_await importMedia(context, services);
    QList<PlaylistItem> added;
    if (choice == C::horoscope) {
        added.append(PlaylistItem::horoscope(services.apiKeys, {.id = newUuid()}));
        co_return added;
    }
    QPointer<QWidget> alive(context);
    QCoro::Task<ItemResult> dialog = openForChoice(context, services.dialogs, choice);
    const ItemResult result = co_await dialog;
    if (!result || !stillShown(alive)) co_return added;
    PlaylistItemChanges fresh;
    fresh.id = newUuid();
    added.append(result->copyWith(fresh));
    co_return added;
}

QCoro::Task<std::optional<PlaylistItem>>
ItemDispatch::edit(QWidget *context, const DialogRegistry &dialogs, PlaylistItem item)
{
    QPointer<QWidget> alive(context);
    QCoro::Task<ItemResult> dialog = openForItem(context, dialogs, item);
    ItemResult result = co_await dialog;
    if (!stillShown(alive)) co_return std::nullopt;
    co_return result;
}

QCoro::Task<std::optional<PlaylistItem>>
ItemDispatch::showInfoModuleDialog(QWidget *context, const DialogRegistry &dialogs, QString rawType,
                                   std::optional<PlaylistItem> initial)
{
    return openInfoModuleDialog(context, dialogs, rawType, std::move(initial));
}

QCoro::Task<QList<PlaylistItem>> ItemDispatch::importMedia(QWidget *context, AppServices &services)
{
    QPointer<QWidget> alive(context);
    QList<PlaylistItem> none;
    const QString title = QStringLiteral("Photos et vidéos");
    QList<FileTypeFilter> filters = mediaFilters();
    const QStringList paths = co_await services.files->pickFiles(context, title, filters);
    if (paths.isEmpty() || !stillShown(alive)) co_return none;

    int photoSeconds = MediaImport::kDefaultPhotoSeconds;
    const bool anyPhoto = std::any_of(paths.begin(), paths.end(), [](const QString &path) {
        return !MediaImport::looksLikeVideo(path);
    });
    if (anyPhoto) {
        const std::optional<int> asked = co_await askBatchImageDuration(context);
        if (!stillShown(alive)) co_return none;
        photoSeconds = asked.value_or(MediaImport::kDefaultPhotoSeconds);
    }

    QString failure;
    try {
        QList<PlaylistItem> items = co_await MediaImport::run(services.media, paths, photoSeconds);
        co_return items;
    } catch (const MediaStoreError &error) {
        failure = error.message();
    }
    // Told, not dropped: the user picked files and would otherwise see nothing happen.
    if (stillShown(alive))
        co_await showAlert(context, QStringLiteral("Import impossible"), failure);
    co_return none;
}

} // namespace vp
