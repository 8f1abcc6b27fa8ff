#pragma once

// Every entry of a DialogRegistry filled with a fake that records how it was opened and answers
// at once; the entries of other parts' screens push an empty page instead, which completes them
// once the test closes it. Screen tests fill the registry they give the screen with it:
//
//     DialogRegistry registry;
//     test::RecordingDialogs dialogs(registry);
//     ...
//     EXPECT_EQ(dialogs.calls.at(0).entry, "roundQr");

#include "ui/shell/dialog_registry.h"
#include "ui/shell/open_screen.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vp::test {

// One opening of a registry entry, with the arguments it got.
struct DialogCall
{
    // The name of the kind whose dialog was opened, or of the other entry.
    QString entry;
    // The id of the item given to edit; empty when an item dialog got none to edit.
    std::optional<QString> initialId{};
    bool gotInitial = false;
    // The queue console's offer to switch players.
    std::optional<bool> canSwitch{};
    // The player a screen was opened for, and the registry the programme editor got.
    std::optional<QString> deviceId{};
    const DialogRegistry *dialogs = nullptr;
    bool operator==(const DialogCall &) const = default;
};

class RecordingDialogs
{
  public:
    using ItemResult = DialogRegistry::ItemResult;
    using Initial = DialogRegistry::Initial;

    // What the item entries give back. By default: an edited copy of the item given ("text"
    // becomes "edited <entry>"), or a new text item with id "dialog-id".
    std::function<ItemResult(const DialogCall &, const Initial &)> answer =
        [](const DialogCall &call, const Initial &initial) -> ItemResult {
        PlaylistItem item = initial.value_or(PlaylistItem{});
        if (!initial) {
            item.id = QStringLiteral("dialog-id");
            item.type = PlaylistItemType::text;
        }
        item.text = QStringLiteral("edited ") + call.entry;
        return item;
    };

    QList<DialogCall> calls;

    explicit RecordingDialogs(DialogRegistry &registry)
    {
        for (const ItemKind &kind : ItemKind::all()) {
            registry.item(kind.id) = [this](QWidget *, const ItemKind &of, Initial initial) {
                DialogCall call{.entry = QString::fromLatin1(of.name)};
                call.gotInitial = initial.has_value();
                call.initialId = initial ? initial->id : QString();
                calls.append(call);
                return ready(answer(call, initial));
            };
        }
        registry.queueConsole = [this](QWidget *, Device, bool canSwitch) {
            record(QStringLiteral("queueConsole")).canSwitch = canSwitch;
            return ready<std::optional<bool>>(std::nullopt);
        };
        registry.publishSheet = [this](QWidget *, SavedPlaylist) {
            record(QStringLiteral("publishSheet"));
            return done();
        };
        registry.socialAccounts = [this](QWidget *) {
            record(QStringLiteral("socialAccounts"));
            return done();
        };
        registry.programmeEditor = [this](QWidget *context, DialogRegistry *opens,
                                          std::optional<SavedPlaylist> programme,
                                          std::optional<Device> device) {
            calls.append({.entry = QStringLiteral("programmeEditor"),
                          .initialId = programme ? programme->localId : QString(),
                          .gotInitial = programme.has_value(),
                          .deviceId = device ? std::optional(device->id) : std::nullopt,
                          .dialogs = opens});
            return emptyPage(context);
        };
        const auto screen = [this](const QString &entry) {
            return [this, entry](QWidget *context, Device device) {
                calls.append({.entry = entry, .deviceId = device.id});
                return emptyPage(context);
            };
        };
        registry.scheduleScreen = screen(QStringLiteral("scheduleScreen"));
        registry.zoneEditor = screen(QStringLiteral("zoneEditor"));
    }

  private:
    // Made in place: GCC 12 takes the copy of a call's empty optionals for a read of
    // uninitialised memory.
    DialogCall &record(const QString &entry)
    {
        DialogCall &call = calls.emplaceBack();
        call.entry = entry;
        return call;
    }
    template <typename T> static QCoro::Task<T> ready(T value) { co_return value; }
    static QCoro::Task<> done() { co_return; }
    static QCoro::Task<bool> emptyPage(QWidget *context)
    {
        return pushBuiltScreen(context, [] { return new QWidget; });
    }
};

} // namespace vp::test
