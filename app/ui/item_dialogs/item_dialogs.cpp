/*
 * Registers, for each item kind, the function that opens its add or edit dialog in a
 * DialogRegistry. The serve templates wrap a dialog's show call in a lambda stored under
 * dialogs.item(kind). Each stored lambda holds a pointer to the AppServices and builds a fresh
 * ItemDialogContext from it on every call, so a dialog sees the services as they are when it
 * opens, not as they were at registration. Kinds that share one dialog receive the ItemKind, from
 * which the dialog reads the wire type or the round flag. Canva and the social feed go through
 * withServices instead and get the AppServices themselves.
 */
#include "ui/item_dialogs/item_dialogs.h"

#include "app_services.h"
#include "ui/item_dialogs/info/birthdays_dialog.h"
#include "ui/item_dialogs/info/clock_item_dialog.h"
#include "ui/item_dialogs/info/countdown_item_dialog.h"
#include "ui/item_dialogs/info/day_info_dialog.h"
#include "ui/item_dialogs/info/finance_dialog.h"
#include "ui/item_dialogs/info/funeral_item_dialog.h"
#include "ui/item_dialogs/info/world_clock_dialog.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/lookups/calendar_item_dialog.h"
#include "ui/item_dialogs/lookups/google_reviews_item_dialog.h"
#include "ui/item_dialogs/lookups/horoscope_item_dialog.h"
#include "ui/item_dialogs/lookups/rss_item_dialog.h"
#include "ui/item_dialogs/lookups/sncf_arrivals_item_dialog.h"
#include "ui/item_dialogs/lookups/sncf_item_dialog.h"
#include "ui/item_dialogs/lookups/stock_item_dialog.h"
#include "ui/item_dialogs/lookups/traffic_item_dialog.h"
#include "ui/item_dialogs/lookups/weather_item_dialog.h"
#include "ui/item_dialogs/queue/queue_dialog.h"
#include "ui/item_dialogs/queue/queue_kiosk_dialog.h"
#include "ui/item_dialogs/rooms/availability_dialog.h"
#include "ui/item_dialogs/rooms/door_sign_dialog.h"
#include "ui/item_dialogs/rooms/meeting_room_item_dialog.h"
#include "ui/item_dialogs/round/round_item_dialog.h"
#include "ui/item_dialogs/round/round_module_dialog.h"
#include "ui/item_dialogs/slides/html_item_dialog.h"
#include "ui/item_dialogs/slides/kpi_item_dialog.h"
#include "ui/item_dialogs/slides/menu_item_dialog.h"
#include "ui/item_dialogs/slides/qr_code_item_dialog.h"
#include "ui/item_dialogs/slides/text_item_dialog.h"
#include "ui/item_dialogs/slides/unsplash_item_dialog.h"
#include "ui/item_dialogs/slides/youtube_item_dialog.h"
#include "ui/item_dialogs/social/canva_dialog.h"
#include "ui/item_dialogs/social/social_feed_dialog.h"
#include "ui/shell/dialog_registry.h"

namespace vp {

namespace {

using Initial = DialogRegistry::Initial;
using K = KindId;

// The dialog of the kinds `kinds`, called with the program's dialog context after the widget it
// is opened over; `show` takes the kind and the item to edit and adapts them to the dialog.
template <typename Show>
void serve(DialogRegistry &dialogs, AppServices *owner, std::initializer_list<K> kinds, Show show)
{
    // Each listed kind gets its own copy of the same lambda. Assigning to dialogs.item(kind)
    // replaces whatever that entry held, so a kind registered twice keeps the later dialog.
    for (const K kind : kinds) {
        // Only the pointer to the services is captured, so the services must outlive every entry
        // filled here. The context is rebuilt on each call rather than once at registration.
        dialogs.item(kind) = [owner, show](QWidget *context, const ItemKind &of, Initial initial) {
            return show(context, ItemDialogContext::from(*owner), of, std::move(initial));
        };
    }
}

// A dialog that takes the item to edit, and nothing of the kind.
template <typename Dialog> void serve(DialogRegistry &dialogs, AppServices *owner, K kind)
{
    // Adapts a dialog whose show takes the parent, the context and the initial item to the
    // four-argument form, dropping the kind.
    serve(dialogs, owner, {kind},
          [](QWidget *context, ItemDialogContext dialog, const ItemKind &, Initial initial) {
              return Dialog::show(context, std::move(dialog), std::move(initial));
          });
}

// Being a coroutine, it returns the same task type as a dialog's show. That lets one lambda return
// either this or a real dialog, and it yields an empty result without showing anything.
QCoro::Task<DialogRegistry::ItemResult> noItem()
{
    co_return std::nullopt;
}

} // namespace

void registerItemDialogs(DialogRegistry &dialogs, AppServices &services)
{
    // Every entry registered below captures this pointer rather than a copy of the services.
    AppServices *owner = &services;
    using Context = ItemDialogContext;
    // Kinds whose dialog needs only the context and the item to edit, with one dialog per kind.
    serve<TextItemDialog>(dialogs, owner, K::text);
    serve<ClockItemDialog>(dialogs, owner, K::clock);
    serve<HtmlItemDialog>(dialogs, owner, K::html);
    serve<WeatherItemDialog>(dialogs, owner, K::weather);
    serve<GoogleReviewsItemDialog>(dialogs, owner, K::googleReviews);
    serve<RssItemDialog>(dialogs, owner, K::rss);
    serve<SncfItemDialog>(dialogs, owner, K::sncf);
    serve<SncfArrivalsItemDialog>(dialogs, owner, K::sncfArrivals);
    serve<StockItemDialog>(dialogs, owner, K::stock);
    serve<CalendarItemDialog>(dialogs, owner, K::calendar);
    serve<YoutubeItemDialog>(dialogs, owner, K::youtube);
    serve<FuneralItemDialog>(dialogs, owner, K::funeral);
    serve<CountdownItemDialog>(dialogs, owner, K::countdown);
    serve<QrCodeItemDialog>(dialogs, owner, K::qrCode);
    serve<KpiItemDialog>(dialogs, owner, K::kpi);
    serve<MenuItemDialog>(dialogs, owner, K::menu);
    serve<TrafficItemDialog>(dialogs, owner, K::traffic);
    serve<MeetingRoomItemDialog>(dialogs, owner, K::meetingRoom);
    serve<DoorSignDialog>(dialogs, owner, K::doorSign);
    serve<FinanceDialog>(dialogs, owner, K::finance);
    serve<QueueDialog>(dialogs, owner, K::queue);
    serve<QueueKioskDialog>(dialogs, owner, K::queueKiosk);
    // Edit only: a horoscope is added without a dialog.
    serve(dialogs, owner, {K::horoscope},
          [](QWidget *context, Context dialog, const ItemKind &, Initial initial) {
              // When adding there is no initial item, so this returns an empty result without
              // opening a dialog. The item is unwrapped only after that check, because
              // HoroscopeItemDialog::show takes a PlaylistItem rather than an optional.
              if (!initial) return noItem();
              return HoroscopeItemDialog::show(context, std::move(dialog), std::move(*initial));
          });
    // Add only: a free photo downloaded into the media folder.
    serve(dialogs, owner, {K::unsplash},
          [](QWidget *context, Context dialog, const ItemKind &, Initial) {
              // The initial item is ignored, so this entry opens an add dialog even when called to
              // edit.
              return UnsplashItemDialog::show(context, std::move(dialog));
          });
    // No kind of rooms: a new overview is of meeting rooms, an edited one keeps its own.
    serve(dialogs, owner, {K::availability},
          [](QWidget *context, Context dialog, const ItemKind &, Initial initial) {
              return AvailabilityDialog::show(context, std::move(dialog), std::move(initial),
                                              std::nullopt);
          });
    // Both round kinds share one dialog, which tells them apart by the wire type passed in.
    serve(dialogs, owner, {K::roundClock, K::roundWeather},
          [](QWidget *context, Context dialog, const ItemKind &kind, Initial initial) {
              return RoundItemDialog::show(context, std::move(dialog), kind.wireType(),
                                           std::move(initial));
          });
    // Nine round module kinds share RoundModuleDialog, which likewise receives each kind's wire
    // type.
    serve(dialogs, owner,
          {K::roundCountdown, K::roundKpi, K::roundReviews, K::roundQr, K::roundMessage,
           K::roundBrand, K::roundStock, K::roundFinance, K::roundHoroscope},
          [](QWidget *context, Context dialog, const ItemKind &kind, Initial initial) {
              return RoundModuleDialog::show(context, std::move(dialog), kind.wireType(),
                                             std::move(initial));
          });
    // The info modules, flat or round.
    serve(dialogs, owner, {K::worldClock, K::roundWorldClock},
          [](QWidget *context, Context dialog, const ItemKind &kind, Initial initial) {
              // kind.round tells the dialog whether it is serving the flat kind or the round kind
              // registered with it.
              return WorldClockDialog::show(context, std::move(dialog), std::move(initial),
                                            kind.round);
          });
    serve(dialogs, owner, {K::dayInfo, K::roundDay},
          [](QWidget *context, Context dialog, const ItemKind &kind, Initial initial) {
              return DayInfoDialog::show(context, std::move(dialog), std::move(initial),
                                         kind.round);
          });
    serve(dialogs, owner, {K::birthdays, K::roundBirthdays},
          [](QWidget *context, Context dialog, const ItemKind &kind, Initial initial) {
              return BirthdaysDialog::show(context, std::move(dialog), std::move(initial),
                                           kind.round);
          });
    // Dialogs and screens that take the services rather than the dialog context.
    const auto withServices = [&dialogs, owner](K kind, auto show) {
        dialogs.item(kind) = [owner, show](QWidget *context, const ItemKind &, Initial initial) {
            return show(context, *owner, std::move(initial));
        };
    };
    // The Canva options are read from the services each time the dialog opens.
    withServices(K::canva, [](QWidget *context, AppServices &services, Initial initial) {
        return CanvaDialog::show(context, CanvaDialog::optionsFrom(services), std::move(initial));
    });
    // The way to the accounts screen is looked up when the user asks for it, not copied now: the
    // part that fills it may do so before or after this.
    const DialogRegistry *registry = &dialogs;
    // The accounts come from the same Canva options. The accounts screen is reached through the
    // callback, which the dialog calls with the widget to open over. The callback dereferences
    // registry then, so the registry must stay at the same address for as long as this entry can
    // be used.
    withServices(K::socialFeed,
                 [registry](QWidget *context, AppServices &services, Initial initial) {
                     return SocialFeedDialog::show(
                         context, CanvaDialog::optionsFrom(services).accounts,
                         [registry](QWidget *over) { return registry->socialAccounts(over); },
                         services.apiKeys, std::move(initial));
                 });
}

} // namespace vp
