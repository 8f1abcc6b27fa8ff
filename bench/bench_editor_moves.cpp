// Reordering a long programme in the editor: a programme of 500 items (400 photos in batches of
// four, each batch followed by a text slide, so 200 rows) is opened, then its last row is moved
// to the top 50 times. Each move rebuilds the rows and updates the list in place. The reference
// is the pure row computation of the same 50 moves on the same items, measured in the same run:
// the ratio is what keeping the widgets in step costs over the list arithmetic. Prints the
// opening time, the time per move of both, their ratio and the peak memory.
#include "app_services.h"
#include "models/playlist_row.h"
#include "process_memory.h"
#include "support/fake_services.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/kit/screen_stack.h"
#include "ui/shell/dialog_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>

#include <cstdio>

namespace {

constexpr int kBatches = 100;
constexpr int kPhotosPerBatch = 4;
constexpr int kMoves = 50;

// What the event loop would have done by the next frame, widgets deleted later included: outside
// of exec(), processEvents() leaves those for ever.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

vp::SavedPlaylist longProgramme()
{
    vp::SavedPlaylist programme;
    programme.localId = QStringLiteral("bench");
    programme.name = QStringLiteral("Long programme");
    for (int b = 0; b < kBatches; ++b) {
        const QString group = QStringLiteral("group-%1").arg(b);
        for (int p = 0; p < kPhotosPerBatch; ++p) {
            vp::PlaylistItem photo = vp::PlaylistItem::image(
                {.id = QStringLiteral("photo-%1-%2").arg(b).arg(p),
                 .durationSec = 5,
                 .localFilePath = QStringLiteral("/nonexistent/photo-%1-%2.jpg").arg(b).arg(p),
                 .batchGroupId = group});
            programme.items.append(photo);
        }
        programme.items.append(
            vp::PlaylistItem::textSlide({.id = QStringLiteral("text-%1").arg(b),
                                         .durationSec = 8,
                                         .text = QStringLiteral("Annonce %1").arg(b)}));
    }
    return programme;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::unique_ptr<vp::AppServices> services = vp::test::fakeServices();
    vp::DialogRegistry dialogs;
    const vp::SavedPlaylist programme = longProgramme();

    // The reference: the same moves on the item list alone.
    QElapsedTimer timer;
    timer.start();
    QList<vp::PlaylistItem> items = programme.items;
    for (int m = 0; m < kMoves; ++m) {
        const int last = static_cast<int>(vp::buildRows(items).size()) - 1;
        items = vp::moveRowTo(items, last, 0);
    }
    const double pureMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / kMoves;

    vp::bench::resetPeakRss();
    QMainWindow window;
    window.resize(900, 800);
    auto *stack = new vp::ScreenStack;
    window.setCentralWidget(stack);
    stack->push(new QWidget);
    window.show();

    timer.restart();
    auto *editor = new vp::PlaylistEditorScreen(*services, dialogs, programme, std::nullopt);
    stack->push(editor);
    settle();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    const int rows = static_cast<int>(editor->shownRowKeys().size());
    timer.restart();
    for (int m = 0; m < kMoves; ++m) {
        editor->moveRowTo(rows - 1, 0);
        // The list is laid out and drawn again before the next move, as the user would see it.
        settle();
    }
    const double editorMs = static_cast<double>(timer.nsecsElapsed()) / 1e6 / kMoves;

    if (editor->items() != items) {
        std::fprintf(stderr, "the editor's moves differ from the pure computation\n");
        return 1;
    }
    std::printf("programme: %lld items, %d rows\n", static_cast<long long>(programme.items.size()),
                rows);
    std::printf("opening the editor:      %8.2f ms\n", openMs);
    std::printf("move last row to top:    %8.3f ms per move (editor, %d moves)\n", editorMs,
                kMoves);
    std::printf("pure row computation:    %8.3f ms per move\n", pureMs);
    std::printf("ratio editor / pure:     %8.1f\n", pureMs > 0 ? editorMs / pureMs : 0.0);
    std::printf("peak memory (VmHWM):     %8lld KiB\n",
                static_cast<long long>(vp::bench::procStatusKiB("VmHWM:")));
    return 0;
}
