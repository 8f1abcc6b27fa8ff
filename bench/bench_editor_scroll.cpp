// Scrolling a long programme in the editor, at 125 and then 500 rows of real photo files (single
// photos, and every fifth row a batch of four photos, unfolded): the editor is opened in a
// 1280 x 720 window, its batches unfolded page by page, then it is scrolled page by page to the
// end and back, each step timed from before the scroll bar moves (its handlers make and release
// the rows) to its frame drawn, the event loop's turn between included, rows released deleted
// too; its last row is moved to the top 20 times, a batch at the top folded or unfolded 20 times
// and 20 rows deleted from the top, each drawn. The reference, in the same run, is the frame each
// step left drawn again the same way (the loop's turn, then the drawing) with nothing changed,
// alternated with the steps. Prints the opening time to the first frame, and for the first pass
// (the photos still being decoded, off the UI thread), the second, the moves, folds and deletions
// the median and longest step against the median and longest redraw. A long list is fine when its
// steps do not grow with it.
#include "app_services.h"
#include "offscreen.h"
#include "support/fake_services.h"
#include "tab_window.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/screen_stack.h"
#include "ui/shell/dialog_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

// A 12-megapixel photo-like JPEG: gradients and grain, so it weighs what a camera's does.
bool writePhoto(const QString &path)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = (x * 7919 + y * 104729) % 23;
            line[x] = qRgb((x / 16 + grain) % 256, (y / 12 + grain) % 256,
                           (int(127 + 120 * std::sin((x + y) / 200.0)) + grain) % 256);
        }
    }
    return image.save(path, "JPEG", 90);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// What the event loop would have done by the next frame, widgets deleted later included: outside
// of exec(), processEvents() leaves those for ever.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Frames
{
    double median = 0;
    double longest = 0;
};

Frames summary(std::vector<double> frames)
{
    std::sort(frames.begin(), frames.end());
    return {frames[frames.size() / 2], frames.back()};
}

// Steps and, alternated with them, the frame each left redrawn with nothing changed.
struct Steps
{
    std::vector<double> steps;
    std::vector<double> redraws;

    // Times `change` to its frame drawn in `window`, then that frame drawn again.
    void add(QWidget &window, const std::function<void()> &change)
    {
        QElapsedTimer step;
        step.start();
        change();
        vp::bench::settleAndDraw(window);
        steps.push_back(msSince(step));
        QElapsedTimer redraw;
        redraw.start();
        vp::bench::settleAndDraw(window);
        redraws.push_back(msSince(redraw));
    }
};

} // namespace

int main(int argc, char **argv)
{
    vp::bench::drawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::DialogRegistry dialogs;

    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("photo.jpg"));
    if (!writePhoto(original)) return 1;

    QMainWindow window;
    window.resize(1280, 720);
    auto *stack = new vp::ScreenStack;
    window.setCentralWidget(stack);
    stack->push(new QWidget);
    window.show();

    for (const int count : {125, 500}) {
        vp::SavedPlaylist programme;
        programme.localId = QStringLiteral("bench-%1").arg(count);
        programme.name = QStringLiteral("Vitrine");
        int photo = 0;
        // Each photo its own file (hard links), so each is decoded for itself.
        const auto nextPhoto = [&] {
            const QString path = dir.filePath(QStringLiteral("p%1-%2.jpg").arg(count).arg(photo++));
            if (::link(QFile::encodeName(original).constData(),
                       QFile::encodeName(path).constData()))
                std::exit(1);
            return path;
        };
        for (int row = 0; row < count; ++row) {
            if (row % 5 == 4) {
                for (int member = 0; member < 4; ++member) {
                    programme.items.append(vp::PlaylistItem::image(
                        {.id = QStringLiteral("batch-%1-%2").arg(row).arg(member),
                         .durationSec = 5,
                         .localFilePath = nextPhoto(),
                         .batchGroupId = QStringLiteral("group-%1").arg(row)}));
                }
            } else {
                programme.items.append(
                    vp::PlaylistItem::image({.id = QStringLiteral("photo-%1").arg(row),
                                             .durationSec = 5,
                                             .localFilePath = nextPhoto()}));
            }
        }
        vp::PictureReader::shared().clear();

        // The opening's reference, just before it and timed the same way: the editor of an empty
        // programme to its first frame.
        const auto open = [&](const std::optional<vp::SavedPlaylist> &shown, double &ms) {
            QElapsedTimer timer;
            timer.start();
            auto *opened = new vp::PlaylistEditorScreen(*services, dialogs, shown, std::nullopt);
            stack->push(opened);
            vp::bench::settleAndDraw(window);
            ms = msSince(timer);
            return opened;
        };
        double emptyFrame = 0;
        double firstFrame = 0;
        // Twice: the second is warm, as the programme's opening is.
        for (int i = 0; i < 2; ++i) {
            open(std::nullopt, emptyFrame);
            stack->pop();
            settle();
        }
        auto *editor = open(programme, firstFrame);

        // Page by page, as a user would: a list may make only the rows near the view.
        auto *scroll = editor->findChild<QScrollArea *>(QStringLiteral("editorScroll"));
        QScrollBar *bar = scroll->verticalScrollBar();
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
            bar->setValue(value);
            settle();
            QList<QPointer<QToolButton>> toggles;
            for (QToolButton *toggle :
                 editor->findChildren<QToolButton *>(QStringLiteral("batchToggle"))) {
                if (toggle->isVisibleTo(editor) &&
                    toggle->toolTip() == QStringLiteral("Déplier le lot"))
                    toggles.append(toggle);
            }
            for (const QPointer<QToolButton> &toggle : std::as_const(toggles)) {
                if (toggle) toggle->click();
            }
            settle();
        }
        bar->setValue(0);
        settle();
        const auto pass = [&] {
            Steps steps;
            for (int value = 0; value < bar->maximum(); value += bar->pageStep())
                steps.add(window, [&] { bar->setValue(value); });
            for (int value = bar->maximum(); value > 0; value -= bar->pageStep())
                steps.add(window, [&] { bar->setValue(value); });
            return steps;
        };
        const Steps first = pass();
        vp::PictureReader::shared().waitForWorker();
        settle();
        const Steps second = pass();

        // Moves seen from the top of the list, where the moved row lands.
        bar->setValue(0);
        const int rows = int(editor->shownRowKeys().size());
        Steps moves;
        for (int m = 0; m < 20; ++m)
            moves.add(window, [&] { editor->moveRowTo(rows - 1, 0); });

        // A batch near the top folded and unfolded again, and rows deleted from the top, each
        // drawn.
        const auto firstShown = [&](const char *name) -> QToolButton * {
            for (QToolButton *button : editor->findChildren<QToolButton *>(QLatin1String(name))) {
                if (button->isVisibleTo(editor)) return button;
            }
            return nullptr;
        };
        const auto timed = [&](const char *name, int times) {
            Steps steps;
            for (int i = 0; i < times; ++i) {
                QToolButton *button = firstShown(name);
                if (!button) std::exit(1);
                steps.add(window, [button] { button->click(); });
            }
            return steps;
        };
        const Steps unfolds = timed("batchToggle", 20);
        const Steps deletions = timed("deleteButton", 20);

        std::printf("%d rows (%d photos, batches unfolded): first frame %.0f ms, the empty "
                    "programme's %.0f ms\n",
                    count, photo, firstFrame, emptyFrame);
        const auto print = [](const char *name, const Steps &steps) {
            const Frames step = summary(steps.steps);
            const Frames redraw = summary(steps.redraws);
            std::printf("  %-12s step median %6.2f ms, longest %6.2f ms; redrawn in place median "
                        "%6.2f ms, longest %6.2f ms (x%.2f median, x%.2f longest)\n",
                        name, step.median, step.longest, redraw.median, redraw.longest,
                        step.median / redraw.median, step.longest / redraw.longest);
        };
        print("first pass:", first);
        print("second pass:", second);
        print("row moves:", moves);
        print("batch folds:", unfolds);
        print("deletions:", deletions);
        stack->pop();
        delete editor;
        settle();
    }
    return 0;
}
