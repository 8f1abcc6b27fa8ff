#pragma once

// The whole road of one item, as a user takes it: the programme editor, the add sheet (or the
// edit button of a stored item), the item's own dialog, saving the programme and sending it to a
// fake player on loopback. What comes back is what the player received.
//
//     std::unique_ptr<AppServices> services = test::fakeServices();
//     DialogRegistry dialogs = test::itemDialogs(*services); // or fake some entries first
//     test::fakeFiles(*services).answer(photoPath); // anything the dialog will ask for
//
//     const test::RoundTrip sent = test::addThroughEditor(
//         *services, dialogs, u"Texte"_s,            // the entry's label, or KindId::text
//         [](test::ItemDialogDriver &d) {
//             d.type(u"textField"_s, u"Soldes"_s);
//             d.press(u"saveButton"_s);              // the steps end by closing the dialog
//         });
//     ASSERT_TRUE(sent.sent);
//     EXPECT_EQ(sent.itemJson, Json::parse(R"({"id":...})"));
//     EXPECT_EQ(sent.files, (QList<test::UploadedFile>{
//                               test::UploadedFile::of(u"media_0.jpg"_s, "picture bytes")}));
//
//     // A stored item opened with its tile's edit button:
//     const test::RoundTrip edited = test::editThroughEditor(*services, dialogs, storedItem,
//     steps);
//
// A catalogue entry that adds its item at once, with no dialog, takes empty steps ({}).
//
// The steps get an ItemDialogDriver on the dialog the editor opened: find, type and press as in
// any dialog test, answer pickers with modal_answer.h, but do not call result() (the editor takes
// the dialog's result). A dialog still open after the steps, a cancelled dialog, a refused save
// or send are reported as test failures and give `sent` false.
//
// Item ids are made by the dialogs and the editor (random for a new item): compare the item
// JSON with sameItemJson(), which leaves "id" aside, or copy `item.id` into the expected JSON.
// Both compare keys in order too, as the player reads them: write the expected JSON in the order
// the item's toJson writes it.
// Each call makes its own editor, window and player; the services' store keeps the programme
// ("Essai") that each call saves, under a new id every time.

#include "models/item_kind.h"
#include "models/playlist_item.h"
#include "support/item_dialog_driver.h"
#include "utils/json_fields.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <ostream>

namespace vp {
struct AppServices;
class DialogRegistry;
} // namespace vp

namespace vp::test {

// One file of a send as the player received it.
struct UploadedFile
{
    QString name;
    qint64 bytes = 0;
    QByteArray sha256Hex;

    // The file `name` holding exactly `content`.
    static UploadedFile of(const QString &name, const QByteArray &content);
    bool operator==(const UploadedFile &) const = default;
};

void PrintTo(const UploadedFile &file, std::ostream *out);

struct RoundTrip
{
    // The dialog gave an item, the programme was stored and the player took the send.
    bool sent = false;
    // The item as the editor held it once the dialog closed (paths on this computer).
    PlaylistItem item{};
    // The same item as the store read it back after the save.
    std::optional<PlaylistItem> stored{};
    // The item's JSON in the manifest the player received (file names on the player), and the
    // whole manifest; null when nothing was sent.
    Json itemJson{};
    Json manifest{};
    // The files that went with the manifest, in the order of the upload.
    QList<UploadedFile> files{};
};

struct RoundTripOptions
{
    // A round programme sent to a round player: the add sheet offers the round catalogue.
    bool round = false;
};

using DialogSteps = std::function<void(ItemDialogDriver &)>;

// A new programme, the add sheet's entry with that label (as the sheet shows it) or of that
// kind, `steps` on the dialog it opens, then save and send.
RoundTrip addThroughEditor(AppServices &services, DialogRegistry &dialogs,
                           const QString &entryLabel, const DialogSteps &steps,
                           RoundTripOptions options = {});
RoundTrip addThroughEditor(AppServices &services, DialogRegistry &dialogs, KindId kind,
                           const DialogSteps &steps, RoundTripOptions options = {});

// A programme holding `stored` alone, its edit button, `steps` on the dialog, then save and send.
RoundTrip editThroughEditor(AppServices &services, DialogRegistry &dialogs,
                            const PlaylistItem &stored, const DialogSteps &steps,
                            RoundTripOptions options = {});

// Presses the photo row's choose button (the file chooser answers as the test scripted it) and
// waits until the row says its picture is set, `setText` being the row's words for that.
void pickPhotoInRow(ItemDialogDriver &driver,
                    const QString &setText = QStringLiteral("Photo de fond activée"));

// The two item JSONs are equal once "id" is left aside; a failure shows both.
::testing::AssertionResult sameItemJson(const Json &actual, const Json &expected);

} // namespace vp::test
