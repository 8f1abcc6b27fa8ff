#pragma once

// Every entry of a DialogRegistry filled with a fake that records how it was opened and answers
// at once. Screen tests fill the registry of their fakeServices() with it:
//
//     test::RecordingDialogs dialogs(services->dialogs);
//     ...
//     EXPECT_EQ(dialogs.calls.at(0).entry, "roundModule");

#include "services/dialog_registry.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vp::test {

// One opening of a registry entry, with the arguments it got (absent: the entry takes none).
struct DialogCall
{
    QString entry;
    std::optional<QString> rawType{};
    // The id of the item given to edit; empty when the entry took an item slot but got none.
    std::optional<QString> initialId{};
    bool gotInitial = false;
    std::optional<bool> round{};
    // The availability dialog's kind argument, when it has one.
    std::optional<QString> kind{};
    // The queue console's offer to switch players.
    std::optional<bool> canSwitch{};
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
        DialogRegistry &r = registry;
        r.text = itemDialog(QStringLiteral("text"));
        r.clock = itemDialog(QStringLiteral("clock"));
        r.html = itemDialog(QStringLiteral("html"));
        r.weather = itemDialog(QStringLiteral("weather"));
        r.googleReviews = itemDialog(QStringLiteral("googleReviews"));
        r.rss = itemDialog(QStringLiteral("rss"));
        r.sncf = itemDialog(QStringLiteral("sncf"));
        r.sncfArrivals = itemDialog(QStringLiteral("sncfArrivals"));
        r.stock = itemDialog(QStringLiteral("stock"));
        r.calendar = itemDialog(QStringLiteral("calendar"));
        r.youtube = itemDialog(QStringLiteral("youtube"));
        r.funeral = itemDialog(QStringLiteral("funeral"));
        r.countdown = itemDialog(QStringLiteral("countdown"));
        r.qrCode = itemDialog(QStringLiteral("qrCode"));
        r.kpi = itemDialog(QStringLiteral("kpi"));
        r.menu = itemDialog(QStringLiteral("menu"));
        r.traffic = itemDialog(QStringLiteral("traffic"));
        r.meetingRoom = itemDialog(QStringLiteral("meetingRoom"));
        r.horoscope = [this](QWidget *, PlaylistItem initial) {
            return record({.entry = QStringLiteral("horoscope")}, initial);
        };
        r.unsplash = [this](QWidget *) {
            return record({.entry = QStringLiteral("unsplash")}, std::nullopt, false);
        };
        r.availability = [this](QWidget *, Initial initial, std::optional<QString> kind) {
            return record({.entry = QStringLiteral("availability"), .kind = kind}, initial);
        };
        r.doorSign = itemDialog(QStringLiteral("doorSign"));
        r.roundItem = roundDialog(QStringLiteral("roundItem"));
        r.roundModule = roundDialog(QStringLiteral("roundModule"));
        r.worldClock = infoDialog(QStringLiteral("worldClock"));
        r.dayInfo = infoDialog(QStringLiteral("dayInfo"));
        r.birthdays = infoDialog(QStringLiteral("birthdays"));
        r.finance = itemDialog(QStringLiteral("finance"));
        r.legalBoardEditor = itemDialog(QStringLiteral("legalBoardEditor"));
        r.queue = itemDialog(QStringLiteral("queue"));
        r.queueKiosk = itemDialog(QStringLiteral("queueKiosk"));
        r.queueConsole = [this](QWidget *, Device, bool canSwitch) {
            calls.append({.entry = QStringLiteral("queueConsole"), .canSwitch = canSwitch});
            return ready<std::optional<bool>>(std::nullopt);
        };
        r.canva = itemDialog(QStringLiteral("canva"));
        r.socialFeed = itemDialog(QStringLiteral("socialFeed"));
        r.publishSheet = [this](QWidget *, SavedPlaylist) {
            calls.append({.entry = QStringLiteral("publishSheet")});
            return done();
        };
        r.socialAccounts = [this](QWidget *) {
            calls.append({.entry = QStringLiteral("socialAccounts")});
            return done();
        };
    }

  private:
    template <typename T> static QCoro::Task<T> ready(T value) { co_return value; }
    static QCoro::Task<> done() { co_return; }

    QCoro::Task<ItemResult> record(DialogCall call, const Initial &initial, bool takesItem = true)
    {
        if (takesItem) {
            call.gotInitial = initial.has_value();
            call.initialId = initial ? initial->id : QString();
        }
        calls.append(call);
        return ready(answer(call, initial));
    }

    DialogRegistry::ItemDialog::Function itemDialog(QString name)
    {
        return
            [this, name](QWidget *, Initial initial) { return record({.entry = name}, initial); };
    }

    std::function<QCoro::Task<ItemResult>(QWidget *, QString, Initial)> roundDialog(QString name)
    {
        return [this, name](QWidget *, QString rawType, Initial initial) {
            return record({.entry = name, .rawType = rawType}, initial);
        };
    }

    std::function<QCoro::Task<ItemResult>(QWidget *, Initial, bool)> infoDialog(QString name)
    {
        return [this, name](QWidget *, Initial initial, bool round) {
            return record({.entry = name, .round = round}, initial);
        };
    }
};

} // namespace vp::test
