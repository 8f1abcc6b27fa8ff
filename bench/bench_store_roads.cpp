// The screens that show or send programmes of the store other than the programmes tab, on a store
// on disk (a real preferences database) of 1,000, 4,000 and 16,000 programmes of 12 items: the
// weekly schedule screen's opening, the zone editor's, the player detail screen's "resend the
// last programme" (from the press to the send done, on the tests' fake player on loopback), the
// meeting-room availability dialog's room picker (from "Ajouter une salle" to its sheet shown,
// each programme opening with a room of its own: 1,000, 4,000 and 16,000 distinct rooms; three
// openings a round), the schedule's sheet listing every programme to add, and a schedule send of
// 3 programmes recorded.
// Each gives the longest pause of the event loop (a 5 ms timer), the best and the worst of its
// rounds, against the programmes tab's opening on the same store in the same run, the rounds
// alternated. The schedule and zone screens and the room picker also give what they hold once
// open, in bytes allocated, against the stored text; the two screens the longest pause of their
// closing. Last, a schedule send of 30 programmes, from the press to the send recorded, against
// one plain write of the list (LocalStore::savePlaylists of the list as read).
#include "app_services.h"
#include "best_of.h"
#include "loop_pause.h"
#include "offscreen.h"
#include "player_thread.h"
#include "process_memory.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "support/sent_manifests.h"
#include "support/stored_programmes.h"
#include "tab_window.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/rooms/availability_dialog.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/screen_stack.h"
#include "ui/players/device_detail_screen.h"
#include "ui/programmes/programmes_tab.h"
#include "ui/programmes/schedule_screen.h"
#include "ui/programmes/zone_editor_screen.h"
#include "ui/shell/dialog_registry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kItems = 12;
constexpr int kPhotos = 12;
// The room pickers opened in each round: its pauses vary more than the other roads'.
constexpr int kRoomPicks = 3;

// The longest pause of the event loop while `act` runs and the loop turns until `done` holds,
// then 100 ms more.
double pauseOf(const std::function<void()> &act, const std::function<bool()> &done)
{
    vp::bench::settleLaterWork();
    vp::bench::LoopPause pause;
    pause.start();
    act();
    if (!vp::bench::turnUntil(done, 600000)) {
        std::fprintf(stderr, "the step did not end within ten minutes\n");
        std::exit(1);
    }
    return pause.stop();
}

bool sending(QWidget *screen)
{
    return screen->property("vpSendToPlayerRunning").toBool();
}

qsizetype uploadsTo(vp::bench::PlayerThread &player)
{
    qsizetype uploads = 0;
    player.with([&](vp::test::FakePlayer &p) { uploads = vp::test::playlistUploads(p).size(); });
    return uploads;
}

void print(const char *what, const vp::bench::Rounds &rounds, const vp::bench::Rounds &tab)
{
    std::printf("  %-40s longest pause best %7.1f ms, worst %7.1f ms  (x%.1f / x%.1f the tab's)\n",
                what, rounds.best, rounds.worst, rounds.best / tab.best, rounds.worst / tab.worst);
}

int run(int count)
{
    QTemporaryDir storeDir;
    vp::test::FakeServicesOptions options;
    options.preferencesFile = storeDir.filePath(QStringLiteral("preferences.sqlite"));
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices(options);
    vp::DialogRegistry dialogs;
    vp::bench::PlayerThread player;
    const vp::Device device{.id = QStringLiteral("bench-player"),
                            .name = QStringLiteral("Accueil"),
                            .ip = player.host(),
                            .port = player.port()};
    vp::test::awaitTask(services->store.upsertDevice(device));

    QStringList photos;
    QDir().mkpath(services->media.folderPath());
    for (int i = 0; i < kPhotos; ++i) {
        photos << services->media.folderPath() + QStringLiteral("/photo-%1.jpg").arg(i);
        QFile file(photos.last());
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(QByteArray(4096, char('a' + i)));
    }
    const QDateTime now = services->clock->now();
    QList<vp::SavedPlaylist> programmes;
    for (int p = 0; p < count; ++p) {
        vp::SavedPlaylist programme;
        programme.localId = QStringLiteral("programme-%1").arg(p);
        programme.name = QStringLiteral("Programme %1").arg(p);
        programme.updatedAt = now.addSecs(-p * 37 % 5000);
        if (p % 97 == 0) {
            programme.lastSentToDeviceId = device.id;
            programme.lastSentVersion = QStringLiteral("v%1").arg(p);
        }
        for (int i = 0; i < kItems; ++i) {
            const QString id = QStringLiteral("item-%1-%2").arg(p).arg(i);
            // Each programme opens with a room of its own.
            if (i == 0) {
                programme.items.append(vp::PlaylistItem::meetingRoom(
                    services->apiKeys,
                    {.id = id,
                     .meetingRoomCalendarId = QStringLiteral("salle-%1@example.org").arg(p),
                     .meetingRoomLabel = QStringLiteral("Salle %1").arg(p)}));
            } else {
                programme.items.append(vp::PlaylistItem::image(
                    {.id = id, .durationSec = 5, .localFilePath = photos.at((p + i) % kPhotos)}));
            }
        }
        programmes.append(std::move(programme));
    }
    vp::test::awaitTask(services->store.savePlaylists(programmes));
    const qint64 storedBytes = services->preferences->getString(vp::LocalStore::playlistsKey)
                                   .value_or(QString())
                                   .toUtf8()
                                   .size();
    const auto scheduleOf = [&](int programmeCount) {
        vp::DeviceSchedule schedule{.deviceId = device.id, .updatedAt = vp::PreciseDateTime(now)};
        for (int p = 0; p < programmeCount; ++p)
            schedule.programIds.append(
                QStringLiteral("programme-%1").arg(p * (count / programmeCount)));
        schedule.defaultProgramId = schedule.programIds.first();
        return schedule;
    };
    programmes = {};

    vp::bench::HomeWindow shown;
    vp::ScreenStack *stack = shown.stack;
    const auto close = [&](QWidget *screen) {
        return pauseOf([&] { stack->pop(screen); }, [] { return true; });
    };

    // The reference: the programmes tab opened over the same store.
    const auto openTab = [&] {
        vp::ProgrammesTab *tab = nullptr;
        const double pause = pauseOf(
            [&] {
                tab = new vp::ProgrammesTab(*services, dialogs);
                stack->push(tab);
            },
            [&] { return !tab->isLoading(); });
        close(tab);
        vp::PictureReader::shared().clear();
        return pause;
    };

    // A screen opened, what it holds then, and its closing.
    struct ScreenFigures
    {
        vp::bench::Rounds opening, closing;
        qint64 held = 0;
    };
    const auto openScreen = [&](ScreenFigures &figures, const std::function<QWidget *()> &make,
                                const std::function<bool(QWidget *)> &loaded) {
        vp::bench::settleLaterWork();
        const qint64 before = vp::bench::inUseBytes();
        QWidget *screen = nullptr;
        figures.opening.add(pauseOf(
            [&] {
                screen = make();
                stack->push(screen);
            },
            [&] { return loaded(screen); }));
        vp::bench::settleLaterWork();
        figures.held = std::max(figures.held, vp::bench::inUseBytes() - before);
        figures.closing.add(close(screen));
    };
    ScreenFigures schedule, zones;
    vp::bench::Rounds tab, resend, rooms, programmeSheet, scheduleSend;
    qint64 roomsHeld = 0;
    int roomsListed = 0, roomRows = 0;

    const auto openSchedule = [&] {
        openScreen(
            schedule, [&] { return new vp::ScheduleScreen(*services, device); },
            [](QWidget *s) { return !static_cast<vp::ScheduleScreen *>(s)->isLoading(); });
    };
    const auto openZones = [&] {
        openScreen(
            zones, [&] { return new vp::ZoneEditorScreen(*services, device); },
            [](QWidget *s) { return !static_cast<vp::ZoneEditorScreen *>(s)->isLoading(); });
    };
    const auto resendLast = [&] {
        auto *detail = new vp::DeviceDetailScreen(*services, dialogs, device);
        stack->push(detail);
        vp::bench::settleLaterWork();
        // The screen's buttons are made again as it refreshes: each is looked up when used.
        const auto button = [detail] {
            return detail->findChild<QPushButton *>(QStringLiteral("detailResend"));
        };
        vp::bench::turnUntil([&] { return button() && button()->isEnabled(); }, 60000, 0);
        const qsizetype before = uploadsTo(player);
        resend.add(pauseOf([&] { button()->click(); },
                           [&] { return uploadsTo(player) > before && !sending(detail); }));
        close(detail);
    };
    const auto pickRoom = [&] {
        // Done once the dialog is closed below.
        QCoro::Task<std::optional<vp::PlaylistItem>> dialog =
            vp::AvailabilityDialog::show(shown.home, vp::ItemDialogContext::from(*services),
                                         std::nullopt, QStringLiteral("meeting"));
        vp::bench::settleLaterWork();
        const qint64 before = vp::bench::inUseBytes();
        rooms.add(pauseOf(
            [&] {
                shown.window.findChild<QPushButton *>(QStringLiteral("addRoomButton"))->click();
            },
            [] {
                vp::OverlayDialog *top = vp::OverlayDialog::topmost();
                return top && top->objectName() == QLatin1String("roomSheet");
            }));
        vp::bench::settleLaterWork();
        roomsHeld = std::max(roomsHeld, vp::bench::inUseBytes() - before);
        // The rooms the sheet lists, and the rows it made of them.
        const auto *list = static_cast<vp::LazyColumn *>(
            vp::OverlayDialog::topmost()->findChild<QWidget *>(QStringLiteral("roomSheetList")));
        roomsListed = list ? list->rowCount() : 0;
        roomRows = 0;
        for (int i = 0; i < roomsListed; ++i)
            roomRows += list->rowWidget(i) != nullptr;
        while (vp::OverlayDialog *top = vp::OverlayDialog::topmost()) {
            top->reject();
            vp::bench::settleLaterWork();
        }
    };
    // The schedule's "add a programme" sheet, which lists every programme of the store.
    const auto pickProgramme = [&] {
        auto *screen = new vp::ScheduleScreen(*services, device);
        stack->push(screen);
        vp::bench::turnUntil([&] { return !screen->isLoading(); }, 600000, 0);
        vp::bench::settleLaterWork();
        programmeSheet.add(pauseOf(
            [&] {
                screen->findChild<QPushButton *>(QStringLiteral("scheduleAddProgramme"))->click();
            },
            [] {
                vp::OverlayDialog *top = vp::OverlayDialog::topmost();
                return top && top->objectName() == QLatin1String("scheduleProgrammeSheet");
            }));
        while (vp::OverlayDialog *top = vp::OverlayDialog::topmost()) {
            top->reject();
            vp::bench::settleLaterWork();
        }
        close(screen);
    };
    const auto sendSchedule = [&](int programmeCount) {
        vp::test::awaitTask(services->store.upsertSchedule(scheduleOf(programmeCount)));
        auto *screen = new vp::ScheduleScreen(*services, device);
        stack->push(screen);
        vp::bench::turnUntil([&] { return !screen->isLoading(); }, 600000, 0);
        const qsizetype before = uploadsTo(player);
        QElapsedTimer timer;
        const double pause = pauseOf(
            [&] {
                timer.start();
                screen->findChild<QPushButton *>(QStringLiteral("scheduleSend"))->click();
            },
            [&] { return uploadsTo(player) > before && !sending(screen); });
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        close(screen);
        return std::pair(pause, ms);
    };

    // Each road warm before any is measured.
    openTab();
    openSchedule();
    openZones();
    schedule = {};
    zones = {};
    const int rounds = count <= 1000 ? 5 : count <= 4000 ? 3 : 2;
    for (int round = 0; round < rounds; ++round) {
        tab.add(openTab());
        openSchedule();
        openZones();
        resendLast();
        for (int pick = 0; pick < kRoomPicks; ++pick)
            pickRoom();
        pickProgramme();
        scheduleSend.add(sendSchedule(3).first);
    }

    std::printf("%d programmes of %d items (store on disk, %.1f MB of text), %d rounds\n", count,
                kItems, storedBytes / 1e6, rounds);
    std::printf("  %-40s longest pause best %7.1f ms, worst %7.1f ms\n",
                "reference, the programmes tab opens:", tab.best, tab.worst);
    print("schedule screen opens:", schedule.opening, tab);
    print("zone editor opens:", zones.opening, tab);
    print("resend the last programme, to sent:", resend, tab);
    std::printf("  room picker: %d rooms listed, %d openings\n", roomsListed, rounds * kRoomPicks);
    print("room picker opens:", rooms, tab);
    print("schedule's programme sheet opens:", programmeSheet, tab);
    print("schedule send of 3 recorded:", scheduleSend, tab);
    print("schedule screen closes:", schedule.closing, tab);
    print("zone editor closes:", zones.closing, tab);
    std::printf("  held once open: schedule screen %.1f MiB, zone editor %.1f MiB, room picker "
                "%.1f MiB with %d rows made (x%.2f, x%.2f and x%.2f the stored text)\n",
                schedule.held / 1048576.0, zones.held / 1048576.0, roomsHeld / 1048576.0, roomRows,
                double(schedule.held) / double(storedBytes),
                double(zones.held) / double(storedBytes), double(roomsHeld) / double(storedBytes));

    // 30 programmes sent in one schedule, against one plain write of the list.
    vp::bench::Rounds send30, send30Pause, write;
    for (int round = 0; round < 2; ++round) {
        const auto [pause, ms] = sendSchedule(30);
        send30.add(ms);
        send30Pause.add(pause);
        QList<vp::SavedPlaylist> all =
            vp::test::awaitTask(vp::test::storedProgrammes(services->store));
        vp::bench::settleLaterWork();
        QElapsedTimer timer;
        timer.start();
        vp::test::awaitTask(services->store.savePlaylists(std::move(all)));
        write.add(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  schedule send of 30, press to recorded: best %.1f ms, worst %.1f ms; one plain "
                "write of the list: best %.1f ms, worst %.1f ms (x%.2f / x%.2f); longest pause "
                "%.1f ms\n",
                send30.best, send30.worst, write.best, write.worst, send30.best / write.best,
                send30.worst / write.worst, send30Pause.worst);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    // A size given on the command line runs that size alone (for a profiler).
    QList<int> counts = {1000, 4000, 16000};
    if (argc > 1) counts = {QString::fromLocal8Bit(argv[1]).toInt()};
    for (const int count : counts) {
        if (count <= 0 || run(count)) return 1;
    }
    return 0;
}
