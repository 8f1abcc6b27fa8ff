// The legal board editor's first opening in the process, on a board of 20,000 documents: the
// longest pause of the event loop, against the openings of the same board that follow it (what
// the first one pays once shows as the difference).
//
// The documents page of the legal board editor on large boards (1,000 and 20,000 documents in 60
// rubrics), in a 1280 x 720 window: the editor opened as the program opens it and turned to this
// page (the longest pause of the event loop, against an empty board); then, on an editor opened
// afresh each round as the user meets it, "Tout ouvrir" on closed folders, each keystroke of a
// search typed letter by letter, the search emptied again, and the redraw after a change of the
// board. Each of these is timed as the user feels it: the longest gap of the event loop (between
// beats of a 5 ms timer) from the action until the screen is still (nothing but the watch has run
// for a while), so that work left to later turns (rows made after the frame, heights measured at
// later timers) is counted with the action that left it. The reference, in the same run, alternated
// with the page round by round and driven the same way, is Qt's own view of the same work: a
// QListView with uniform item sizes over a QSortFilterProxyModel of the same titles, filtered by
// a QLineEdit typed by the same driver, its whole list shown for "Tout ouvrir" and its filter
// emptied. The goal is no pause over 100 ms: each figure is printed as the best and the worst of
// the rounds, the worst being what the goal is judged by.
#include "app_services.h"
#include "best_of.h"
#include "large_legal_board.h"
#include "legal_editor_opening.h"
#include "loop_pause.h"
#include "models/legal/legal_board_config.h"
#include "offscreen.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/legal_board/legal_documents_tab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using vp::bench::Rounds;

constexpr int kRepeats = 3;
// The rounds of the page and of its reference.
constexpr int kRounds = 6;
// The screen is still once nothing but timers' ticks has run for this long.
constexpr int kStillMs = 150;
// A screen that never gets still: the watch gives up after this long.
constexpr int kMostWatchedMs = 60000;

// The rows of the page that exist as widgets: folder headers and documents.
int rowsMade(const QWidget *page)
{
    int made = 0;
    for (const QWidget *child : page->findChildren<QWidget *>()) {
        const QString name = child->objectName();
        if (name.startsWith(QLatin1String("legalFolderHeader_")) ||
            name.startsWith(QLatin1String("legalDocument_")))
            ++made;
    }
    return made;
}

// The longest pause of the event loop from `action`, run at the next turn, until the screen is
// still (turnUntilStill()) for kStillMs. Work the action leaves to later turns (rows made after
// the frame, heights measured on later timers) is counted with it.
double pauseOf(const std::function<void()> &action)
{
    vp::bench::LoopPause pause;
    bool done = false;
    pause.start();
    QTimer::singleShot(0, [&] {
        action();
        done = true;
    });
    if (!vp::bench::turnUntil([&] { return done; }, kMostWatchedMs, 0) ||
        !vp::bench::turnUntilStill(kStillMs, kMostWatchedMs))
        std::fprintf(stderr, "the screen was not still after %d ms\n", kMostWatchedMs);
    return pause.stop();
}

struct Opened
{
    Rounds opening;
    Rounds documentsPage;
};

// The editor opened as the program opens it, from a screen of the window's stack, up to its first
// frame, then turned to its documents page: the longest pause of the event loop in each.
Opened openedAsTheProgramDoes(vp::AppServices &services, const vp::PlaylistItem &item)
{
    Opened opened;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        vp::bench::HomeWindow window;
        vp::PlaylistItem handed = item;
        vp::bench::LoopPause pause;
        pause.start();
        const vp::bench::LegalEditorOpening opening(window, services, std::move(handed));
        opened.opening.add(pause.stop());
        vp::LegalBoardEditorScreen *editor = opening.editor();
        opened.documentsPage.add(pauseOf([&] {
            editor->tabs()->setCurrentWidget(editor->findChild<vp::LegalDocumentsTab *>());
        }));
    }
    return opened;
}

// The first opening of the editor in the process, then kRepeats more of the same board, each
// from a window shown and still: the longest pause of each.
void firstOpening(vp::AppServices &services, int documents)
{
    const vp::PlaylistItem item = vp::bench::largeLegalBoard(documents).toItem(
        QStringLiteral("board"), QStringLiteral("KEY"));
    // The opening, then each other page turned to.
    constexpr int kSteps = 4;
    const char *steps[kSteps] = {"opening", "turned to \"Documents\"", "turned to \"Mise en page\"",
                                 "turned to \"Réglages\""};
    double first[kSteps] = {};
    Rounds later[kSteps];
    for (int repeat = 0; repeat <= kRepeats; ++repeat) {
        vp::bench::HomeWindow window;
        vp::bench::turnUntil([] { return false; }, 0, 100);
        vp::PlaylistItem handed = item;
        vp::bench::LoopPause pause;
        pause.start();
        const vp::bench::LegalEditorOpening opening(window, services, std::move(handed));
        double ms[kSteps] = {pause.stop()};
        for (int page = 1; page < kSteps; ++page) {
            ms[page] = pauseOf([&] { opening.editor()->tabs()->setCurrentIndex(page); });
        }
        for (int step = 0; step < kSteps; ++step) {
            if (repeat == 0)
                first[step] = ms[step];
            else
                later[step].add(ms[step]);
        }
    }
    std::printf("the editor the first time in the process, %d documents, against the %d times "
                "after it: longest pause\n",
                documents, kRepeats);
    for (int step = 0; step < kSteps; ++step) {
        std::printf("  %-28s first %6.1f ms; after it best %6.1f ms, worst %6.1f ms\n", steps[step],
                    first[step], later[step].best, later[step].worst);
    }
}

// One side's figures over the rounds: each key, "Tout ouvrir", the search emptied, a redraw.
struct Figures
{
    std::vector<Rounds> keys;
    Rounds openAll;
    Rounds emptied;
    Rounds redraw;

    // The best and the worst over the keys of the rounds' per-key averages and longest keys.
    Rounds perKey;
    Rounds longestKey;
};

// The driver's side of one round: "Tout ouvrir", the keys, the search emptied, the redraw.
struct Round
{
    std::function<void()> openAll;
    std::function<void(const QString &)> key;
    std::function<void()> empty;
    std::function<void()> change;
};

// Each step timed from its action until the screen is still: a key's pause holds the work it left
// to later turns, not the next key.
void runRound(const Round &round, const QString &query, Figures &figures)
{
    figures.openAll.add(pauseOf(round.openAll));
    double sum = 0;
    double longest = 0;
    for (int i = 1; i <= query.size(); ++i) {
        const double ms = pauseOf([&] { round.key(query.left(i)); });
        figures.keys[i - 1].add(ms);
        sum += ms;
        longest = std::max(longest, ms);
    }
    figures.perKey.add(sum / double(query.size()));
    figures.longestKey.add(longest);
    figures.emptied.add(pauseOf(round.empty));
    figures.redraw.add(pauseOf(round.change));
}

void printRounds(const char *what, const Rounds &ours, const Rounds &reference)
{
    std::printf("  %-26s best %7.1f ms, worst %7.1f ms; reference best %6.1f ms, worst %6.1f ms; "
                "ratio of the worst %.2f\n",
                what, ours.best, ours.worst, reference.best, reference.worst,
                ours.worst / reference.worst);
}

// Each key's figure over the rounds, `which` of them, beside the reference's.
void printKeys(const char *which, const std::vector<Rounds> &ours,
               const std::vector<Rounds> &reference, double Rounds::*figure)
{
    std::printf("  keys, %s of the rounds:", which);
    for (const Rounds &key : ours)
        std::printf(" %.1f", key.*figure);
    std::printf(" ms; reference:");
    for (const Rounds &key : reference)
        std::printf(" %.1f", key.*figure);
    std::printf(" ms\n");
}

void run(vp::AppServices &services, int documents)
{
    const vp::LegalBoardConfig board = vp::bench::largeLegalBoard(documents);
    const vp::PlaylistItem item = board.toItem(QStringLiteral("board"), QStringLiteral("KEY"));
    const Opened opened = openedAsTheProgramDoes(services, item);
    const Opened openedEmpty =
        openedAsTheProgramDoes(services, vp::LegalBoardConfig::withDefaults().toItem(
                                             QStringLiteral("board"), QStringLiteral("KEY")));

    const QString query = QStringLiteral("voirie 12");
    QStringList titles;
    for (const vp::LegalDocument &document : board.documents)
        titles << document.title;

    Figures page, reference;
    page.keys.assign(query.size(), Rounds());
    reference.keys.assign(query.size(), Rounds());
    int made = 0;
    int changes = 0;
    for (int repeat = 0; repeat < kRounds; ++repeat) {
        // The page, on an editor opened afresh: nothing measured or folded yet.
        {
            vp::bench::HomeWindow window;
            const vp::bench::LegalEditorOpening opening(window, services, vp::PlaylistItem(item));
            vp::LegalBoardEditorScreen *editor = opening.editor();
            auto *tab = editor->findChild<vp::LegalDocumentsTab *>();
            editor->tabs()->setCurrentWidget(tab);
            vp::bench::turnUntil([] { return false; }, 0, 100);
            auto *field = tab->findChild<QLineEdit *>(QStringLiteral("legalDocumentSearch"));
            Round round;
            round.openAll = [&] {
                tab->findChild<QPushButton *>(QStringLiteral("legalOpenAll"))->click();
            };
            round.key = [&](const QString &text) {
                field->setText(text);
                emit field->textEdited(text);
            };
            round.empty = [&] {
                tab->findChild<QToolButton *>(QStringLiteral("legalSearchClear"))->click();
            };
            round.change = [&] {
                editor->change(
                    [&] { editor->board().documents.first().title = QString::number(++changes); });
            };
            runRound(round, query, page);
            made = std::max(made, rowsMade(tab));
        }
        vp::bench::turnUntil([] { return false; }, 0, 50);
        // Qt's own view of the same titles, made afresh the same way.
        {
            QMainWindow window;
            window.resize(1280, 720);
            auto *content = new QWidget;
            auto *column = new QVBoxLayout(content);
            auto *field = new QLineEdit(content);
            column->addWidget(field);
            auto *view = new QListView(content);
            view->setUniformItemSizes(true);
            column->addWidget(view);
            window.setCentralWidget(content);
            window.show();
            vp::bench::turnUntil([] { return false; }, 0, 100);
            auto *model = new QStringListModel(view);
            auto *proxy = new QSortFilterProxyModel(view);
            proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
            proxy->setSourceModel(model);
            QObject::connect(field, &QLineEdit::textEdited, proxy,
                             &QSortFilterProxyModel::setFilterFixedString);
            view->setModel(proxy);
            Round round;
            round.openAll = [&] { model->setStringList(titles); };
            round.key = [&](const QString &text) {
                field->setText(text);
                emit field->textEdited(text);
            };
            round.empty = [&] {
                field->clear();
                emit field->textEdited(QString());
            };
            round.change = [&] { model->setData(model->index(0), QString::number(++changes)); };
            runRound(round, query, reference);
        }
        vp::bench::turnUntil([] { return false; }, 0, 50);
    }

    std::printf("documents page, %d documents in %d rubrics, up to %d rows made; best and worst "
                "of %d rounds, alternated with the reference\n",
                documents, int(board.rubrics.size()), made, kRounds);
    std::printf("  opened as the program does: longest pause best %.1f ms, worst %.1f ms; turned "
                "to this page best %.1f ms, worst %.1f ms; an empty board: worst %.1f ms, %.1f "
                "ms\n",
                opened.opening.best, opened.opening.worst, opened.documentsPage.best,
                opened.documentsPage.worst, openedEmpty.opening.worst,
                openedEmpty.documentsPage.worst);
    std::printf("  reference: a QListView with uniform item sizes over a QSortFilterProxyModel of "
                "the same titles, driven the same way; each pause until the screen is still\n");
    printRounds("\"Tout ouvrir\" (pause)", page.openAll, reference.openAll);
    printRounds("search, per key", page.perKey, reference.perKey);
    printRounds("search, longest key", page.longestKey, reference.longestKey);
    printRounds("search emptied (pause)", page.emptied, reference.emptied);
    printRounds("redraw after a change", page.redraw, reference.redraw);
    printKeys("best", page.keys, reference.keys, &Rounds::best);
    printKeys("worst", page.keys, reference.keys, &Rounds::worst);
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    // The program's style, palette, style sheet and fonts, with which the user meets the screens.
    vp::VitrelPannexApp::applyApplicationSettings();
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    firstOpening(*services, 20'000);
    for (const int documents : {1'000, 20'000})
        run(*services, documents);
    return 0;
}
