// Which dialog serves which kind added and which edited item, against a registry whose every
// entry records how it was opened; and the media import driven as a user
// would, through the scripted file chooser and the seconds-per-photo dialog.
#include "models/item_kind.h"
#include "services/storage/media_import.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/held_workers.h"
#include "support/item_builders.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/recording_dialogs.h"
#include "support/run_queued_events.h"
#include "ui/editor/item_dispatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <ostream>

namespace vp::test {

// gtest finds this PrintTo by argument-dependent lookup in DialogCall's namespace and uses it in
// failure messages, so a mismatched call shows as its entry name, followed by the initial id when
// the call was an edit.
void PrintTo(const DialogCall &call, std::ostream *out)
{
    *out << call.entry.toStdString();
    // The initial id is read only when gotInitial is set, which toEdit does and toAdd leaves at
    // the member default.
    if (call.gotInitial) *out << " initial=" << call.initialId->toStdString();
}

} // namespace vp::test

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::DialogCall;

// How a dialog is opened to add: no item to edit.
DialogCall toAdd(const QString &entry)
{
    // C++20 designated initializers must follow declaration order, so entry comes before initialId
    // and gotInitial; gotInitial keeps its member default here, and that is what marks a call as
    // an add.
    return {.entry = entry, .initialId = QString()};
}
// How a dialog is opened to edit the item "item-1".
DialogCall toEdit(const QString &entry)
{
    // "item-1" is the id carried by the items that test::itemOfKind and test::moduleWith build, as
    // EachEditedItemOpensItsDialog checks on what each edit returns.
    return {.entry = entry, .initialId = u"item-1"_s, .gotInitial = true};
}

// A string QUuid cannot parse gives the null uuid, so ids such as "dialog-id" or "item-1" fail;
// only a parsed version-4 (random) uuid passes, which is what a newly made id is expected to be.
bool isFreshUuid(const QString &id)
{
    const QUuid uuid(id);
    return !uuid.isNull() && uuid.version() == QUuid::Random;
}

// Members are built in declaration order, so registry exists before dialogs hooks into it; they
// are destroyed in reverse, the window first, then the recorder, the registry and the services.
class ItemDispatchTest : public ::testing::Test
{
  protected:
    // Each test's window is sized and shown before any dispatch call opens a dialog over it.
    void SetUp() override
    {
        window.resize(640, 800);
        window.show();
    }

    // Drives addKind to its end on this thread; the list is empty when nothing was added and holds
    // one item when a dialog answered.
    QList<PlaylistItem> add(KindId kind)
    {
        return test::awaitTask(ItemDispatch::addKind(&window, *services, registry, kind));
    }

    // Editing takes no services, unlike adding; the result is empty when the item has no dialog or
    // its dialog gave nothing back.
    std::optional<PlaylistItem> edit(const PlaylistItem &item)
    {
        return test::awaitTask(ItemDispatch::edit(&window, registry, item));
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry registry;
    test::RecordingDialogs dialogs{registry};
    QWidget window;
};

TEST_F(ItemDispatchTest, EachOfferedKindIsAddedThroughItsOwnDialog)
{
    // ItemKind::all() also lists kinds that are not offered, so the skip below keeps only the
    // offered kinds that go through a dialog when added.
    for (const ItemKind &kind : ItemKind::all()) {
        // Photos and videos are imported, a horoscope is made at once (below).
        if (!kind.isOffered() || kind.id == KindId::media || kind.id == KindId::horoscope) continue;
        // SCOPED_TRACE adds the kind's name to any failure raised inside this iteration.
        SCOPED_TRACE(kind.name);
        // The recorder keeps every call since the fixture was made, so it is emptied before each
        // kind to count that kind's dialog alone.
        dialogs.calls.clear();
        const QList<PlaylistItem> added = add(kind.id);
        ASSERT_EQ(dialogs.calls.size(), 1);
        // The entry opened is the kind's Latin-1 name, and the dialog is handed no item to edit.
        EXPECT_EQ(dialogs.calls.at(0), toAdd(QString::fromLatin1(kind.name)));
        // Whatever id the dialog gave ("dialog-id"), the new item gets one of its own.
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(isFreshUuid(added.at(0).id)) << added.at(0).id.toStdString();
        // The recorder's default answer carries the text "edited " plus the entry name, here the
        // kind's name, so this text surviving shows the dialog's answer became the added item.
        EXPECT_EQ(added.at(0).text, u"edited "_s + QString::fromLatin1(kind.name));
    }
}

TEST_F(ItemDispatchTest, AddingGivesAFreshIdEvenToAnItemWithout)
{
    // This answer leaves the id at its default, so any id the item ends with has to come from the
    // dispatch, not from the dialog.
    dialogs.answer = [](const DialogCall &, const DialogRegistry::Initial &) {
        return PlaylistItem{.type = PlaylistItemType::text};
    };
    const QList<PlaylistItem> first = add(KindId::text);
    const QList<PlaylistItem> second = add(KindId::text);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(isFreshUuid(first.at(0).id));
    // Two adds of the same kind get different ids, so an id is not derived from the kind or from
    // the dialog's answer.
    EXPECT_NE(first.at(0).id, second.at(0).id);
}

TEST_F(ItemDispatchTest, CancelledOrMissingDialogAddsNothing)
{
    dialogs.answer = [](const DialogCall &, const DialogRegistry::Initial &) {
        // A dialog that answers std::nullopt stands for the user cancelling it.
        return std::nullopt;
    };
    EXPECT_TRUE(add(KindId::canva).isEmpty());
    // The dialog still opened once: the empty result comes from its answer, not from the dialog
    // being skipped.
    EXPECT_EQ(dialogs.calls.size(), 1);

    // A registry with no dialogs and no recorder, so the kinds below find no dialog at all.
    const DialogRegistry bare{};
    // These kinds go through a dialog when added; with none registered, each add ends with an
    // empty list instead of failing.
    for (KindId kind : {KindId::text, KindId::roundQr, KindId::worldClock, KindId::unsplash}) {
        SCOPED_TRACE(ItemKind::of(kind).name);
        EXPECT_TRUE(
            test::awaitTask(ItemDispatch::addKind(&window, *services, bare, kind)).isEmpty());
    }
}

TEST_F(ItemDispatchTest, HoroscopeIsAddedAtOnceAndEditedInItsDialog)
{
    // The key placed in the services is copied into the new item's apiKey, and no dialog opens for
    // it.
    services->apiKeys.translationApiKey = u"cle-traduction"_s;
    const QList<PlaylistItem> added = add(KindId::horoscope);
    EXPECT_TRUE(dialogs.calls.isEmpty());
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).type, PlaylistItemType::horoscope);
    EXPECT_TRUE(isFreshUuid(added.at(0).id));
    EXPECT_EQ(added.at(0).apiKey, u"cle-traduction"_s);

    PlaylistItem stored = added.at(0);
    // Editing the stored horoscope does open its dialog, which is handed the stored item.
    const std::optional<PlaylistItem> edited = edit(stored);
    ASSERT_EQ(dialogs.calls.size(), 1);
    EXPECT_EQ(dialogs.calls.at(0).entry, u"horoscope"_s);
    EXPECT_EQ(dialogs.calls.at(0).initialId, stored.id);
    ASSERT_TRUE(edited.has_value());
    // The answer keeps the stored item's id, so the edit replaces that item instead of adding
    // another.
    EXPECT_EQ(edited->id, stored.id);
}

TEST_F(ItemDispatchTest, EachEditedItemOpensItsDialog)
{
    using T = PlaylistItemType;
    // itemOfKind builds an item from a type; moduleWith builds a module item named by its raw
    // type.
    const auto kind = [](T type) { return test::itemOfKind(type); };
    const auto module = [](const char *rawType) { return test::moduleWith(rawType); };
    struct Case
    {
        PlaylistItem item;
        DialogCall expected;
    };
    // Each row pairs an item with the registry entry expected to open for it; module raw types are
    // snake_case while entry names are camelCase, e.g. "legal_board" opens "legalBoard".
    const QList<Case> cases = {
        {kind(T::text), toEdit(u"text"_s)},
        {kind(T::clock), toEdit(u"clock"_s)},
        {kind(T::html), toEdit(u"html"_s)},
        {kind(T::weather), toEdit(u"weather"_s)},
        {kind(T::googleReviews), toEdit(u"googleReviews"_s)},
        {kind(T::rss), toEdit(u"rss"_s)},
        {kind(T::sncf), toEdit(u"sncf"_s)},
        {kind(T::sncfArrivals), toEdit(u"sncfArrivals"_s)},
        {kind(T::stock), toEdit(u"stock"_s)},
        {kind(T::calendar), toEdit(u"calendar"_s)},
        {kind(T::youtube), toEdit(u"youtube"_s)},
        {kind(T::funeral), toEdit(u"funeral"_s)},
        {kind(T::countdown), toEdit(u"countdown"_s)},
        {kind(T::qrCode), toEdit(u"qrCode"_s)},
        {kind(T::kpi), toEdit(u"kpi"_s)},
        {kind(T::menu), toEdit(u"menu"_s)},
        // Not offered for adding any more, but still edited.
        {kind(T::traffic), toEdit(u"traffic"_s)},
        {kind(T::meetingRoom), toEdit(u"meetingRoom"_s)},
        {kind(T::horoscope), toEdit(u"horoscope"_s)},
        {module("legal_board"), toEdit(u"legalBoard"_s)},
        {module("availability"), toEdit(u"availability"_s)},
        {module("door_sign"), toEdit(u"doorSign"_s)},
        {module("queue_kiosk"), toEdit(u"queueKiosk"_s)},
        {module("canva"), toEdit(u"canva"_s)},
        {module("social_feed"), toEdit(u"socialFeed"_s)},
        {module("queue"), toEdit(u"queue"_s)},
        {module("world_clock"), toEdit(u"worldClock"_s)},
        {module("day_info"), toEdit(u"dayInfo"_s)},
        {module("birthdays"), toEdit(u"birthdays"_s)},
        {module("finance"), toEdit(u"finance"_s)},
        // The round forms of info modules are kinds of their own.
        {module("round_world_clock"), toEdit(u"roundWorldClock"_s)},
        {module("round_day"), toEdit(u"roundDay"_s)},
        {module("round_birthdays"), toEdit(u"roundBirthdays"_s)},
        {module("round_clock"), toEdit(u"roundClock"_s)},
        {module("round_weather"), toEdit(u"roundWeather"_s)},
        {module("round_finance"), toEdit(u"roundFinance"_s)},
        {module("round_horoscope"), toEdit(u"roundHoroscope"_s)},
        {module("round_qr"), toEdit(u"roundQr"_s)},
    };
    for (const Case &c : cases) {
        // The trace names the expected entry and the item's raw type, or the wire name of its type
        // when it has none.
        SCOPED_TRACE(c.expected.entry.toStdString() + " " +
                     c.item.rawType.value_or(wireName(c.item.type)).toStdString());
        // Calls are cleared for each case so the size check counts this item's dialog alone.
        dialogs.calls.clear();
        const std::optional<PlaylistItem> edited = edit(c.item);
        ASSERT_EQ(dialogs.calls.size(), 1);
        EXPECT_EQ(dialogs.calls.at(0), c.expected);
        // The result replaces the item as returned, its id included.
        ASSERT_TRUE(edited.has_value());
        EXPECT_EQ(edited->id, u"item-1"_s);
        EXPECT_EQ(edited->text, u"edited "_s + c.expected.entry);
    }
}

TEST_F(ItemDispatchTest, ItemsWithoutDialogAreNotEdited)
{
    // Photos, videos, a module raw type with no entry ("pong") and an unknown type: none of them
    // has a dialog.
    const QList<PlaylistItem> items = {
        test::itemOfKind(PlaylistItemType::image),
        test::itemOfKind(PlaylistItemType::video),
        test::moduleWith("pong"),
        test::itemOfKind(PlaylistItemType::unknown),
    };
    for (const PlaylistItem &item : items) {
        EXPECT_FALSE(edit(item).has_value());
    }
    // Not one dialog opened across all four items.
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

// The programme editor's road: the dialog gets a copy of the item at a place of a list, made on a
// worker; the list stays as it was, never detached, and a place out of it opens nothing.
TEST_F(ItemDispatchTest, EditingAnItemOfAListGivesTheDialogACopy)
{
    // The third argument is the module's extra data as JSON, so the test can check the dialog is
    // handed that data intact.
    PlaylistItem board = test::moduleWith("legal_board", "legal", R"({"communeName": "Valbrune"})");
    board.id = u"board"_s;
    // Index 0 is a text item and index 1 the board; the cases below go from -1 to 2, one place
    // past each end of the list.
    const QList<PlaylistItem> items = {test::itemOfKind(PlaylistItemType::text), board};
    struct Case
    {
        const char *name;
        int index;
        std::optional<QString> entry;
    };
    const QList<Case> cases = {
        {"first", 0, u"text"_s},
        {"a board", 1, u"legalBoard"_s},
        {"before the list", -1, std::nullopt},
        {"past the list", 2, std::nullopt},
    };
    std::optional<Json> given;
    // The answer copies the item it is handed and records that item's extra; it runs only when a
    // dialog opens, so the out-of-range cases never reach the dereference of initial.
    dialogs.answer = [&given](const DialogCall &call, const DialogRegistry::Initial &initial) {
        given = initial ? std::optional(initial->extra) : std::nullopt;
        PlaylistItem item = *initial;
        item.text = u"edited "_s + call.entry;
        return item;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.calls.clear();
        // given is reset so a case that opens no dialog cannot see the extra recorded by the case
        // before it.
        given.reset();
        const std::optional<PlaylistItem> edited =
            test::awaitTask(ItemDispatch::editCopyOf(&window, registry, items, c.index));
        // A result exists exactly when a dialog was expected, and then exactly one dialog opened.
        ASSERT_EQ(edited.has_value(), c.entry.has_value());
        ASSERT_EQ(dialogs.calls.size(), c.entry ? 1 : 0);
        if (!c.entry) continue;
        EXPECT_EQ(dialogs.calls.at(0).entry, *c.entry);
        EXPECT_EQ(dialogs.calls.at(0).initialId, items.at(c.index).id);
        // The dialog received the item's own extra data, not an empty one.
        EXPECT_EQ(given, items.at(c.index).extra);
        EXPECT_EQ(edited->text, u"edited "_s + *c.entry);
    }
    // items is const and its first item's text is still empty after every case, so each edit
    // worked on a copy.
    EXPECT_EQ(items.at(0).text, std::nullopt);

    // With every worker busy, the copy waits for one: no dialog opens meanwhile, and the list
    // handed in is held, shared, by the work waiting, so nothing copied it on this thread.
    test::HeldWorkers held;
    // HeldWorkers occupies every worker thread until letGo is called, so work sent to a worker
    // cannot start.
    ASSERT_TRUE(held.allHeld());
    dialogs.calls.clear();
    // The task is kept rather than awaited, so what happens before a worker is free can be
    // checked.
    QCoro::Task<std::optional<PlaylistItem>> waiting =
        ItemDispatch::editCopyOf(&window, registry, items, 1);
    // Queued events run, yet the copy still waits for a worker, so no dialog can have opened.
    test::runQueuedEvents();
    EXPECT_TRUE(dialogs.calls.isEmpty());
    // QList shares its data implicitly; not detached means another reference to the same data is
    // alive, the one the pending work holds, so no deep copy was made on this thread.
    EXPECT_FALSE(items.isDetached());
    held.letGo();
    // Once the workers are free, the copy runs, the dialog opens and the task ends with its
    // answer.
    const std::optional<PlaylistItem> edited = test::awaitTask(std::move(waiting));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->text, u"edited legalBoard"_s);
    // The dialog that opened late still received the board's extra data.
    EXPECT_EQ(given, board.extra);
}

TEST_F(ItemDispatchTest, NoDialogOpensOverAContextGoneWhileTheItemIsCopied)
{
    // A child of the shown window, used as the widget the dialog would open over.
    auto *context = new QWidget(&window);
    context->show();
    QCoro::Task<std::optional<PlaylistItem>> editing =
        ItemDispatch::editCopyOf(context, registry, {test::itemOfKind(PlaylistItemType::text)}, 0);
    // Deleted right after the call, before the copy made on a worker has come back.
    delete context;
    // The edit ends empty rather than opening a dialog over the deleted widget.
    EXPECT_FALSE(test::awaitTask(std::move(editing)).has_value());
    EXPECT_TRUE(dialogs.calls.isEmpty());
}

// --- Media import ---------------------------------------------------------------------------

class MediaImportTest : public ItemDispatchTest
{
  protected:
    // Files named `names` with a few bytes each, in a folder of the test's own.
    QStringList files(const QStringList &names)
    {
        // Each file's content is its own name, so a copy in the media folder can later be matched
        // to the file it came from.
        QStringList paths;
        for (const QString &name : names) {
            const QString path = source.filePath(name);
            QFile file(path);
            // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
            // returning void.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            paths << path;
        }
        return paths;
    }

    // Picks `paths`; answers the seconds dialog, if it opens, by typing `typed` and pressing
    // "Ajouter" (none: closes it otherwise). Records whether it was asked.
    QList<PlaylistItem> import(const QStringList &paths, std::optional<QString> typed = u"5"_s)
    {
        // The scripted chooser returns these paths for the next pick.
        test::fakeFiles(*services).answer(paths);
        // asked is reset on every import so each call reports only its own seconds dialog.
        asked = false;
        // The hook is armed before the import starts, because the seconds dialog opens while the
        // import task is being awaited.
        QPointer<QTimer> answer =
            test::whenDialogNamed(u"batchDurationDialog"_s, [this, typed](OverlayDialog *dialog) {
                asked = true;
                // No text to type means the dialog is closed without confirming.
                if (!typed) return dialog->reject();
                auto *field = dialog->findChild<QLineEdit *>(u"batchDurationField"_s);
                // The field opens holding 5 before anything is typed.
                EXPECT_EQ(field->text(), u"5"_s);
                // The field takes the focus (the window itself need not be active in a test).
                EXPECT_EQ(field->window()->focusWidget(), field);
                field->setText(*typed);
                test::pressButton(dialog, u"Ajouter"_s);
            });
        QList<PlaylistItem> items = test::awaitTask(ItemDispatch::importMedia(&window, *services));
        // The hook's timer is deleted if the dialog never opened, so it cannot answer a dialog of
        // a later import; once the timer is gone the pointer is null and the delete does nothing.
        delete answer.data();
        return items;
    }

    QStringList mediaFolderFiles() const
    {
        // Only files are listed, not folders or the "." and ".." entries.
        return QDir(services->media.folderPath()).entryList(QDir::Files);
    }

    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir source;
    bool asked = false;
};

TEST_F(MediaImportTest, PhotosAndAVideoInPickerOrder)
{
    // Extensions are mixed in case: clip.MP4 must still count as a video.
    const QStringList paths = files({u"a.jpg"_s, u"b.png"_s, u"clip.MP4"_s, u"c.jpeg"_s});
    // " 8 " is typed with spaces around it; the photos still get 8 s.
    const QList<PlaylistItem> items = import(paths, u" 8 "_s);
    EXPECT_TRUE(asked);
    ASSERT_EQ(items.size(), 4);

    const QList<PlaylistItemType> types = {PlaylistItemType::image, PlaylistItemType::image,
                                           PlaylistItemType::video, PlaylistItemType::image};
    // Every photo of this import shares one batch group, read here from the first item, which is a
    // photo.
    const std::optional<QString> group = items.at(0).batchGroupId;
    ASSERT_TRUE(group.has_value());
    EXPECT_TRUE(isFreshUuid(*group));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PlaylistItem &item = items.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(item.type, types.at(i));
        EXPECT_TRUE(isFreshUuid(item.id));
        // The copy is named after the item and holds the picked file.
        ASSERT_TRUE(item.localFilePath.has_value());
        // The copy is named after the item's id plus an extension, so completeBaseName gives the
        // id back.
        EXPECT_EQ(QFileInfo(*item.localFilePath).completeBaseName(), item.id);
        QFile copy(*item.localFilePath);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        // The copy holds the source file's name as bytes, as files() wrote it, so each item holds
        // the copy of its own file, in picker order.
        EXPECT_EQ(copy.readAll(), QFileInfo(paths.at(i)).fileName().toUtf8());
        EXPECT_EQ(item.fit, u"cover"_s);
        EXPECT_TRUE(item.extra.empty());
        // A video gets no duration, no transition, sound on and no batch group; a photo gets the
        // typed seconds, a fade and the shared group.
        if (item.type == PlaylistItemType::video) {
            EXPECT_EQ(item.durationSec, std::nullopt);
            EXPECT_EQ(item.transition, u"none"_s);
            EXPECT_EQ(item.mute, false);
            EXPECT_EQ(item.batchGroupId, std::nullopt);
        } else {
            EXPECT_EQ(item.durationSec, 8);
            EXPECT_EQ(item.transition, u"fade"_s);
            EXPECT_EQ(item.batchGroupId, group);
        }
    }
}

TEST_F(MediaImportTest, OnePhotoIsAskedItsTimeButHasNoGroup)
{
    // A single photo still asks for its seconds; 12 typed gives 12.
    const QList<PlaylistItem> items = import(files({u"seule.webp"_s}), u"12"_s);
    EXPECT_TRUE(asked);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).durationSec, 12);
    // A lone photo gets no batch group.
    EXPECT_EQ(items.at(0).batchGroupId, std::nullopt);
}

TEST_F(MediaImportTest, VideosOnlyAreNotAskedAnything)
{
    // Two videos and no photo: the seconds dialog never opens.
    const QList<PlaylistItem> items = import(files({u"a.mov"_s, u"b.webm"_s}));
    EXPECT_FALSE(asked);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).type, PlaylistItemType::video);
    EXPECT_EQ(items.at(1).batchGroupId, std::nullopt);
}

TEST_F(MediaImportTest, SecondsThatMakeNoSenseGiveFive)
{
    // Zero, empty, blanks, a negative number, a word, a decimal and a closed dialog all fall back
    // to 5 s.
    const QList<std::optional<QString>> answers = {u"0"_s,   u""_s,    u"  "_s,     u"-3"_s,
                                                   u"dix"_s, u"2.5"_s, std::nullopt};
    for (const std::optional<QString> &typed : answers) {
        SCOPED_TRACE(typed.value_or(u"(closed)"_s).toStdString());
        // files() is called again with the same names on each pass; opening WriteOnly truncates,
        // so the same source files are rewritten.
        const QList<PlaylistItem> items = import(files({u"a.jpg"_s, u"b.jpg"_s}), typed);
        EXPECT_TRUE(asked);
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items.at(0).durationSec, 5);
        EXPECT_EQ(items.at(1).durationSec, 5);
    }
}

TEST_F(MediaImportTest, CancelledPickerAddsNothing)
{
    // The next pick returns nothing, as when a user closes the chooser.
    test::fakeFiles(*services).cancelNext();
    EXPECT_TRUE(test::awaitTask(ItemDispatch::importMedia(&window, *services)).isEmpty());
    // The chooser was asked once, to pick several files, with a first filter that accepts mp4.
    const QList<FilePickRequest> &requests = test::fakeFiles(*services).requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).kind, FilePickRequest::Kind::openMany);
    EXPECT_TRUE(requests.at(0).filters.at(0).extensions.contains(u"mp4"_s));
    // Where the pictures are, not the documents that hold the program's own media folder.
    EXPECT_EQ(requests.at(0).startIn, FilePickRequest::StartIn::pictures);
}

TEST_F(MediaImportTest, AFileThatCannotBeReadIsToldAndLeavesNoCopy)
{
    QStringList paths = files({u"a.jpg"_s, u"clip.mp4"_s});
    // disparue.jpg is named but never written, so it cannot be read; d.jpg after it exists.
    paths << source.filePath(u"disparue.jpg"_s) << files({u"d.jpg"_s});

    test::Alert alert;
    // A second hook answers the alert that reports the failure, recording its title, text and
    // buttons before closing it.
    QPointer<QTimer> failure = test::whenDialogNamed(u"alertDialog"_s, [&alert](OverlayDialog *d) {
        alert = test::readAlert(d);
        d->reject();
    });
    // import() also answers the seconds dialog, since the list holds photos.
    const QList<PlaylistItem> items = import(paths);
    // Both the seconds dialog and the alert are closed before the checks run.
    EXPECT_TRUE(test::waitForNoDialog());
    delete failure.data();

    // One unreadable file fails the whole import: there is no item for the readable files either.
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(alert.title, u"Import impossible"_s);
    EXPECT_TRUE(alert.text.contains(u"disparue.jpg"_s)) << alert.text.toStdString();
    EXPECT_EQ(alert.buttons, QStringList{u"Fermer"_s});
    // No copy is left in the media folder, not even of the files that could be read.
    EXPECT_EQ(mediaFolderFiles(), QStringList{});
}

TEST(MediaImportNames, VideosAreKnownByTheirEnding)
{
    // Only the last suffix of the file name counts, in any case: clip.mp4.jpg is a photo, and a
    // folder named films.mp4 does not make the file inside it a video.
    const QList<std::pair<QString, bool>> cases = {
        {u"/a/clip.mp4"_s, true},     {u"/a/CLIP.MOV"_s, true},
        {u"x.m4v"_s, true},           {u"x.webm"_s, true},
        {u"x.avi"_s, true},           {u"x.mkv"_s, true},
        {u"x.3gp"_s, true},           {u"photo.jpg"_s, false},
        {u"clip.mp4.jpg"_s, false},   {u"/films.mp4/photo"_s, false},
        {u"sans_extension"_s, false},
    };
    for (const auto &[path, video] : cases) {
        EXPECT_EQ(MediaImport::looksLikeVideo(path), video) << path.toStdString();
    }
}

} // namespace
} // namespace vp
