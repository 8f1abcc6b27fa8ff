// The free photo dialog against a fake photo service over TLS: the search grid and its
// thumbnails, the pick, the download stored in the media folder, and its failures.
#include "app_services.h"
#include "support/editor_round_trip.h"
#include "support/fake_services.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/lookup_fixture.h"
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/item_dialogs/slides/photo_thumbnail_cell.h"
#include "ui/kit/spinner.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using test::FakeWebHost;
using test::WebReply;

// Encodes a 12×8 image of one colour as PNG bytes in memory. The colour keeps thumbnails and the
// downloaded photo apart as bodies.
QByteArray pngBytes(QColor color)
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class UnsplashItemDialogTest : public ::testing::Test
{
  public:
    // The fake host speaks TLS, and the services are rebuilt for each test.
    UnsplashItemDialogTest() : host(FakeWebHost::Security::tls), services(test::fakeServices())
    {
        // The API keys are set from the fake host's setting, so searches and downloads reach it.
        services->apiKeys = test::lookupKeys(host.hostSetting());
        services->lookups = test::loopbackLookups(std::chrono::milliseconds(1500));
        // The clock is fixed at 1760000000123 ms. That number becomes the stored file name
        // "1760000000123.jpg" and the item id checked below.
        test::fakeClock(*services).set(QDateTime::fromMSecsSinceEpoch(1760000000123));
        registerItemDialogs(dialogs, *services);
        // Four photos: "b" has no description, "d" no thumbnail (left out by the client), and
        // the thumbnail of "c" cannot be fetched.
        Json results = Json::array();
        // The grid keeps the server's order without "d", so cell 0 is "a", cell 1 is "b" and cell
        // 2 is "c".
        for (const char *id : {"a", "b", "c", "d"}) {
            const QString name = QString::fromLatin1(id);
            Json photo = {
                {"id", id},
                {"urls",
                 {{"thumb", name == u"d"_s ? "" : host.url(u"/thumb/"_s + name).toStdString()},
                  {"regular", host.url(u"/photo/"_s + name).toStdString()}}},
                {"links",
                 {{"download_location",
                   host.url(u"/photos/"_s + name + u"/download"_s).toStdString()}}}};
            // Descriptions carry surrounding blanks, and "b" gets none at all.
            if (name != u"b"_s) photo["alt_description"] = "  montagne " + std::string(id) + " ";
            results.push_back(photo);
        }
        // Only "b" has a download notification and a photo reply, so "b" is the one photo that can
        // be added.
        host.setReply("GET", "/search/photos", WebReply::json({{"results", results}}));
        host.setReply("GET", "/thumb/a", WebReply::raw(pngBytes(Qt::red), 200, "image/png"));
        host.setReply("GET", "/thumb/b", WebReply::raw(pngBytes(Qt::blue), 200, "image/png"));
        // A 500 for "c" makes one thumbnail fail while the others load.
        host.setReply("GET", "/thumb/c", WebReply::raw("oops", 500, "text/plain"));
        host.setReply("GET", "/photos/b/download", WebReply::json({{"url", "ok"}}));
        host.setReply("GET", "/photo/b", WebReply::raw(photoBytes, 200, "image/png"));
    }

    // Each call adds a new driver and keeps the earlier ones alive in drivers. A test can
    // therefore open the dialog several times, and driver() always means the latest one.
    void open()
    {
        drivers.emplace_back(std::make_unique<test::ItemDialogDriver>());
        driver().open([this](QWidget *window) {
            return dialogs.open(window, KindId::unsplash, std::nullopt);
        });
    }
    test::ItemDialogDriver &driver() { return *drivers.back(); }

    QPushButton *button(const QString &name) { return driver().find<QPushButton>(name); }

    // The search button is enabled again only when the search has ended, so waiting on it (up to 3
    // s) waits for the answer. An ASSERT here only leaves this helper.
    void searchAndWait(const QString &query)
    {
        driver().type(u"searchField"_s, query);
        driver().press(u"searchButton"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button(u"searchButton"_s)->isEnabled(); }, 3000));
    }

    PhotoThumbnailCell *cell(int index)
    {
        // Cells are named "photoCell" plus their index, and the lookup is null when that cell does
        // not exist.
        return driver().dialog()->findChild<PhotoThumbnailCell *>(u"photoCell%1"_s.arg(index));
    }

    // Searches, picks photo "b" and sets the duration.
    void pickB(const QString &duration = u"12"_s)
    {
        // Cell 1 is photo "b", the only photo whose download replies are set.
        searchAndWait(u"montagne"_s);
        ASSERT_TRUE(cell(1));
        cell(1)->click();
        driver().type(u"durationField"_s, duration);
    }

    QStringList pathsAsked() const
    {
        // Request paths in the order the host received them.
        QStringList paths;
        for (const test::WebRequest &r : host.requests())
            paths << r.path;
        return paths;
    }

    std::optional<QString> error()
    {
        auto *label = driver().find<QLabel>(u"searchError"_s);
        // A hidden error label counts as no error, so a stale text in it is ignored.
        if (!label->isVisibleTo(driver().dialog())) return std::nullopt;
        return label->text();
    }

    QStringList mediaFiles() const
    {
        // File names only, so a test can check that a failed download wrote nothing.
        return QDir(services->media.folderPath()).entryList(QDir::Files);
    }

    // photoBytes is declared before host, so it is initialised before the constructor body uses it
    // in the "/photo/b" reply.
    const QByteArray photoBytes = pngBytes(Qt::green);
    FakeWebHost host;
    std::unique_ptr<AppServices> services;
    DialogRegistry dialogs;
    std::vector<std::unique_ptr<test::ItemDialogDriver>> drivers;
};

TEST_F(UnsplashItemDialogTest, GridThumbnailsAndTheStoredPhoto)
{
    open();
    EXPECT_EQ(driver().find<QLabel>(u"dialogTitle"_s)->text(), u"Photo Unsplash"_s);
    auto *field = driver().find<QLineEdit>(u"searchField"_s);
    EXPECT_EQ(field->placeholderText(), u"Ex. montagne, ballon, café..."_s);
    // The search field is expected to take focus within a second of opening.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->window()->focusWidget() == field; }, 1000));
    EXPECT_EQ(button(u"saveButton"_s)->text(), u"Ajouter"_s);
    // Save stays disabled until a photo is picked.
    EXPECT_FALSE(button(u"saveButton"_s)->isEnabled());
    driver().type(u"searchField"_s, u"   "_s);
    driver().press(u"searchButton"_s);
    // A blank query sends no request at all.
    EXPECT_EQ(host.requestCount(), 0) << "a blank query asks nothing";

    searchAndWait(u" montagne "_s);
    // The query is sent trimmed and asks for 24 results per page.
    EXPECT_EQ(host.lastRequest().queryValue("query"), u"montagne"_s);
    EXPECT_EQ(host.lastRequest().queryValue("per_page"), u"24"_s);
    ASSERT_TRUE(cell(2));
    EXPECT_FALSE(cell(3)) << "a photo without thumbnail is left out";
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0)->hasPicture() && cell(1)->hasPicture(); }));
    // Four requests: the search plus the three thumbnail fetches, including the failing one for
    // "c".
    ASSERT_TRUE(host.waitForRequestCount(4));
    EXPECT_FALSE(cell(2)->hasPicture()) << "a thumbnail that failed stays grey";

    // The same photos again: no thumbnail is fetched twice.
    searchAndWait(u"montagne"_s);
    ASSERT_TRUE(cell(2));
    EXPECT_TRUE(cell(0)->hasPicture());
    // Three thumbnail requests in total after two searches, so the second search reused every
    // thumbnail, including the one that failed.
    EXPECT_EQ(pathsAsked().filter(u"/thumb/"_s).size(), 3);

    cell(1)->click();
    // Picking a photo hides the grid and shows the chosen-photo card.
    EXPECT_FALSE(driver().find<QWidget>(u"photoGrid"_s)->isVisibleTo(driver().dialog()));
    EXPECT_EQ(driver().find<QWidget>(u"chosenCard"_s)->findChild<QLabel *>(u"cardTitle"_s)->text(),
              u"Photo sélectionnée"_s);
    // The duration starts at 5 seconds.
    EXPECT_EQ(driver().find<QLineEdit>(u"durationField"_s)->text(), u"5"_s);
    driver().type(u"durationField"_s, u"12"_s);
    // The request count before Save lets the test slice out just the requests that Save made.
    const int before = host.requestCount();
    driver().press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = driver().result();
    ASSERT_TRUE(item);
    // The download notification is sent before the photo itself.
    EXPECT_EQ(pathsAsked().mid(before), (QStringList{u"/photos/b/download"_s, u"/photo/b"_s}))
        << "the notification goes first";
    const test::WebRequest notice = host.requests().at(before);
    // Only the notification carries the "Client-ID" authorization header with the access key. The
    // photo request carries none.
    EXPECT_EQ(notice.header("authorization"),
              "Client-ID " + services->apiKeys.unsplashAccessKey.toUtf8());
    EXPECT_FALSE(host.requests().at(before + 1).hasHeader("authorization"));

    // The stored file takes its name from the clock and a ".jpg" ending, while its bytes are
    // exactly the PNG served.
    const QString path = services->media.folderPath() + u"/1760000000123.jpg"_s;
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), photoBytes);
    // The item takes its id from the same clock value, is of type image with fit cover and a fade
    // transition, and has a null fileName.
    EXPECT_EQ(
        item->toJson(services->apiKeys).dump(),
        Json::parse(
            R"({"id":"1760000000123","type":"image","source":"unsplash","fileName":null,"durationSec":12,"fit":"cover","transition":"fade"})")
            .dump());
    EXPECT_EQ(item->localFilePath, path);
    EXPECT_EQ(item->extra.dump(), R"({"source":"unsplash"})");
}

TEST_F(UnsplashItemDialogTest, DurationsThenChangerAndAnEmptyAnswer)
{
    struct Case
    {
        QString typed;
        int seconds;
    };
    for (const Case &c :
         {Case{u"0"_s, 5}, Case{u"-3"_s, 5}, Case{u"abc"_s, 5}, Case{u"12"_s, 12}}) {
        SCOPED_TRACE(c.typed.toStdString());
        open();
        pickB(c.typed);
        driver().press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = driver().result();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->durationSec, c.seconds);
    }

    open();
    pickB();
    // Changer returns to the search with the query kept but the grid empty, and Save is disabled
    // again.
    driver().press(u"changeButton"_s);
    EXPECT_EQ(driver().find<QLineEdit>(u"searchField"_s)->text(), u"montagne"_s);
    EXPECT_FALSE(cell(0) && cell(0)->isVisibleTo(driver().dialog())) << "the grid stays empty";
    EXPECT_FALSE(button(u"saveButton"_s)->isEnabled());

    // An empty result list shows the "no photo found" message in the search error label.
    host.setReply("GET", "/search/photos", WebReply::json({{"results", Json::array()}}));
    searchAndWait(u"xyzzy"_s);
    EXPECT_EQ(error(), u"Aucune photo trouvée pour cette recherche."_s);
    // Escape closes the dialog without an item.
    driver().pressEscape();
    EXPECT_FALSE(driver().result());
}

TEST_F(UnsplashItemDialogTest, AFailedDownloadKeepsTheSelectionAndTheDuration)
{
    struct Case
    {
        const char *name;
        WebReply reply;
        QString message;
    };
    const Case cases[] = {
        {"empty body", WebReply::raw({}, 200, "image/jpeg"),
         u"Téléchargement impossible : réponse vide."_s},
        {"not a picture", WebReply::raw("<html>hello</html>", 200, "text/html"),
         u"Téléchargement de la photo impossible : le fichier reçu n'est pas une image."_s},
        {"500", WebReply::raw("oops", 500, "text/plain"),
         u"Téléchargement de la photo impossible : "_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The failing reply is set before opening, so the whole pick and save run against it.
        host.setReply("GET", "/photo/b", c.reply);
        open();
        pickB(u"9"_s);
        driver().press(u"saveButton"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return error().has_value(); }, 3000));
        EXPECT_TRUE(error()->startsWith(c.message)) << error()->toStdString();
        // After a failure the dialog stays open with the card, the duration and both buttons
        // usable, and no file is left in the media folder.
        EXPECT_FALSE(driver().isDone());
        EXPECT_TRUE(driver().find<QWidget>(u"chosenCard"_s)->isVisibleTo(driver().dialog()));
        EXPECT_EQ(driver().find<QLineEdit>(u"durationField"_s)->text(), u"9"_s);
        EXPECT_TRUE(button(u"saveButton"_s)->isEnabled());
        EXPECT_TRUE(button(u"changeButton"_s)->isEnabled());
        EXPECT_TRUE(mediaFiles().isEmpty());
        driver().pressEscape();
        EXPECT_FALSE(driver().result());
    }
}

TEST_F(UnsplashItemDialogTest, EscapeDuringASlowDownloadLetsItFinishWithoutTheDialog)
{
    WebReply slow = WebReply::raw(photoBytes, 200, "image/png");
    // A 300 ms delay keeps the download running while the test checks the dialog's busy state.
    slow.delayMs = 300;
    host.setReply("GET", "/photo/b", slow);
    open();
    pickB();
    driver().press(u"saveButton"_s);
    // During the download every button and the duration field are disabled, and Save shows a
    // spinner instead of its text.
    EXPECT_FALSE(button(u"cancelButton"_s)->isEnabled());
    EXPECT_FALSE(button(u"changeButton"_s)->isEnabled());
    EXPECT_FALSE(button(u"saveButton"_s)->isEnabled());
    EXPECT_TRUE(button(u"saveButton"_s)->text().isEmpty());
    EXPECT_TRUE(driver().find<Spinner>(u"saveSpinner"_s)->isVisibleTo(driver().dialog()));
    EXPECT_FALSE(driver().find<QLineEdit>(u"durationField"_s)->isEnabled());
    button(u"changeButton"_s)->click();
    // The card is still there after clicking Changer, so the click had no effect.
    EXPECT_TRUE(driver().find<QWidget>(u"chosenCard"_s)) << "Changer does nothing meanwhile";

    // Escape closes the dialog without an item, yet the download goes on and its file is written.
    driver().pressEscape();
    EXPECT_FALSE(driver().result());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return mediaFiles() == QStringList{u"1760000000123.jpg"_s}; }, 3000))
        << "the download finishes and its file stays";
    // The download's last step resumes once the file is in place; let it end before the test.
    EXPECT_TRUE(host.waitUntilIdle());
}

TEST_F(UnsplashItemDialogTest, AddingClearsAnEarlierSearchFailure)
{
    WebReply slow = WebReply::raw(photoBytes, 200, "image/png");
    slow.delayMs = 300;
    host.setReply("GET", "/photo/b", slow);
    open();
    searchAndWait(u"montagne"_s);
    // The second search fails, but the hits of the first one stay in the grid.
    host.setReply("GET", "/search/photos", WebReply::raw("oops", 500, "text/plain"));
    searchAndWait(u"forêt"_s);
    ASSERT_TRUE(error().has_value());
    ASSERT_TRUE(cell(1)) << "the hits of the first search stay";
    cell(1)->click();
    driver().press(u"saveButton"_s);
    // Pressing Save hides the earlier search message at once, while the slow download is still
    // running.
    EXPECT_EQ(error(), std::nullopt) << "no search message under the download";
    const std::optional<PlaylistItem> item = driver().result();
    EXPECT_TRUE(item);
}

TEST_F(UnsplashItemDialogTest, TheEditorSendsTheFreePhotoWithItsFile)
{
    // The dialog is run from within the editor, and the result records whether anything was sent
    // and which files went with it.
    const test::RoundTrip sent =
        test::addThroughEditor(*services, dialogs, KindId::unsplash, [](test::ItemDialogDriver &d) {
            d.type(u"searchField"_s, u"montagne"_s);
            d.press(u"searchButton"_s);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return d.dialog()->findChild<PhotoThumbnailCell *>(u"photoCell1"_s); },
                3000));
            // Cell 1 is photo "b", the only photo with download replies.
            d.press(u"photoCell1"_s);
            d.type(u"durationField"_s, u"7"_s);
            d.press(u"saveButton"_s);
            // The editor takes the item once the download is stored.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return !d.dialog() || !d.dialog()->isOpen(); }, 3000));
        });
    ASSERT_TRUE(sent.sent);
    // Exactly one file is uploaded, and it holds the photo's bytes.
    ASSERT_EQ(sent.files.size(), 1);
    const QString fileName = sent.files.front().name;
    EXPECT_EQ(sent.files.front(), test::UploadedFile::of(fileName, photoBytes));
    // The sent item names the uploaded file as its fileName.
    EXPECT_TRUE(test::sameItemJson(
        sent.itemJson,
        Json::parse(R"({"type":"image","source":"unsplash","fileName":")" + fileName.toStdString() +
                    R"(","durationSec":7,"fit":"cover","transition":"fade"})")));
}

} // namespace
} // namespace vp
