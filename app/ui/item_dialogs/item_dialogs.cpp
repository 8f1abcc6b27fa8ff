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

namespace vp {

namespace {

using Initial = DialogRegistry::Initial;

// A registry entry that calls `show` with the program's dialog context after the widget it is
// opened over, then the caller's own arguments.
template <typename... Args, typename Show> auto opening(AppServices *owner, Show show)
{
    return [owner, show](QWidget *context, Args... args) {
        return show(context, ItemDialogContext::from(*owner), std::move(args)...);
    };
}

} // namespace

void registerItemDialogs(AppServices &services)
{
    AppServices *owner = &services;
    services.dialogs.worldClock = opening<Initial, bool>(owner, &WorldClockDialog::show);
    services.dialogs.dayInfo = opening<Initial, bool>(owner, &DayInfoDialog::show);
    services.dialogs.birthdays = opening<Initial, bool>(owner, &BirthdaysDialog::show);
    services.dialogs.finance = opening<Initial>(owner, &FinanceDialog::show);
    services.dialogs.meetingRoom = opening<Initial>(owner, &MeetingRoomItemDialog::show);
    services.dialogs.availability =
        opening<Initial, std::optional<QString>>(owner, &AvailabilityDialog::show);
    services.dialogs.doorSign = opening<Initial>(owner, &DoorSignDialog::show);
    services.dialogs.funeral = opening<Initial>(owner, &FuneralItemDialog::show);
    services.dialogs.text = opening<Initial>(owner, &TextItemDialog::show);
    services.dialogs.weather = opening<Initial>(owner, &WeatherItemDialog::show);
    services.dialogs.stock = opening<Initial>(owner, &StockItemDialog::show);
    services.dialogs.qrCode = opening<Initial>(owner, &QrCodeItemDialog::show);
    services.dialogs.kpi = opening<Initial>(owner, &KpiItemDialog::show);
    services.dialogs.menu = opening<Initial>(owner, &MenuItemDialog::show);
    services.dialogs.countdown = opening<Initial>(owner, &CountdownItemDialog::show);
    services.dialogs.clock = opening<Initial>(owner, &ClockItemDialog::show);
    services.dialogs.rss = opening<Initial>(owner, &RssItemDialog::show);
    services.dialogs.youtube = opening<Initial>(owner, &YoutubeItemDialog::show);
    services.dialogs.html = opening<Initial>(owner, &HtmlItemDialog::show);
    services.dialogs.calendar = opening<Initial>(owner, &CalendarItemDialog::show);
    services.dialogs.horoscope = opening<PlaylistItem>(owner, &HoroscopeItemDialog::show);
    services.dialogs.traffic = opening<Initial>(owner, &TrafficItemDialog::show);
    services.dialogs.googleReviews = opening<Initial>(owner, &GoogleReviewsItemDialog::show);
    services.dialogs.sncf = opening<Initial>(owner, &SncfItemDialog::show);
    services.dialogs.sncfArrivals = opening<Initial>(owner, &SncfArrivalsItemDialog::show);
    services.dialogs.unsplash = opening<>(owner, &UnsplashItemDialog::show);
    services.dialogs.roundItem = opening<QString, Initial>(owner, &RoundItemDialog::show);
    services.dialogs.roundModule = opening<QString, Initial>(owner, &RoundModuleDialog::show);
}

} // namespace vp
