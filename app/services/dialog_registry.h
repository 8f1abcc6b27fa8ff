#pragma once

#include "models/device.h"
#include "models/playlist_item.h"
#include "models/saved_playlist.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

namespace vp {

// One way into a dialog or a screen that another part of the program provides. An entry left
// empty completes at once with nothing, which every caller treats as the user cancelling, so a
// dialog that is not there yet costs nothing but its button doing nothing.
template <typename Signature> class DialogEntry;

template <typename Result, typename... Args> class DialogEntry<Result(Args...)>
{
  public:
    using Function = std::function<QCoro::Task<Result>(Args...)>;

    DialogEntry() = default;
    DialogEntry &operator=(Function function)
    {
        m_function = std::move(function);
        return *this;
    }

    bool isFilled() const { return static_cast<bool>(m_function); }

    QCoro::Task<Result> operator()(Args... args) const
    {
        if (!m_function) return nothing();
        return m_function(std::move(args)...);
    }

  private:
    static QCoro::Task<Result> nothing()
    {
        if constexpr (std::is_void_v<Result>) {
            co_return;
        } else {
            co_return Result{};
        }
    }

    Function m_function;
};

// The dialogs and screens that the editor and the lists open but that are built elsewhere: each
// is filled once at start by the part that provides it. Every one is opened over `context`, the
// widget it is called from, and is awaited. The item dialogs complete with the new or edited item
// (an edit keeps the edited item's id; a new item's id does not matter, the caller gives it one)
// or nothing when the user cancels; they store nothing themselves.
struct DialogRegistry
{
    using ItemResult = std::optional<PlaylistItem>;
    // The item to edit; none to make a new one.
    using Initial = std::optional<PlaylistItem>;
    // A dialog of one item kind, opened to add (no initial) or to edit.
    using ItemDialog = DialogEntry<ItemResult(QWidget *context, Initial initial)>;

    ItemDialog text;
    ItemDialog clock;
    ItemDialog html;
    ItemDialog weather;
    ItemDialog googleReviews;
    ItemDialog rss;
    ItemDialog sncf;
    ItemDialog sncfArrivals;
    ItemDialog stock;
    ItemDialog calendar;
    ItemDialog youtube;
    // May complete with a room-availability module when adding.
    ItemDialog funeral;
    ItemDialog countdown;
    ItemDialog qrCode;
    ItemDialog kpi;
    ItemDialog menu;
    // Edit only: road-traffic items are no longer offered for adding.
    ItemDialog traffic;
    // May complete with a room-availability module when adding.
    ItemDialog meetingRoom;
    // Edit only: a horoscope is added without a dialog.
    DialogEntry<ItemResult(QWidget *context, PlaylistItem initial)> horoscope;
    // Add only: a free photo downloaded into the media folder.
    DialogEntry<ItemResult(QWidget *context)> unsplash;
    // `kind` "meeting" or "funeral"; without it the kind stored in `initial`, else "meeting".
    DialogEntry<ItemResult(QWidget *context, Initial initial, std::optional<QString> kind)>
        availability;
    ItemDialog doorSign;

    // Round-screen modules: "round_clock" or "round_weather" for the first, the other round
    // modules for the second.
    DialogEntry<ItemResult(QWidget *context, QString rawType, Initial initial)> roundItem;
    DialogEntry<ItemResult(QWidget *context, QString rawType, Initial initial)> roundModule;
    // Info modules, flat or round.
    DialogEntry<ItemResult(QWidget *context, Initial initial, bool round)> worldClock;
    DialogEntry<ItemResult(QWidget *context, Initial initial, bool round)> dayInfo;
    DialogEntry<ItemResult(QWidget *context, Initial initial, bool round)> birthdays;
    ItemDialog finance;

    // The full-page legal board editor; completes with the saved board when it closes.
    ItemDialog legalBoardEditor;

    // The queue display and ticket kiosk items.
    ItemDialog queue;
    ItemDialog queueKiosk;
    // The queue console of one player, pushed as a page. With `canSwitch`, it offers to choose
    // another player and then completes with true; closed otherwise, with nothing.
    DialogEntry<std::optional<bool>(QWidget *context, Device device, bool canSwitch)> queueConsole;

    ItemDialog canva;
    ItemDialog socialFeed;
    // Publishing one photo or video of a programme to the linked accounts; completes when the
    // sheet closes.
    DialogEntry<void(QWidget *context, SavedPlaylist programme)> publishSheet;
    // The page where the user links and unlinks the social accounts.
    DialogEntry<void(QWidget *context)> socialAccounts;
};

} // namespace vp
