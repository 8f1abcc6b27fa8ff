// Opening a programme's editor from the programmes tab and leaving it, at 2,000, 16,000 and
// 32,000 stored programmes, by the keyboard alone: Tab to a card (the focus put there as Tab puts
// it), Enter, Enter on « Modifier », Escape; against the same road with the mouse: a click on the
// card, a click on « Modifier », the back arrow. Each road is timed from its first key or click
// until the screen is still (nothing but timer ticks for 250 ms), with the longest pause of the
// event loop on the way; the list is read again when the editor closes, which is where the
// keyboard's road used to pause for seconds. Prints, per size, the worst round of each road and
// where the keyboard's focus ended.
#include "app_services.h"
#include "loop_pause.h"
#include "offscreen.h"
#include "support/await_task.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/list_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/programmes/programme_card.h"
#include "ui/programmes/programmes_tab.h"
#include "ui/shell/dialog_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 3;

struct Round
{
    double totalMs = 0;
    double pauseMs = 0;
    bool focusBack = false;
};

vp::OverlayDialog *actionsSheet()
{
    vp::OverlayDialog *sheet = vp::OverlayDialog::topmost();
    return sheet && sheet->objectName() == QStringLiteral("programmeActionsSheet") ? sheet
                                                                                   : nullptr;
}

vp::ProgrammeCard *firstCard(vp::ProgrammesTab *tab)
{
    for (vp::ProgrammeCard *card : tab->findChildren<vp::ProgrammeCard *>()) {
        if (card->isVisible() && card->programme().localId == tab->programmes().first().localId)
            return card;
    }
    return nullptr;
}

// One road through the first card: by the keyboard, or by the mouse.
Round road(vp::bench::TabWindow &shown, vp::ProgrammesTab *tab, bool keyboard)
{
    vp::bench::settleLaterWork();
    vp::ProgrammeCard *card = firstCard(tab);
    if (!card) return {};
    const QString opened = card->programme().localId;
    card->setFocus(Qt::TabFocusReason);
    vp::bench::turnUntilStill();
    vp::bench::LoopPause pause;
    pause.start();
    QElapsedTimer timer;
    timer.start();
    if (keyboard) {
        QTest::keyClick(card, Qt::Key_Return);
    } else {
        QTest::mouseClick(card, Qt::LeftButton);
    }
    vp::bench::turnUntil([] { return actionsSheet() != nullptr; }, 10000, 0);
    vp::OverlayDialog *sheet = actionsSheet();
    if (!sheet) return {};
    if (keyboard) {
        vp::bench::turnUntil([sheet] { return sheet->isAncestorOf(QApplication::focusWidget()); },
                             10000, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        const QList<vp::ListRow *> rows = sheet->findChildren<vp::ListRow *>();
        if (rows.isEmpty()) return {};
        QTest::mouseClick(rows.first(), Qt::LeftButton);
    }
    if (!vp::bench::turnUntil([&shown, tab] { return shown.stack->top() != tab; }, 60000, 0)) {
        std::fprintf(stderr, "the editor did not open\n");
        return {};
    }
    vp::bench::turnUntilStill();
    if (keyboard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        QWidget *editor = shown.stack->top();
        auto *back =
            editor ? editor->findChild<QAbstractButton *>(QStringLiteral("appBarBack")) : nullptr;
        if (!back) return {};
        QTest::mouseClick(back, Qt::LeftButton);
    }
    if (!vp::bench::turnUntil([&shown, tab] { return shown.stack->top() == tab; }, 60000, 0)) {
        std::fprintf(stderr, "the editor did not close\n");
        return {};
    }
    vp::bench::turnUntilStill(250, 20 * 60 * 1000);
    Round round;
    round.totalMs = double(timer.nsecsElapsed()) / 1e6;
    round.pauseMs = pause.stop();
    auto *focused = qobject_cast<vp::ProgrammeCard *>(QApplication::focusWidget());
    round.focusBack = focused && focused->programme().localId == opened;
    return round;
}

int run(int count)
{
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::DialogRegistry dialogs;
    vp::PlaylistEditorScreen::serve(dialogs, *services);
    const QDateTime now = services->clock->now();
    QList<vp::SavedPlaylist> programmes;
    programmes.reserve(count);
    for (int p = 0; p < count; ++p) {
        vp::SavedPlaylist programme;
        programme.localId = QStringLiteral("programme-%1").arg(p);
        programme.name = QStringLiteral("Programme %1").arg(p);
        programme.updatedAt = now.addSecs(-p);
        for (int i = 0; i < 3; ++i) {
            programme.items.append(
                vp::PlaylistItem::textSlide({.id = QStringLiteral("t-%1-%2").arg(p).arg(i),
                                             .text = QStringLiteral("Texte %1").arg(i)}));
        }
        programmes.append(programme);
    }
    vp::test::awaitTask(services->store.savePlaylists(programmes));
    programmes = {};

    vp::bench::TabWindow shown;
    shown.window.activateWindow();
    auto *tab = new vp::ProgrammesTab(*services, dialogs);
    shown.stack->push(tab);
    vp::bench::turnUntil([tab] { return !tab->isLoading(); }, 120000, 0);
    vp::bench::turnUntilStill();

    Round keys, mouse;
    bool focusBack = true;
    for (int i = 0; i < kRounds; ++i) {
        const Round byKeys = road(shown, tab, true);
        const Round byMouse = road(shown, tab, false);
        keys.totalMs = std::max(keys.totalMs, byKeys.totalMs);
        keys.pauseMs = std::max(keys.pauseMs, byKeys.pauseMs);
        mouse.totalMs = std::max(mouse.totalMs, byMouse.totalMs);
        mouse.pauseMs = std::max(mouse.pauseMs, byMouse.pauseMs);
        focusBack = focusBack && byKeys.focusBack;
    }
    const int scrolled = tab->findChild<QScrollArea *>(QStringLiteral("programmeList"))
                             ->verticalScrollBar()
                             ->value();
    std::printf("%d programmes, worst of %d rounds, each until the screen is still\n", count,
                kRounds);
    std::printf("  keyboard (Enter, Enter, Escape): %8.1f ms, longest pause %7.1f ms; focus back "
                "on the card opened: %s, list scrolled to %d px\n",
                keys.totalMs, keys.pauseMs, focusBack ? "yes" : "NO", scrolled);
    std::printf("  reference, mouse (click, click, back): %8.1f ms, longest pause %7.1f ms  "
                "(keyboard x%.2f, pause x%.2f)\n",
                mouse.totalMs, mouse.pauseMs, keys.totalMs / mouse.totalMs,
                keys.pauseMs / mouse.pauseMs);
    shown.stack->pop();
    delete tab;
    vp::bench::settleLaterWork();
    return focusBack ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    // The program's filters, style and fonts: Enter pressing the focused row and the scroll areas
    // following the focus are part of the road measured.
    vp::VitrelPannexApp::applyApplicationSettings();
    QList<int> counts = {2000, 16000, 32000};
    if (argc > 1) counts = {QString::fromLocal8Bit(argv[1]).toInt()};
    for (const int count : counts) {
        if (count <= 0 || run(count)) return 1;
    }
    return 0;
}
