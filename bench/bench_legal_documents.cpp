// The documents page of the legal board editor on large boards (1,000 and 20,000 documents in 60
// rubrics, every folder open), in a 1280 x 720 window: the editor opened as the program opens it
// and turned to this page (the longest pause of the event loop, against an empty board), the
// redraw after a change of the board, and each keystroke of a search typed letter by letter, each
// drawn to the screen. The reference, in
// the same run, measured the same way and alternated with the page step by step, does the work a
// keystroke cannot avoid: every title searched (each folded once, as a page may keep them), and as
// many plain labels as the page has rows made, laid out in a scroll area and drawn. The longest
// keystroke should stay under 100 ms.
#include "app_services.h"
#include "large_legal_board.h"
#include "loop_pause.h"
#include "models/legal/legal_board_config.h"
#include "models/legal/legal_picto.h"
#include "offscreen.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/legal_board/legal_documents_tab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr int kRepeats = 3;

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

double msOf(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The best of each keystroke over the rounds, and of the redraws.
struct Figures
{
    std::vector<double> keys;
    double redraw = 1e300;

    double longest() const { return *std::max_element(keys.begin(), keys.end()); }
    double perKey() const
    {
        return std::accumulate(keys.begin(), keys.end(), 0.0) / double(keys.size());
    }
};

struct Opened
{
    double opening = 0;
    double documentsPage = 0;
};

// The editor opened as the program opens it, from a screen of the window's stack, up to its first
// frame, then turned to its documents page: the longest pause of the event loop in each, the worst
// of a few runs.
Opened openedAsTheProgramDoes(vp::AppServices &services, const vp::PlaylistItem &item)
{
    Opened worst;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        vp::bench::HomeWindow window;
        QWidget *home = window.home;
        vp::ScreenStack *stack = window.stack;
        std::optional<QCoro::Task<std::optional<vp::PlaylistItem>>> opening;
        vp::bench::LoopPause pause;
        pause.start();
        QTimer::singleShot(0, home, [&] {
            opening.emplace(vp::LegalBoardEditorScreen::open(home, services, item));
        });
        vp::LegalBoardEditorScreen *editor = nullptr;
        if (!vp::bench::turnUntil(
                [&] { return (editor = stack->findChild<vp::LegalBoardEditorScreen *>()); },
                600000)) {
            std::fprintf(stderr, "the editor did not open\n");
            std::exit(1);
        }
        worst.opening = std::max(worst.opening, pause.stop());
        pause.start();
        editor->tabs()->setCurrentWidget(editor->findChild<vp::LegalDocumentsTab *>());
        vp::bench::turnUntil([] { return false; }, 0, 100);
        worst.documentsPage = std::max(worst.documentsPage, pause.stop());
        editor->leave();
        vp::bench::turnUntil([&] { return opening->isReady(); }, 10000, 0);
    }
    return worst;
}

void run(vp::AppServices &services, int documents)
{
    const vp::LegalBoardConfig board = vp::bench::largeLegalBoard(documents);
    const Opened opened = openedAsTheProgramDoes(
        services, board.toItem(QStringLiteral("board"), QStringLiteral("KEY")));
    const Opened openedEmpty =
        openedAsTheProgramDoes(services, vp::LegalBoardConfig::withDefaults().toItem(
                                             QStringLiteral("board"), QStringLiteral("KEY")));

    QMainWindow window;
    window.resize(1280, 720);
    auto *editor = new vp::LegalBoardEditorScreen(
        services, board.toItem(QStringLiteral("board"), QStringLiteral("KEY")));
    window.setCentralWidget(editor);
    window.show();
    auto *page = editor->findChild<vp::LegalDocumentsTab *>();
    editor->tabs()->setCurrentWidget(page);
    for (const vp::LegalRubric &rubric : board.rubrics)
        editor->viewState().expandedRubrics.insert(rubric.id);
    const auto settle = [](QWidget &shown) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shown.repaint();
    };

    int round = 0;
    const auto change = [&] {
        editor->changed(
            [&] { editor->board().documents.first().title = QString::number(++round); });
        settle(window);
    };
    change();
    const int made = rowsMade(page);

    // Each keystroke redraws the page; the loop is busy for as long as it takes.
    auto *field = page->findChild<QLineEdit *>(QStringLiteral("legalDocumentSearch"));
    const QString query = QStringLiteral("voirie 12");
    const auto pageKey = [&](const QString &text) {
        field->setText(text);
        emit field->textEdited(text);
        settle(window);
    };

    QMainWindow reference;
    reference.resize(1280, 720);
    reference.show();
    QStringList folds;
    for (const vp::LegalDocument &document : board.documents)
        folds << vp::LegalPicto::plain(document.title);
    int sink = 0;
    const auto referenceKey = [&](const QString &text) {
        const QString folded = vp::LegalPicto::plain(text.trimmed());
        QStringList found;
        for (qsizetype d = 0; d < board.documents.size(); ++d) {
            if (folds.at(d).contains(folded)) found << board.documents.at(d).title;
        }
        sink += int(found.size());
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        for (int row = 0; row < made; ++row)
            column->addWidget(new QLabel(found.value(row, QStringLiteral("Document")), content));
        scroll->setWidget(content);
        reference.setCentralWidget(scroll);
        settle(reference);
    };

    Figures tab, labels;
    tab.keys.assign(query.size(), 1e300);
    labels.keys.assign(query.size(), 1e300);
    // Warm: each side once before the rounds.
    referenceKey(QString());
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        tab.redraw = std::min(tab.redraw, msOf(change));
        labels.redraw = std::min(labels.redraw, msOf([&] { referenceKey(QString()); }));
        for (int i = 1; i <= query.size(); ++i) {
            tab.keys[i - 1] = std::min(tab.keys[i - 1], msOf([&] { pageKey(query.left(i)); }));
            labels.keys[i - 1] =
                std::min(labels.keys[i - 1], msOf([&] { referenceKey(query.left(i)); }));
        }
        pageKey(QString());
    }

    std::printf("documents page, %d documents in %d rubrics, every folder open, %d rows made, "
                "best of %d alternated\n",
                documents, int(board.rubrics.size()), made, kRepeats);
    std::printf("  opened as the program does: longest pause %.1f ms, turned to this page %.1f "
                "ms; an empty board %.1f ms, %.1f ms\n",
                opened.opening, opened.documentsPage, openedEmpty.opening,
                openedEmpty.documentsPage);
    std::printf("  redraw after a change %.1f ms; search typed (%d keys) %.1f ms per key, longest "
                "%.1f ms\n",
                tab.redraw, int(query.size()), tab.perKey(), tab.longest());
    std::printf("  reference (titles searched, %d plain labels laid out and drawn): redraw %.1f "
                "ms, %.1f ms per key, longest %.1f ms; ratio redraw %.2f, longest key %.2f\n",
                made, labels.redraw, labels.perKey(), labels.longest(), tab.redraw / labels.redraw,
                tab.longest() / labels.longest());
    if (sink < 0) std::printf("%d\n", sink);
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    for (const int documents : {1'000, 20'000})
        run(*services, documents);
    return 0;
}
