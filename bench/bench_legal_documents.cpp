// The documents page of the legal board editor on a large board (5,000 documents in 60 rubrics,
// every folder open), in a 1280 x 720 window: the redraw after a change of the board, and each
// keystroke of a search typed letter by letter, each drawn to the screen. The reference, in the
// same run, lays out as many plain labels (one per document) in a scroll area and draws it. Also
// printed: the longest pause of the event loop while the search is typed.
#include "app_services.h"
#include "best_of.h"
#include "large_legal_board.h"
#include "models/legal_board_config.h"
#include "offscreen.h"
#include "support/fake_services.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/legal_board/legal_documents_tab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRepeats = 3;
double msOf(const std::function<void()> &run)
{
    return vp::bench::bestOfNs(kRepeats, run) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    const vp::LegalBoardConfig board = vp::bench::largeLegalBoard();

    QMainWindow window;
    window.resize(1280, 720);
    auto *editor = new vp::LegalBoardEditorScreen(
        *services, board.toItem(QStringLiteral("board"), QStringLiteral("KEY")));
    window.setCentralWidget(editor);
    window.show();
    auto *page = editor->findChild<vp::LegalDocumentsTab *>();
    editor->tabs()->setCurrentWidget(page);
    for (const vp::LegalRubric &rubric : board.rubrics)
        editor->viewState().expandedRubrics.insert(rubric.id);
    const auto settle = [&] {
        QCoreApplication::processEvents();
        window.repaint();
    };

    int round = 0;
    const double redraw = msOf([&] {
        editor->changed(
            [&] { editor->board().documents.first().title = QString::number(++round); });
        settle();
    });

    // Each keystroke redraws the page; the loop is busy for as long as it takes.
    auto *field = page->findChild<QLineEdit *>(QStringLiteral("legalDocumentSearch"));
    const QString query = QStringLiteral("voirie 12");
    double longest = 0;
    double total = 0;
    for (int i = 1; i <= query.size(); ++i) {
        const QString typed = query.left(i);
        QElapsedTimer timer;
        timer.start();
        field->setText(typed);
        emit field->textEdited(typed);
        settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        total += ms;
    }
    field->setText(QString());
    emit field->textEdited(QString());
    settle();

    QMainWindow reference;
    reference.resize(1280, 720);
    reference.show();
    const double labels = msOf([&] {
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        for (int d = 0; d < vp::bench::kLegalDocuments; ++d)
            column->addWidget(new QLabel(board.documents.at(d).title));
        scroll->setWidget(content);
        reference.setCentralWidget(scroll);
        QCoreApplication::processEvents();
        reference.repaint();
    });

    std::printf("documents page, %d documents in %d rubrics, every folder open\n",
                vp::bench::kLegalDocuments, int(board.rubrics.size()));
    std::printf("redraw after a change %.1f ms; search typed (%d keys) %.1f ms per key, longest "
                "pause of the event loop %.1f ms\n",
                redraw, int(query.size()), total / query.size(), longest);
    std::printf("reference (%d plain labels laid out in a scroll area) %.1f ms; ratio redraw / "
                "reference %.2f, longest key / reference %.2f\n",
                vp::bench::kLegalDocuments, labels, redraw / labels, longest / labels);
    return 0;
}
