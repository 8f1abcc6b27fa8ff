/*
 * Fills the services' dialog registry with one lambda per kind of playlist item, each opening that
 * kind's dialog. Every lambda captures a pointer to the services and builds an ItemDialogContext
 * from them at the moment it runs, then hands it to the dialog's static show() together with the
 * caller's arguments. The return value of show() is passed straight back, so each entry returns
 * whatever its dialog returns. Most entries take a context widget and an initial value; a few also
 * take a round flag, an optional kind, a raw type string, or take a PlaylistItem or nothing
 * instead.
 */
#include "widgets/clock_item_dialog.h"
#include "widgets/calendar_item_dialog.h"
#include "widgets/countdown_item_dialog.h"
#include "widgets/day_info_dialog.h"
#include "widgets/door_sign_dialog.h"
#include "widgets/finance_dialog.h"
#include "widgets/funeral_item_dialog.h"
#include "widgets/google_reviews_item_dialog.h"
#include "widgets/horoscope_item_dialog.h"
#include "widgets/html_item_dialog.h"
#include "widgets/item_dialogs.h"

#include "app_services.h"
#include "widgets/availability_dialog.h"
#include "widgets/birthdays_dialog.h"
#include "widgets/item_dialog_context.h"
#include "widgets/kpi_item_dialog.h"
#include "widgets/meeting_room_item_dialog.h"
#include "widgets/menu_item_dialog.h"
#include "widgets/qr_code_item_dialog.h"
#include "widgets/round_item_dialog.h"
#include "widgets/rss_item_dialog.h"
#include "widgets/sncf_item_dialog.h"
#include "widgets/stock_item_dialog.h"
#include "widgets/text_item_dialog.h"
#include "widgets/traffic_item_dialog.h"
#include "widgets/unsplash_item_dialog.h"
#include "widgets/weather_item_dialog.h"
#include "widgets/world_clock_dialog.h"
#include "widgets/youtube_item_dialog.h"

namespace vp {

// Each assignment replaces whatever entry was there, so a second call just installs the same
// lambdas again.
void registerItemDialogs(AppServices &services)
{
    // The lambdas capture this pointer rather than the parameter, so `services` must outlive every
    // later call of a registered entry; each call dereferences it.
    AppServices *owner = &services;
    // ItemDialogContext::from(*owner) runs at each opening, not at registration, so no context is
    // kept inside the lambda. The initial value is taken by value and moved into show().
    services.dialogs.worldClock = [owner](QWidget *context, DialogRegistry::Initial initial,
                                          bool round) {
        return WorldClockDialog::show(context, ItemDialogContext::from(*owner), std::move(initial),
                                      round);
    };
    // dayInfo and birthdays, like worldClock, forward the extra round flag unchanged to their
    // dialog.
    services.dialogs.dayInfo = [owner](QWidget *context, DialogRegistry::Initial initial,
                                       bool round) {
        return DayInfoDialog::show(context, ItemDialogContext::from(*owner), std::move(initial),
                                   round);
    };
    services.dialogs.birthdays = [owner](QWidget *context, DialogRegistry::Initial initial,
                                         bool round) {
        return BirthdaysDialog::show(context, ItemDialogContext::from(*owner), std::move(initial),
                                     round);
    };
    // From here on, most entries take only the context widget and the initial value.
    services.dialogs.finance = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return FinanceDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.meetingRoom = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return MeetingRoomItemDialog::show(context, ItemDialogContext::from(*owner),
                                           std::move(initial));
    };
    // availability also forwards an optional kind, moved through as given, empty included.
    services.dialogs.availability = [owner](QWidget *context, DialogRegistry::Initial initial,
                                            std::optional<QString> kind) {
        return AvailabilityDialog::show(context, ItemDialogContext::from(*owner),
                                        std::move(initial), std::move(kind));
    };
    services.dialogs.doorSign = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return DoorSignDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.funeral = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return FuneralItemDialog::show(context, ItemDialogContext::from(*owner),
                                       std::move(initial));
    };
    services.dialogs.text = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return TextItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.weather = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return WeatherItemDialog::show(context, ItemDialogContext::from(*owner),
                                       std::move(initial));
    };
    services.dialogs.stock = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return StockItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.qrCode = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return QrCodeItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.kpi = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return KpiItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.menu = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return MenuItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.countdown = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return CountdownItemDialog::show(context, ItemDialogContext::from(*owner),
                                         std::move(initial));
    };
    services.dialogs.clock = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return ClockItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.rss = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return RssItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.youtube = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return YoutubeItemDialog::show(context, ItemDialogContext::from(*owner),
                                       std::move(initial));
    };
    services.dialogs.html = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return HtmlItemDialog::show(context, ItemDialogContext::from(*owner), std::move(initial));
    };
    services.dialogs.calendar = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return CalendarItemDialog::show(context, ItemDialogContext::from(*owner),
                                        std::move(initial));
    };
    // horoscope is given a PlaylistItem instead of an initial value, and moves it into the dialog.
    services.dialogs.horoscope = [owner](QWidget *context, PlaylistItem item) {
        return HoroscopeItemDialog::show(context, ItemDialogContext::from(*owner), std::move(item));
    };
    services.dialogs.traffic = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return TrafficItemDialog::show(context, ItemDialogContext::from(*owner),
                                       std::move(initial));
    };
    services.dialogs.googleReviews = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return GoogleReviewsItemDialog::show(context, ItemDialogContext::from(*owner),
                                             std::move(initial));
    };
    // sncf and sncfArrivals open the same dialog class; only the second argument, departures() or
    // arrivals(), tells the two entries apart.
    services.dialogs.sncf = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return SncfItemDialog::show(context, ItemDialogContext::from(*owner),
                                    SncfItemDialog::departures(), std::move(initial));
    };
    services.dialogs.sncfArrivals = [owner](QWidget *context, DialogRegistry::Initial initial) {
        return SncfItemDialog::show(context, ItemDialogContext::from(*owner),
                                    SncfItemDialog::arrivals(), std::move(initial));
    };
    // unsplash opens with only the context widget and the services, with no initial value.
    services.dialogs.unsplash = [owner](QWidget *context) {
        return UnsplashItemDialog::show(context, ItemDialogContext::from(*owner));
    };
    // roundItem passes the raw type string on to its dialog, ahead of the initial value.
    services.dialogs.roundItem = [owner](QWidget *context, QString rawType,
                                         DialogRegistry::Initial initial) {
        return RoundItemDialog::show(context, ItemDialogContext::from(*owner), std::move(rawType),
                                     std::move(initial));
    };
}

} // namespace vp
