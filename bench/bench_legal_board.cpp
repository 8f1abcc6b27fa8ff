// A large legal board (5,000 documents in 60 rubrics): reading it out of its item, writing the
// players' form, the display order of the rubrics and the expired documents, against
// nlohmann::ordered_json parsing and writing the same text in the same run. Reading and writing
// a board should stay within a small factor of the JSON work itself.
//
// Then the editor of a board whose rubrics have a picture of 5600 x 5600 pixels, with a logo and
// a background as large, and boards of as many rubrics as the editor opens, flat or in parent
// loops: the longest pause of the event loop (the largest gap of a 5 ms timer) while the editor
// opens and while "Documents" and "Mise en page" are shown. Boards of 1,000 and 10,000 rubrics,
// flat or in loops, are refused: the longest pause until the refusal is shown. Each against a
// plain list of as many labels built once, measured the same way in the same run. The pauses
// should stay under 100 ms.
#include "app_services.h"
#include "best_of.h"
#include "large_legal_board.h"
#include "loop_pause.h"
#include "models/legal/legal_board_config.h"
#include "offscreen.h"
#include "support/fake_services.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/screen_stack.h"
#include "ui/legal_board/legal_board_editor_screen.h"
#include "ui/legal_board/legal_documents_tab.h"
#include "ui/legal_board/legal_layout_tab.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kRepeats = 7;

// Best of kRepeats, in milliseconds.
double bestOf(const std::function<void()> &run)
{
    return vp::bench::bestOfNs(kRepeats, run) / 1e6;
}

std::size_t sink = 0;

// The largest gap between two ticks of a 5 ms timer while `action` runs and for `settleMs`
// after, in milliseconds: how long the window stood still.
double longestPause(const std::function<void()> &action, int settleMs)
{
    QEventLoop loop;
    vp::bench::LoopPause pause;
    QTimer::singleShot(0, &loop, [&] {
        action();
        QTimer::singleShot(settleMs, &loop, [&loop] { loop.quit(); });
    });
    pause.start();
    loop.exec();
    return pause.stop();
}

// The worst of a few runs of `measure`.
double worstOf(int runs, const std::function<double()> &measure)
{
    double worst = 0;
    for (int i = 0; i < runs; ++i)
        worst = std::max(worst, measure());
    return worst;
}

// A picture of `width` x `height` pixels in `dir`, as a camera or a scanner would give.
QString writeLargePicture(const QTemporaryDir &dir, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(0x2C, 0x5D, 0x8A));
    gradient.setColorAt(1, QColor(0xE5, 0x8A, 0x2A));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) std::exit(1);
    return path;
}

// Each run decodes the pictures again.
void forgetPictures()
{
    vp::PictureReader::shared().waitForWorker();
    QCoreApplication::processEvents();
    vp::PictureReader::shared().clear();
}

// The editor's pauses, opening and on the tabs that draw the board's lists and pictures, against
// the same for a plain list of `labels` labels.
struct EditorPauses
{
    double opening = 0;
    double documents = 0;
    double layout = 0;
    double reference = 0;
};

constexpr int kRuns = 3;
constexpr int kSettleMs = 1500;

// The reference: a plain list of `labels` labels built at once over `window`, the worst of the
// runs as for the editor.
double labelListPause(QMainWindow &window, int labels)
{
    return worstOf(kRuns, [&] { return vp::bench::plainListPause(&window, labels); });
}

EditorPauses editorPauses(vp::AppServices &services, const vp::PlaylistItem &item, int labels)
{
    EditorPauses pauses;
    QMainWindow window;
    window.resize(1280, 720);
    window.show();
    QCoreApplication::processEvents();
    vp::LegalBoardEditorScreen *editor = nullptr;
    pauses.opening = worstOf(kRuns, [&] {
        forgetPictures();
        return longestPause(
            [&] {
                editor = new vp::LegalBoardEditorScreen(services, item);
                for (const vp::LegalRubric &rubric : editor->board().rubrics)
                    editor->viewState().expandedRubrics.insert(rubric.id);
                window.setCentralWidget(editor);
            },
            kSettleMs);
    });
    const auto tabPause = [&](QWidget *tab) {
        return worstOf(kRuns, [&] {
            forgetPictures();
            editor->tabs()->setCurrentIndex(0);
            QCoreApplication::processEvents();
            return longestPause([&] { editor->tabs()->setCurrentWidget(tab); }, kSettleMs);
        });
    };
    pauses.documents = tabPause(editor->findChild<vp::LegalDocumentsTab *>());
    pauses.layout = tabPause(editor->findChild<vp::LegalLayoutTab *>());
    pauses.reference = labelListPause(window, labels);
    vp::PictureReader::shared().waitForWorker();
    return pauses;
}

// A board of `count` rubrics, each the parent of the next and the last of the first when
// `looped`, with a document in each.
vp::LegalBoardConfig rubricBoard(int count, bool looped)
{
    vp::LegalBoardConfig board;
    for (int i = 0; i < count; ++i) {
        vp::LegalRubric rubric;
        rubric.id = QStringLiteral("r%1").arg(i);
        rubric.name = QStringLiteral("Rubrique %1").arg(i);
        if (looped) rubric.parentId = QStringLiteral("r%1").arg((i + 1) % count);
        board.rubrics.append(rubric);
        vp::LegalDocument document;
        document.id = QStringLiteral("d%1").arg(i);
        document.rubricId = rubric.id;
        document.title = QStringLiteral("Arrêté n° %1").arg(i);
        document.publishedAt = QDateTime(QDate(2026, 1, 5), QTime(9, 30));
        document.fileName = QStringLiteral("d%1.pdf").arg(i);
        document.kind = QStringLiteral("pdf");
        board.documents.append(document);
    }
    return board;
}

// The longest pause from the opening asked to the refusal shown ("Affichage légal trop grand"),
// the alert then closed.
double refusalPause(vp::AppServices &services, const vp::PlaylistItem &item)
{
    QMainWindow window;
    window.resize(1280, 720);
    auto *stack = new vp::ScreenStack;
    window.setCentralWidget(stack);
    // The screen the editor is opened from.
    auto *home = new QWidget;
    stack->push(home);
    window.show();
    QCoreApplication::processEvents();
    return worstOf(kRuns, [&] {
        std::optional<QCoro::Task<std::optional<vp::PlaylistItem>>> opening;
        vp::bench::LoopPause pause;
        pause.start();
        QTimer::singleShot(0, home, [&] {
            opening.emplace(vp::LegalBoardEditorScreen::open(home, services, item));
        });
        if (!vp::bench::turnUntil([] { return vp::OverlayDialog::topmost() != nullptr; }, 600000)) {
            std::fprintf(stderr, "the board was not refused\n");
            std::exit(1);
        }
        const double longest = pause.stop();
        vp::OverlayDialog::topmost()->reject();
        vp::bench::turnUntil([] { return false; }, 0, 50);
        return longest;
    });
}

void printPauses(const char *what, const EditorPauses &p)
{
    std::printf("%s: longest pause opening %.1f ms, on \"Documents\" %.1f ms, on \"Mise en page\" "
                "%.1f ms; reference (plain list of as many labels) %.1f ms; ratios %.2f, %.2f, "
                "%.2f\n",
                what, p.opening, p.documents, p.layout, p.reference, p.opening / p.reference,
                p.documents / p.reference, p.layout / p.reference);
}

void editorBenchmarks(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    QTemporaryDir dir;
    const QString icon = writeLargePicture(dir, QStringLiteral("legal_icon_large.png"), 5600, 5600);
    const QString logo = writeLargePicture(dir, QStringLiteral("legal_logo_large.png"), 6000, 4000);
    const QString background =
        writeLargePicture(dir, QStringLiteral("legal_background_large.png"), 7680, 4320);

    vp::LegalBoardConfig pictured = vp::LegalBoardConfig::withDefaults();
    pictured.files.append({QStringLiteral("legal_icon_large.png"), icon});
    pictured.files.append({QStringLiteral("legal_logo_large.png"), logo});
    pictured.files.append({QStringLiteral("legal_background_large.png"), background});
    pictured.logoFileName = QStringLiteral("legal_logo_large.png");
    pictured.backgroundFileName = QStringLiteral("legal_background_large.png");
    for (vp::LegalRubric &rubric : pictured.rubrics)
        rubric.iconFileName = QStringLiteral("legal_icon_large.png");
    for (int d = 0; d < 20; ++d) {
        vp::LegalDocument document;
        document.id = QStringLiteral("d%1").arg(d);
        document.rubricId = pictured.rubrics.at(d % pictured.rubrics.size()).id;
        document.title = QStringLiteral("Arrêté n° %1").arg(d);
        document.publishedAt = QDateTime(QDate(2026, 1, 5), QTime(9, 30));
        document.fileName = QStringLiteral("d%1.pdf").arg(d);
        document.kind = QStringLiteral("pdf");
        pictured.documents.append(document);
    }
    const auto itemOf = [](const vp::LegalBoardConfig &board) {
        return board.toItem(QStringLiteral("board"), QStringLiteral("KEY"));
    };
    const int picturedLines = int(pictured.rubrics.size() + pictured.documents.size());
    printPauses("editor, 6 rubrics with a picture of 5600 x 5600, a logo of 6000 x 4000, a "
                "background of 7680 x 4320, 20 documents",
                editorPauses(*services, itemOf(pictured), picturedLines));

    for (const bool looped : {false, true}) {
        const char *how = looped ? " in one parent loop" : " on the home page";
        const int count = vp::kLegalMaxRubrics;
        const std::string what =
            std::to_string(count) + " rubrics (the most that opens)" + how + ", one document each";
        printPauses(what.c_str(),
                    editorPauses(*services, itemOf(rubricBoard(count, looped)), 2 * count));
        // Larger boards are refused: the refusal must come as soon.
        for (const int refused : {1000, 10000}) {
            QMainWindow window;
            window.resize(1280, 720);
            window.show();
            const double reference = labelListPause(window, 2 * refused);
            const double pause = refusalPause(*services, itemOf(rubricBoard(refused, looped)));
            std::printf("%d rubrics%s, one document each, refused: longest pause %.1f ms; "
                        "reference (plain list of as many labels) %.1f ms; ratio %.3f\n",
                        refused, how, pause, reference, pause / reference);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const vp::LegalBoardConfig board = vp::bench::largeLegalBoard();
    const vp::PlaylistItem item = board.toItem(QStringLiteral("board"), QStringLiteral("KEY"));
    const std::string text = item.extra.dump();
    const QDateTime now(QDate(2026, 4, 1), QTime(12, 0));

    const double fromItem =
        bestOf([&] { sink += vp::LegalBoardConfig::fromItem(item, now).documents.size(); });
    const double toWire =
        bestOf([&] { sink += board.toWire(QStringLiteral("KEY")).dump().size(); });
    const double toItem = bestOf(
        [&] { sink += board.toItem(QStringLiteral("board"), QStringLiteral("KEY")).extra.size(); });
    const double ordered = bestOf([&] { sink += board.ordered().size(); });
    const double expired = bestOf([&] { sink += board.expiredDocuments(now).size(); });
    const double reference =
        bestOf([&] { sink += nlohmann::ordered_json::parse(text).dump().size(); });

    std::printf("legal board of %d documents in %d rubrics, %zu bytes of JSON\n",
                vp::bench::kLegalDocuments, int(board.rubrics.size()), text.size());
    std::printf("fromItem %.2f ms, toWire and dump %.2f ms, toItem %.2f ms, ordered %.3f ms, "
                "expiredDocuments %.3f ms (%d expired)\n",
                fromItem, toWire, toItem, ordered, expired,
                int(board.expiredDocuments(now).size()));
    std::printf("reference (nlohmann::ordered_json parse and dump of the item's JSON) %.2f ms; "
                "ratio (fromItem + toWire and dump) / reference %.2f\n",
                reference, (fromItem + toWire) / reference);
    if (sink == 0) return 1;

    editorBenchmarks(argc, argv);
    return 0;
}
