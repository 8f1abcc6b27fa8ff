#pragma once

#include "models/item_kind.h"
#include "models/players/device.h"
#include "models/playlist_item.h"
#include "models/saved_playlist.h"
#include "ui/shell/open_category_memory.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <array>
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

// The dialogs and screens that one part of the program opens but another builds: each is filled
// once at start by the part that provides it, so that no part includes another's screens. Every one
// is opened over `context`, the widget it is called from, and is awaited. The item dialogs complete
// with the new or edited item (an edit keeps the edited item's id; a new item's id does not matter,
// the caller gives it one) or nothing when the user cancels; they store nothing themselves.
//
// The program's window holds one beside its services; tests fill one with fakes the same way.
class DialogRegistry
{
  public:
    using ItemResult = std::optional<PlaylistItem>;
    // The item to edit; none to make a new one.
    using Initial = std::optional<PlaylistItem>;
    // The dialog of one item kind, opened to add (no initial) or to edit; `kind` tells a dialog
    // that serves several kinds which one it makes.
    using ItemDialog =
        DialogEntry<ItemResult(QWidget *context, const ItemKind &kind, Initial initial)>;

    // Opens the dialog of `kind` over `context`; nothing at once when there is none.
    QCoro::Task<ItemResult> open(QWidget *context, KindId kind, Initial initial) const
    {
        return item(kind)(context, ItemKind::of(kind), std::move(initial));
    }

    // The dialog of a kind; to fill, or to open.
    ItemDialog &item(KindId kind) { return m_items.at(static_cast<std::size_t>(kind)); }
    const ItemDialog &item(KindId kind) const { return m_items.at(static_cast<std::size_t>(kind)); }

    // The queue console of one player, pushed as a page. With `canSwitch`, it offers to choose
    // another player and then completes with true; closed otherwise, with nothing.
    DialogEntry<std::optional<bool>(QWidget *context, Device device, bool canSwitch)> queueConsole;
    // Publishing one photo or video of a programme to the linked accounts; completes when the
    // sheet closes.
    DialogEntry<void(QWidget *context, SavedPlaylist programme)> publishSheet;
    // The page where the user links and unlinks the social accounts.
    DialogEntry<void(QWidget *context)> socialAccounts;

    // The screens of one part that another opens, each pushed as a page over `context` and
    // completing with true once it is closed (whoever opened it reads the store again then), or
    // with false at once when `context` is in no stack.
    //
    // The programme editor, on the stored `programme` (none: a new one) and for `device` (none
    // when opened from the programme list). It opens its own dialogs from `dialogs`, the
    // caller's registry.
    DialogEntry<bool(QWidget *context, DialogRegistry *dialogs,
                     std::optional<SavedPlaylist> programme, std::optional<Device> device)>
        programmeEditor;
    // The weekly schedule of one player's programmes.
    DialogEntry<bool(QWidget *context, Device device)> scheduleScreen;
    // The editor of one player's screen divided into zones.
    DialogEntry<bool(QWidget *context, Device device)> zoneEditor;

    // The add sheet's last open category, for the program's run.
    OpenCategoryMemory addSheetCategory;

  private:
    std::array<ItemDialog, kKindCount> m_items;
};

} // namespace vp
