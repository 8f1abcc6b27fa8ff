// Every kind the add sheet offers, on either screen shape, opens something: its dialog or screen
// from the one registration of the item dialogs, the file chooser for photos and videos, or an
// item at once for the horoscope. An offered kind without one would be a button doing nothing.
#include "app_services.h"
#include "models/add_item_catalogue.h"
#include "support/dialog_services.h"
#include "support/fake_file_picker.h"
#include "support/run_queued_events.h"
#include "ui/editor/item_dispatch.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/screen_stack.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTest>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Awaits the dispatch and stores its list in `*added`, so the test can poll `added.has_value()` to
// tell a finished dispatch (even one that returned an empty list) from one still waiting on a
// dialog, screen or chooser.
QCoro::Task<> addInto(QWidget *context, AppServices &services, const DialogRegistry &dialogs,
                      KindId kind, std::optional<QList<PlaylistItem>> *added)
{
    QList<PlaylistItem> items = co_await ItemDispatch::addKind(context, services, dialogs, kind);
    *added = std::move(items);
}

TEST(ItemDialogsTest, EveryOfferedKindOpensItsDialog)
{
    std::unique_ptr<AppServices> services = test::dialogServices();
    const DialogRegistry dialogs = test::itemDialogs(*services);
    ScreenStack stack;
    stack.resize(1024, 800);
    auto *page = new QWidget;
    stack.push(page);
    stack.show();

    // Each kind is tested once, even when both screen shapes or several categories offer it.
    QSet<KindId> walked;
    // Walks the catalogue for one screen shape, then for the other.
    for (const bool round : {false, true}) {
        for (const AddItemCategory &category : AddItemCatalogue::of(round)) {
            for (const AddItemEntry &entry : category.entries) {
                if (walked.contains(entry.kind)) continue;
                walked.insert(entry.kind);
                const ItemKind &kind = ItemKind::of(entry.kind);
                SCOPED_TRACE(kind.name);
                // Counts the file requests made so far, so the media case can check that exactly
                // one more chooser request was made.
                const qsizetype picks = test::fakeFiles(*services).requests().size();
                std::optional<QList<PlaylistItem>> added;
                // The task is kept in `adding` so the coroutine lives until the end of this
                // iteration, including when the body leaves early through `continue`.
                QCoro::Task<> adding = addInto(page, *services, dialogs, entry.kind, &added);
                if (entry.kind == KindId::media) {
                    // The chooser, cancelled.
                    ASSERT_TRUE(QTest::qWaitFor([&] { return added.has_value(); }, 5000));
                    EXPECT_EQ(test::fakeFiles(*services).requests().size(), picks + 1);
                    continue;
                }
                // The horoscope opens no dialog: the dispatch returns one horoscope item at once.
                if (entry.kind == KindId::horoscope) {
                    ASSERT_TRUE(QTest::qWaitFor([&] { return added.has_value(); }, 5000));
                    ASSERT_EQ(added->size(), 1);
                    EXPECT_TRUE(isKind(added->first(), KindId::horoscope));
                    continue;
                }
                // Every other offered kind must have an entry in the dialog registry.
                EXPECT_TRUE(dialogs.item(entry.kind).isFilled());
                // Some kinds open as an overlay dialog and others push a screen, so either counts
                // as opened.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return OverlayDialog::topmost() || stack.top() != page; }, 5000));
                if (OverlayDialog *dialog = OverlayDialog::topmost()) {
                    dialog->reject();
                } else {
                    stack.pop();
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return added.has_value(); }, 5000));
                EXPECT_TRUE(added->isEmpty());
                // Lets queued events run before the next kind is opened on the same page.
                test::runQueuedEvents();
            }
        }
    }
    // Guards the walk itself: without these checks, a catalogue that offered fewer kinds would let
    // the loop pass without testing them.
    EXPECT_TRUE(walked.contains(KindId::roundClock));
    EXPECT_TRUE(walked.contains(KindId::legalBoard));
}

} // namespace
} // namespace vp
