/*
 * Drives the real playlist editor in a shown window against a fake player on loopback. A case
 * either adds an item through the add sheet or edits a stored one, runs the caller's dialog steps,
 * saves, reads the programme back from the store, then sends it. What the player received
 * (manifest, item JSON, file parts) is collected into a RoundTrip. EditorBench owns the window,
 * the player and the editor for one call, and the steps must close the item dialog before the save
 * can begin.
 */
#include "support/editor_round_trip.h"

#include "app_services.h"
#include "models/add_item_catalogue.h"
#include "models/saved_playlist.h"
#include "services/storage/local_store.h"
#include "support/await_task.h"
#include "support/fake_player.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/sent_manifests.h"
#include "support/stored_programmes.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/editor/playlist_item_tile.h"
#include "ui/kit/screen_stack.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTest>
#include <QUuid>

namespace vp::test {

namespace {

// Upper bound, in milliseconds, for every qWaitFor in this file.
constexpr int kWaitMs = 10000;

// The add sheet's line for one kind, with the label the sheet shows for it.
struct CatalogueLine
{
    KindId kind;
    QString label;
};

// Gives the first entry, in catalogue order across categories, that `wanted` accepts; `round`
// picks the round-screen catalogue. When nothing matches it gives nullopt, which addLine reports
// as a failure.
std::optional<CatalogueLine> lineOf(bool round,
                                    const std::function<bool(const AddItemEntry &)> &wanted)
{
    for (const AddItemCategory &category : AddItemCatalogue::of(round)) {
        for (const AddItemEntry &entry : category.entries) {
            if (wanted(entry)) return CatalogueLine{entry.kind, entry.label};
        }
    }
    return std::nullopt;
}

// A window with the editor of one programme, meant for a player on loopback.
class EditorBench
{
  public:
    EditorBench(AppServices &services, DialogRegistry &dialogs, QList<PlaylistItem> items,
                bool round)
        : m_services(services)
    {
        m_window.resize(900, 800);
        m_stack = new ScreenStack;
        m_window.setCentralWidget(m_stack);
        m_stack->push(new QWidget);
        m_window.show();

        // The device points at the fake player's host and port, so a send from the editor reaches
        // m_player.
        Device device;
        device.id = QStringLiteral("round-trip-player");
        device.name = QStringLiteral("Accueil");
        device.ip = m_player.host();
        device.port = m_player.port();
        if (round) device.screenType = ScreenType::round;

        SavedPlaylist programme;
        // A fresh id lets saveAndSend find this programme among any others the store already
        // holds.
        programme.localId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        programme.name = QStringLiteral("Essai");
        programme.items = std::move(items);
        programme.roundScreen = round;
        m_localId = programme.localId;
        m_editor = new PlaylistEditorScreen(services, dialogs, programme, device);
        m_stack->push(m_editor);
    }

    // Waits for open dialogs to close, deletes the editor if it still exists, then flushes
    // deferred deletions so that nothing the bench created is left pending.
    ~EditorBench()
    {
        (void)waitForNoDialog();
        delete m_editor.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PlaylistEditorScreen *editor() const { return m_editor; }

    // Looks up the button by object name among all descendants of `parent`. A null parent or a
    // missing button records a failure and clicks nothing.
    bool press(QWidget *parent, const QString &name)
    {
        auto *button = parent ? parent->findChild<QAbstractButton *>(name) : nullptr;
        if (!button) {
            ADD_FAILURE() << "no button " << name.toStdString();
            return false;
        }
        button->click();
        return true;
    }

    // Runs `steps` on the item dialog the editor opened, then waits for it to close.
    bool drive(const DialogSteps &steps)
    {
        // The driver takes the dialog in front. If there is none, this returns false without
        // reporting a failure itself.
        ItemDialogDriver driver;
        driver.adopt();
        if (!driver.dialog()) return false;
        QPointer<ItemDialog> dialog = driver.dialog();
        steps(driver);
        if (!QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, kWaitMs)) {
            ADD_FAILURE() << "the item dialog is still open after the steps: end them with a "
                             "press on saveButton or cancelButton";
            // The dialog is rejected so that it does not stay open for the bench's destructor or
            // the next case.
            dialog->reject();
            return false;
        }
        return waitForNoDialog();
    }

    // Saves, sends, and fills what the player and the store got for the item at `index`.
    RoundTrip saveAndSend(int index)
    {
        // Starts empty: each early return leaves sent false and whatever was not reached unset.
        RoundTrip trip;
        // The item is taken as the editor holds it before saving, for comparison with what was
        // stored and sent.
        trip.item = m_editor->items().at(index);
        if (!press(m_editor, QStringLiteral("saveButton"))) return trip;
        if (!QTest::qWaitFor([this] { return !m_editor->isSaving(); }, kWaitMs) ||
            !waitForNoDialog()) {
            ADD_FAILURE() << "the programme was not saved";
            return trip;
        }
        // Reads every stored programme and keeps the item at `index` of the one with this bench's
        // id. An index past its items leaves stored empty.
        for (const SavedPlaylist &programme : awaitTask(storedProgrammes(m_services.store))) {
            if (programme.localId == m_localId && index < programme.items.size()) {
                trip.stored = programme.items.at(index);
            }
        }
        if (!trip.stored) {
            ADD_FAILURE() << "the store does not hold the saved programme";
            return trip;
        }

        if (!press(m_editor, QStringLiteral("sendButton"))) return trip;
        // A programme sent closes the editor; a failure is told in an alert that stays until it
        // is answered.
        const auto alertInFront = [] {
            return OverlayDialog::topmost() &&
                   OverlayDialog::topmost()->objectName() == QLatin1String("alertDialog");
        };
        const auto editorClosed = [this] { return !m_editor || !m_editor->isVisible(); };
        // Either outcome ends the wait: the editor hidden or gone, or the alert in front.
        if (!QTest::qWaitFor([&] { return editorClosed() || alertInFront(); }, kWaitMs)) {
            const Alert alert = readAlert(OverlayDialog::topmost());
            ADD_FAILURE() << "the send did not end; in front: "
                          << (OverlayDialog::topmost()
                                  ? OverlayDialog::topmost()->objectName().toStdString()
                                  : std::string("nothing"))
                          << " " << alert.title.toStdString() << " " << alert.text.toStdString();
            return trip;
        }
        // A failed send leaves its alert open.
        if (OverlayDialog *front = OverlayDialog::topmost()) {
            const Alert alert = readAlert(front);
            ADD_FAILURE() << "the send failed: " << alert.title.toStdString() << " "
                          << alert.text.toStdString();
            front->reject();
            return trip;
        }
        const QList<FakeRequest> uploads = playlistUploads(m_player);
        // Exactly one upload is expected, and its multipart body must be complete.
        if (uploads.size() != 1 || !uploads.first().multipartClosed) {
            ADD_FAILURE() << "the player got " << uploads.size() << " complete uploads, not one";
            return trip;
        }
        trip.manifest = manifestOf(uploads.first());
        // A manifest without items gives an empty array, so the check below fails even for index 0
        // (0 >= 0).
        const Json items = trip.manifest.value("items", Json::array());
        if (index >= static_cast<int>(items.size())) {
            ADD_FAILURE() << "the manifest has no item " << index << ": " << trip.manifest.dump();
            return trip;
        }
        trip.itemJson = items.at(static_cast<size_t>(index));
        // Every part other than the manifest is recorded with its file name, length and SHA-256,
        // in upload order.
        for (const FakePart &part : uploads.first().parts) {
            if (part.name == QLatin1String("manifest")) continue;
            trip.files.append({part.fileName, part.length, part.sha256Hex});
        }
        // sent becomes true only when every step above has passed.
        trip.sent = true;
        return trip;
    }

  private:
    AppServices &m_services;
    FakePlayer m_player;
    QMainWindow m_window;
    ScreenStack *m_stack = nullptr;
    QPointer<PlaylistEditorScreen> m_editor;
    QString m_localId;
};

// Opens the add sheet with addItemButton. The queued answer types the entry's label into the
// search field and clicks the entry named after the kind. The answer timer being gone is taken to
// mean the sheet was answered.
RoundTrip addLine(AppServices &services, DialogRegistry &dialogs,
                  const std::optional<CatalogueLine> &line, const DialogSteps &steps,
                  const RoundTripOptions &options)
{
    if (!line) {
        ADD_FAILURE() << "the add sheet has no such entry";
        return {};
    }
    // The programme starts empty, so the added item is at index 0 and exactly one item is
    // expected.
    EditorBench bench(services, dialogs, {}, options.round);
    const QString entryName =
        QStringLiteral("addItemEntry_") + QString::fromLatin1(ItemKind::of(line->kind).name);
    const QString label = line->label;
    QPointer<QTimer> answer =
        whenDialogNamed(QStringLiteral("addItemSheet"), [label, entryName](OverlayDialog *sheet) {
            if (auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("addItemSearch"))) {
                search->setText(label);
            }
            QWidget *entry = sheet->findChild<QWidget *>(entryName);
            if (!entry) {
                ADD_FAILURE() << "the add sheet does not show " << entryName.toStdString();
                sheet->reject();
                return;
            }
            QTest::mouseClick(entry, Qt::LeftButton);
        });
    if (!bench.press(bench.editor(), QStringLiteral("addItemButton"))) return {};
    if (!QTest::qWaitFor([&] { return answer.isNull(); }, kWaitMs)) {
        // A pending answer is deleted so that it cannot fire during a later case.
        delete answer.data();
        ADD_FAILURE() << "the add sheet did not open";
        return {};
    }
    // Without steps the kind adds its item at once, with no dialog (a horoscope).
    if (!steps) {
        (void)QTest::qWaitFor([&] { return !bench.editor()->items().isEmpty(); }, kWaitMs);
    } else if (!bench.drive(steps)) {
        return {};
    }
    // Anything other than one item, none or several, fails before saving.
    if (bench.editor()->items().size() != 1) {
        ADD_FAILURE() << "the dialog added " << bench.editor()->items().size() << " items";
        return {};
    }
    return bench.saveAndSend(0);
}

} // namespace

// Size and lowercase hex SHA-256 of the content, in the same form as the parts recorded from the
// player.
UploadedFile UploadedFile::of(const QString &name, const QByteArray &content)
{
    return {name, content.size(),
            QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()};
}

// gtest uses this to print an UploadedFile in a failure; only the first 12 hex digits of the hash
// are shown.
void PrintTo(const UploadedFile &file, std::ostream *out)
{
    *out << file.name.toStdString() << " (" << file.bytes << " bytes, sha256 "
         << file.sha256Hex.left(12).toStdString() << "…)";
}

// Finds the entry by the label the add sheet shows; the first match in catalogue order wins.
RoundTrip addThroughEditor(AppServices &services, DialogRegistry &dialogs,
                           const QString &entryLabel, const DialogSteps &steps,
                           RoundTripOptions options)
{
    return addLine(
        services, dialogs,
        lineOf(options.round, [&](const AddItemEntry &entry) { return entry.label == entryLabel; }),
        steps, options);
}

// Finds the entry by kind; the first match in catalogue order wins.
RoundTrip addThroughEditor(AppServices &services, DialogRegistry &dialogs, KindId kind,
                           const DialogSteps &steps, RoundTripOptions options)
{
    return addLine(
        services, dialogs,
        lineOf(options.round, [&](const AddItemEntry &entry) { return entry.kind == kind; }), steps,
        options);
}

// Opens the editor on a programme holding only `stored`, and finds its tile by item id; if several
// tiles carry the id, the last one is used. It then presses the tile's edit button, runs the
// steps, saves and sends item 0.
RoundTrip editThroughEditor(AppServices &services, DialogRegistry &dialogs,
                            const PlaylistItem &stored, const DialogSteps &steps,
                            RoundTripOptions options)
{
    EditorBench bench(services, dialogs, {stored}, options.round);
    PlaylistItemTile *tile = nullptr;
    for (PlaylistItemTile *candidate : bench.editor()->findChildren<PlaylistItemTile *>()) {
        if (candidate->itemId() == stored.id) tile = candidate;
    }
    if (!tile) {
        ADD_FAILURE() << "the editor shows no tile for " << stored.id.toStdString();
        return {};
    }
    if (!bench.press(tile, QStringLiteral("editButton")) || !bench.drive(steps)) return {};
    return bench.saveAndSend(0);
}

// Presses the photo button, then waits until the status label reads setText. If there is no such
// label, it returns without waiting.
void pickPhotoInRow(ItemDialogDriver &driver, const QString &setText)
{
    driver.press(QStringLiteral("choosePhotoButton"));
    auto *status = driver.find<QLabel>(QStringLiteral("photoStatus"));
    if (!status) return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == setText; }, kWaitMs))
        << "the photo row still says " << status->text().toStdString();
}

::testing::AssertionResult sameItemJson(const Json &actual, const Json &expected)
{
    // The id key is removed from both sides when they are objects, so items that differ only in id
    // compare equal. Other JSON values are compared whole.
    Json left = actual;
    Json right = expected;
    if (left.is_object()) left.erase("id");
    if (right.is_object()) right.erase("id");
    if (left == right) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\n  actual:   " << left.dump() << "\n  expected: " << right.dump();
}

} // namespace vp::test
