// The birthday board as a user drives it: the person editor, photos, the saved settings in both
// forms, the import dialog with files, pasted lines and links, the merge question, the export.
#include "app_services.h"
#include "models/modules/birthday_import.h"
#include "models/modules/info_item.h"
#include "models/modules/round_item.h"
#include "platform/file_picker.h"
#include "services/storage/birthday_list_reader.h"
#include "support/editor_round_trip.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/fake_web_host.h"
#include "support/fixed_clock.h"
#include "support/item_dialog_driver.h"
#include "support/lookup_fixture.h"
#include "support/qstring_printers.h"
#include "support/stored_workbook.h"
#include "support/temp_documents_folder.h"
#include "ui/item_dialogs/info/birthday_import_dialog.h"
#include "ui/item_dialogs/info/person_dialog.h"
#include "ui/item_dialogs/item_dialogs.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/snack_bar.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

namespace vp {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::ItemDialogDriver;

// A byte-order mark, a semicolon header and one person with CRLF line ends. The "csv" and "link
// with BOM" cases read it as "Léa Martin".
const QByteArray kCsv = "\xEF\xBB\xBFPr\xC3\xA9nom;Nom;Date;Service\r\nL\xC3\xA9"
                        "a;Martin;07/11/1995;Compta\r\n";

// Lets the code that awaited a dialog that just closed take its next step: it resumes from the
// event loop.
void settle()
{
    // Three rounds of posted events then processing give a resumed coroutine more than one pass to
    // reach its next step.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Waits up to 3000 ms for the named overlay to be on top. On timeout it records a failure and
// returns null, so callers can assert on the result.
OverlayDialog *waitForTop(const QString &name)
{
    (void)QTest::qWaitFor(
        [&] { return OverlayDialog::topmost() && OverlayDialog::topmost()->objectName() == name; },
        3000);
    OverlayDialog *top = OverlayDialog::topmost();
    EXPECT_TRUE(top && top->objectName() == name) << "no " << name.toStdString();
    return top && top->objectName() == name ? top : nullptr;
}

// A null dialog is tolerated and reported as a missing control rather than crashing.
template <typename T = QWidget> T *child(QWidget *dialog, const QString &name)
{
    T *found = dialog ? dialog->findChild<T *>(name) : nullptr;
    EXPECT_TRUE(found) << "no control " << name.toStdString();
    return found;
}

// The combos are indexed from 0, so day 1 is index 0 and month 11 (November) is index 10. An empty
// year clears the field.
void fillPerson(QWidget *editor, const QString &name, int day, int month, const QString &year = {})
{
    child<QLineEdit>(editor, u"nameField"_s)->setText(name);
    child<QComboBox>(editor, u"dayField"_s)->setCurrentIndex(day - 1);
    child<QComboBox>(editor, u"monthField"_s)->setCurrentIndex(month - 1);
    child<QLineEdit>(editor, u"yearField"_s)->setText(year);
}

// Returns the text of the last SnackBar found under the window, or an empty string when none has
// been shown.
QString lastSnack(QWidget *window)
{
    const QList<SnackBar *> bars = window->findChildren<SnackBar *>();
    return bars.isEmpty() ? QString() : bars.last()->text();
}

// Comparing the dumped text checks key order and exact values, not only equality of content.
QString settingsOf(const PlaylistItem &item)
{
    return QString::fromStdString(InfoItem::moduleConfig(item).dump());
}

// Returns "none" when the item's extra has no "_legalFiles" key at all, which is different from an
// empty object.
QString legalFilesOf(const PlaylistItem &item)
{
    const Json *files = json::find(item.extra, "_legalFiles");
    return files ? QString::fromStdString(files->dump()) : u"none"_s;
}

class BirthdaysDialogTest : public ::testing::Test
{
  protected:
    // The registry is filled from the fake services, so every dialog opened below uses the fake
    // picker, clock and media folder.
    BirthdaysDialogTest() { registerItemDialogs(dialogs, *services); }

    // `initial` empty means adding a new board. `round` picks the round kind instead of the flat
    // one.
    void open(ItemDialogDriver &driver, std::optional<PlaylistItem> initial, bool round = false)
    {
        driver.open([this, initial, round](QWidget *window) {
            return dialogs.open(window, round ? KindId::roundBirthdays : KindId::birthdays,
                                initial);
        });
    }

    // Opens the editor with `button` (a row or "Ajouter une personne"), lets `fill` set it and
    // presses OK.
    void editPerson(ItemDialogDriver &board, QAbstractButton *button,
                    const std::function<void(QWidget *)> &fill)
    {
        ASSERT_TRUE(button);
        button->click();
        QWidget *editor = waitForTop(u"personDialog"_s);
        ASSERT_TRUE(editor);
        fill(editor);
        child<QPushButton>(editor, u"saveButton"_s)->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::topmost() == board.dialog(); }));
        settle();
    }

    void addPerson(ItemDialogDriver &board, const QString &name, int day, int month,
                   const QString &year = {})
    {
        editPerson(board, board.find<QPushButton>(u"addPersonButton"_s),
                   [&](QWidget *editor) { fillPerson(editor, name, day, month, year); });
    }

    // Only labels visible in the dialog are counted, in widget order, so hidden rows never appear
    // in the list.
    QStringList rowNames(const ItemDialogDriver &board) const
    {
        QStringList names;
        for (QLabel *label : board.dialog()->findChildren<QLabel *>(u"personName"_s)) {
            if (label->isVisibleTo(board.dialog())) names.append(label->text());
        }
        return names;
    }

    // A dark cyan PNG, 40 × 30 by default. The shrink case asks for a larger size.
    QString picture(const QString &relative, QSize size = QSize(40, 30))
    {
        const QString path = files.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString stamp() const
    {
        return QString::number(test::fakeClock(*services).now().toMSecsSinceEpoch());
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    DialogRegistry dialogs;
    QTemporaryDir files;
};

// The existing comment's date makes 2025 the current year, which the year cases below depend on.
TEST_F(BirthdaysDialogTest, PersonEditorAcceptsOnlyRealDatesAndPlausibleYears)
{
    ItemDialogDriver board;
    open(board, std::nullopt);
    board.press(u"addPersonButton"_s);
    QWidget *editor = waitForTop(u"personDialog"_s);
    ASSERT_TRUE(editor);
    EXPECT_EQ(child<QLabel>(editor, u"dialogTitle"_s)->text(), u"Ajouter une personne"_s);
    // Today, from the program's clock (12 March 2025), and "1er" for the first day.
    EXPECT_EQ(child<QComboBox>(editor, u"dayField"_s)->currentText(), u"12"_s);
    EXPECT_EQ(child<QComboBox>(editor, u"monthField"_s)->currentText(), u"mars"_s);
    EXPECT_EQ(child<QComboBox>(editor, u"dayField"_s)->itemText(0), u"1er"_s);

    struct Case
    {
        QString name;
        int day;
        int month;
        QString year;
        bool ok;
        bool dayError;
    };
    // 29/2 is accepted with no year. 31/4 disables OK and shows the day error. A blank name
    // disables OK without the day error. Years run from 1901 to the clock's 2025: 1900, 2026 and
    // "19a5" are refused.
    const Case cases[] = {
        {u"Léa"_s, 29, 2, {}, true, false},        {u"Léa"_s, 31, 4, {}, false, true},
        {u"  "_s, 1, 1, {}, false, false},         {u"Léa"_s, 1, 1, u"1900"_s, false, false},
        {u"Léa"_s, 1, 1, u"1901"_s, true, false},  {u"Léa"_s, 1, 1, u"2025"_s, true, false},
        {u"Léa"_s, 1, 1, u"2026"_s, false, false}, {u"Léa"_s, 1, 1, u"19a5"_s, false, false},
    };
    auto *ok = child<QPushButton>(editor, u"saveButton"_s);
    EXPECT_EQ(ok->text(), u"OK"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3 %4")
                         .arg(c.name)
                         .arg(c.day)
                         .arg(c.month)
                         .arg(c.year)
                         .toStdString());
        // Every case rewrites all four fields in the same editor, so each one is judged only on
        // its own values.
        fillPerson(editor, c.name, c.day, c.month, c.year);
        EXPECT_EQ(ok->isEnabled(), c.ok);
        EXPECT_EQ(child<QLabel>(editor, u"dayError"_s)->isVisibleTo(editor), c.dayError);
    }
    // The year field takes at most four characters.
    EXPECT_EQ(child<QLineEdit>(editor, u"yearField"_s)->maxLength(), 4);
    child<QPushButton>(editor, u"cancelButton"_s)->click();
    board.press(u"cancelButton"_s);
    EXPECT_EQ(board.result(), std::nullopt);
}

TEST_F(BirthdaysDialogTest, PhotoNamesKeepOnlySafeExtensionsAndLargePicturesAreShrunk)
{
    // Only the extension is kept from the path. A lowercase "jpeg" survives, while no extension,
    // "heics" or one with a space gives ".jpg".
    EXPECT_EQ(PersonDialog::photoNameFor(u"/m/person_1.jpeg"_s), u"person_1.jpeg"_s);
    EXPECT_EQ(PersonDialog::photoNameFor(u"/m/person_1"_s), u"person_1.jpg"_s);
    EXPECT_EQ(PersonDialog::photoNameFor(u"/m/person_1.heics"_s), u"person_1.jpg"_s);
    EXPECT_EQ(PersonDialog::photoNameFor(u"/m/person_1.a b"_s), u"person_1.jpg"_s);

    struct Case
    {
        QString picked;
        QString photo;
        QSize copiedSize;
    };
    // "IMG.JPEG" keeps ".jpeg" in lower case. The shrunk 1600 × 1200 PNG comes out at 800 × 600
    // and named ".jpg", which is half of each side with the aspect kept.
    const Case cases[] = {
        {picture(u"IMG.JPEG"_s), u"person_%1.jpeg"_s, QSize(40, 30)},
        {picture(u"photo"_s), u"person_%1.jpg"_s, QSize(40, 30)},
        {picture(u"x.y/photo"_s), u"person_%1.jpg"_s, QSize(40, 30)},
        {picture(u"grande.png"_s, QSize(1600, 1200)), u"person_%1.jpg"_s, QSize(800, 600)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        // The answer is queued before the editor opens, because the photo button asks the picker
        // as soon as it is clicked.
        test::fakeFiles(*services).answer(c.picked);
        // One second per case gives each photo its own "person_<stamp>" name.
        test::fakeClock(*services).advanceMSecs(1000);
        ItemDialogDriver board;
        open(board, std::nullopt);
        editPerson(board, board.find<QPushButton>(u"addPersonButton"_s), [](QWidget *editor) {
            fillPerson(editor, u"Léa"_s, 7, 11);
            child<QPushButton>(editor, u"choosePhotoButton"_s)->click();
            EXPECT_TRUE(QTest::qWaitFor([editor] {
                auto *remove = editor->findChild<QPushButton *>(u"removePhotoButton"_s);
                return remove && remove->isVisibleTo(editor);
            }));
        });
        board.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = board.result();
        ASSERT_TRUE(item);
        const Json settings = InfoItem::moduleConfig(*item);
        const QString photo = c.photo.arg(stamp());
        EXPECT_EQ(QString::fromStdString(settings["people"][0]["photo"].get<std::string>()), photo);
        // "_legalFiles" maps the photo's player name to the path of its copy, which must lie in
        // the media folder.
        const QString copied = QString::fromStdString(
            item->extra["_legalFiles"][photo.toStdString()].get<std::string>());
        EXPECT_TRUE(copied.startsWith(services->media.folderPath())) << copied.toStdString();
        // QImageReader reads only the header, which is enough to check the copy's pixel size.
        EXPECT_EQ(QImageReader(copied).size(), c.copiedSize);
    }
}

TEST_F(BirthdaysDialogTest, SavesAllSixKeysAndThePhotosInBothForms)
{
    const QString photo = picture(u"lea.png"_s);
    for (const bool round : {false, true}) {
        SCOPED_TRACE(round ? "round" : "flat");
        test::fakeFiles(*services).answer(photo);
        ItemDialogDriver board;
        open(board, std::nullopt, round);
        EXPECT_EQ(child<QLabel>(board.dialog(), u"dialogTitle"_s)->text(),
                  round ? u"Ajouter : Anniversaires (rond)"_s : u"Ajouter : Anniversaires"_s);
        // An empty board cannot be saved, and export offers the model file instead of the list.
        EXPECT_FALSE(board.find<QPushButton>(u"saveButton"_s)->isEnabled());
        EXPECT_EQ(board.find<QPushButton>(u"exportButton"_s)->text(), u"Fichier modèle"_s);
        EXPECT_TRUE(board.find<QLabel>(u"noPeople"_s)->isVisibleTo(board.dialog()));

        editPerson(board, board.find<QPushButton>(u"addPersonButton"_s), [](QWidget *editor) {
            // The spaces around " Léa " are dropped in the saved settings.
            fillPerson(editor, u" Léa "_s, 7, 11, u"1995"_s);
            child<QLineEdit>(editor, u"lastField"_s)->setText(u"Martin"_s);
            child<QLineEdit>(editor, u"teamField"_s)->setText(u"Compta"_s);
            child<QPushButton>(editor, u"choosePhotoButton"_s)->click();
            EXPECT_TRUE(QTest::qWaitFor([editor] {
                return editor->findChild<QPushButton *>(u"removePhotoButton"_s)
                    ->isVisibleTo(editor);
            }));
        });
        addPerson(board, u"Émile"_s, 2, 3);
        addPerson(board, u"bruno"_s, 2, 3);
        // Rows are ordered by date, then name: bruno before Émile on 2 March, although Émile was
        // added first, then Léa in November. A last name is shown after the first name.
        EXPECT_EQ(rowNames(board), QStringList({u"bruno"_s, u"Émile"_s, u"Léa Martin"_s}));
        EXPECT_EQ(board.find<QLabel>(u"peopleCount"_s)->text(), u"Personnes (3)"_s);
        EXPECT_EQ(board.find<QPushButton>(u"exportButton"_s)->text(), u"Exporter la liste"_s);
        EXPECT_TRUE(board.find<QPushButton>(u"saveButton"_s)->isEnabled());

        // 120 characters typed, 90 kept. The blank text typed next is saved as the default message
        // seen in the settings.
        board.type(u"messageField"_s, QString(120, u'x'));
        EXPECT_EQ(board.find<QPlainTextEdit>(u"messageField"_s)->toPlainText().size(), 90);
        board.type(u"messageField"_s, u"   "_s);
        board.press(u"nameStyle_full"_s);
        board.press(u"yearStyle_year"_s);
        board.press(u"saveButton"_s);
        const std::optional<PlaylistItem> item = board.result();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->rawType, round ? u"round_birthdays"_s : u"birthdays"_s);
        EXPECT_EQ(item->durationSec, 15);
        // A small PNG keeps its ".png" extension, unlike the shrunk picture in the previous test.
        const QString name = u"person_"_s + stamp() + u".png"_s;
        // The six keys are people, message, weekend, nameStyle, yearStyle and bg. A person's
        // optional last, team, year and photo appear only when set.
        EXPECT_EQ(
            settingsOf(*item),
            uR"({"people":[{"name":"bruno","day":2,"month":3},{"name":"Émile","day":2,"month":3},)"
            uR"({"name":"Léa","last":"Martin","team":"Compta","day":7,"month":11,"year":1995,"photo":"%1"}],)"
            uR"("message":"Toute l'équipe vous souhaite une belle journée","weekend":true,)"
            uR"("nameStyle":"full","yearStyle":"year","bg":"#EFE7FF"})"_s.arg(name));
        EXPECT_EQ(legalFilesOf(*item),
                  uR"({"%1":"%2"})"_s.arg(name, services->media.folderPath() + u"/"_s + name));
    }
}

TEST_F(BirthdaysDialogTest, EditingKeepsUnknownKeysAndRebuildsTheFiles)
{
    const QString kept = picture(u"kept.png"_s);
    // The stale entries in "_legalFiles" must not survive. Only person_1.png is pointed at a real
    // picture, on the next line.
    Json extra = Json::parse(
        R"({"other":1,"_legalFiles":{"person_1.png":"","person_2.png":"/nowhere.png","old.png":"/x"}})");
    extra["_legalFiles"]["person_1.png"] = kept.toStdString();
    // The row check below shows which entries survive: Zoé and Marc. The empty name, 31 April and
    // the non-object "x" are dropped. "showAge" selects the age style, and the unknown "nope"
    // falls back to first names.
    extra["birthdays"] = Json::parse(
        R"({"people":[{"name":"Zoé","day":5,"month":5,"photo":"person_1.png"},
                      {"name":"Marc","day":1,"month":2,"photo":"person_2.png","year":1900},
                      {"name":"","day":1,"month":2},{"name":"Paul","day":31,"month":4},"x"],
            "showAge":true,"nameStyle":"nope","zzz":[1]})");
    // The id and the 40-second duration must come back unchanged from the save.
    const PlaylistItem initial = moduleItem(u"b1"_s, u"birthdays"_s, 40, extra);

    ItemDialogDriver board;
    open(board, initial);
    EXPECT_EQ(child<QLabel>(board.dialog(), u"dialogTitle"_s)->text(), u"Anniversaires"_s);
    EXPECT_EQ(rowNames(board), QStringList({u"Marc"_s, u"Zoé"_s}));
    EXPECT_TRUE(board.find<ChoiceChip>(u"yearStyle_age"_s)->isSelected());
    EXPECT_TRUE(board.find<ChoiceChip>(u"nameStyle_first"_s)->isSelected());

    // Zoé's photo removed in her editor; Marc removed from the list.
    QList<QPushButton *> rows = board.dialog()->findChildren<QPushButton *>(u"personRow"_s);
    ASSERT_EQ(rows.size(), 2);
    editPerson(board, rows[1], [](QWidget *editor) {
        EXPECT_EQ(child<QLabel>(editor, u"dialogTitle"_s)->text(), u"Modifier"_s);
        EXPECT_EQ(child<QLineEdit>(editor, u"nameField"_s)->text(), u"Zoé"_s);
        child<QPushButton>(editor, u"removePhotoButton"_s)->click();
    });
    rows = board.dialog()->findChildren<QPushButton *>(u"personRow"_s);
    child<QAbstractButton>(rows[0], u"removePersonButton"_s)->click();
    EXPECT_EQ(rowNames(board), QStringList({u"Zoé"_s}));

    board.press(u"saveButton"_s);
    const std::optional<PlaylistItem> item = board.result();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, u"b1"_s);
    EXPECT_EQ(item->durationSec, 40);
    // Unknown keys such as showAge and zzz are kept, "nope" is replaced by "first", and the
    // missing keys get their defaults. Zoé loses her photo key.
    EXPECT_EQ(
        settingsOf(*item),
        uR"({"people":[{"name":"Zoé","day":5,"month":5}],"showAge":true,"nameStyle":"first","zzz":[1],)"
        uR"("message":"Toute l'équipe vous souhaite une belle journée","weekend":true,"yearStyle":"age","bg":"#EFE7FF"})"_s);
    // With no photo left, "_legalFiles" is removed entirely rather than left empty.
    EXPECT_EQ(legalFilesOf(*item), u"none"_s);
    EXPECT_EQ(item->extra["other"], 1);
}

TEST_F(BirthdaysDialogTest, ImportDialogReadsFilesLinesAndLinks)
{
    test::FakeWebHost host;
    ASSERT_TRUE(host.isListening());
    // The same bytes as kCsv, served as a link. "/moved" below redirects to it with a 302.
    host.setReply("GET", "/list.csv", test::WebReply::raw(kCsv, 200, "text/csv"));
    host.setReply("GET", "/moved",
                  test::WebReply{.status = 302,
                                 .body = {},
                                 .contentType = "text/html",
                                 .headers = {{"Location", "/list.csv"}}});
    // A request that is never answered, so the import has to fail on its own.
    host.setReply("GET", "/stall", test::WebReply{.neverReply = true});
    // A name longer than any: the list is refused whichever way it comes.
    const QByteArray longName = "Prénom;Date\n" + QByteArray(400, 'x') + ";07/11\n";
    const QString longNameReason = u"la ligne 2 a une case de plus de 300 caractères"_s;
    host.setReply("GET", "/long.csv", test::WebReply::raw(longName, 200, "text/csv"));
    // One byte over the reader's link cap, so only the cap can refuse it.
    host.setReply("GET", "/huge",
                  test::WebReply::raw(QByteArray(BirthdayListReader::kMaxLinkBytes + 1, 'a'), 200,
                                      "text/csv"));
    // Writes the bytes to the temporary folder and returns the path for the picker to answer.
    auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString unread =
        u"Fichier illisible : %1. Enregistrez-le au format Excel (.xlsx) ou CSV."_s;
    const QString noLine =
        u"Aucune ligne reconnue. Colonnes attendues : Prénom, Nom, Date (jour/mois), Service — comme dans le fichier modèle."_s;
    const QString badLink =
        u"Lien illisible : vérifiez que la feuille est publiée au format CSV (Fichier > Partager > Publier sur le Web)."_s;

    struct Case
    {
        const char *name;
        QString file; // picked; else `text` is pasted
        QString text;
        QString outcome; // the people's names, or the error shown
    };
    // Each outcome is either the people's names joined by commas or the exact error text. A .ods
    // file is refused by its extension even though its bytes are CSV.
    const Case cases[] = {
        {"workbook",
         write(u"liste.xlsx"_s,
               test::storedWorkbook({{u"Prénom"_s, u"Date"_s}, {u"Zoé"_s, u"35000"_s}})),
         {},
         u"Zoé"_s},
        {"csv", write(u"liste.csv"_s, kCsv), {}, u"Léa Martin"_s},
        {"ods",
         write(u"liste.ods"_s, kCsv),
         {},
         unread.arg(u"choisissez un fichier Excel (.xlsx) ou CSV"_s)},
        {"broken workbook",
         write(u"cassé.xlsx"_s, "PK\x03\x04 rien"),
         {},
         unread.arg(u"Fichier Excel illisible"_s)},
        {"file without people", write(u"vide.csv"_s, "a;b\n"), {}, noLine},
        {"file with a long name", write(u"long.csv"_s, longName), {}, unread.arg(longNameReason)},
        {"pasted long name",
         {},
         QString::fromUtf8(longName),
         u"Liste illisible : "_s + longNameReason + u"."_s},
        {"linked long name",
         {},
         host.url(u"/long.csv"_s),
         u"Lien illisible : "_s + longNameReason + u"."_s},
        {"pasted lines", {}, u"Léa ; Compta ; 7 novembre\nMarc ; Accueil ; 01/02"_s, u"Léa,Marc"_s},
        {"empty text", {}, u"  "_s, noLine},
        {"link with BOM", {}, host.url(u"/list.csv"_s), u"Léa Martin"_s},
        {"redirected link", {}, u"  "_s + host.url(u"/moved"_s) + u"\n"_s, u"Léa Martin"_s},
        {"404", {}, host.url(u"/absent"_s), badLink},
        {"stall", {}, host.url(u"/stall"_s), badLink},
        {"above the cap", {}, host.url(u"/huge"_s), badLink},
    };
    // The context's lookups are replaced with the test support's loopback ones, and the link cases
    // fetch from the fake host.
    ItemDialogContext context = ItemDialogContext::from(*services);
    context.lookups = test::loopbackLookups();
    // A shown window is needed for the visibility checks on the error label.
    QWidget window;
    window.resize(900, 800);
    window.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The outer optional is set once the dialog has finished. Inside it, nullopt means
        // cancelled; otherwise it holds the people.
        std::optional<std::optional<QList<BirthdayEntry>>> result;
        auto run = [&]() -> QCoro::Task<> {
            QCoro::Task<std::optional<QList<BirthdayEntry>>> showing =
                BirthdayImportDialog::show(&window, context, 500ms);
            result = co_await std::move(showing);
        };
        // The task starts here and stays alive until the end of the iteration.
        QCoro::Task<> running = run();
        OverlayDialog *dialog = waitForTop(u"birthdayImportDialog"_s);
        ASSERT_TRUE(dialog);
        auto *go = child<QPushButton>(dialog, u"importButton"_s);
        EXPECT_EQ(go->text(), u"Importer le texte"_s);
        if (!c.file.isEmpty()) {
            test::fakeFiles(*services).answer(c.file);
            child<QPushButton>(dialog, u"pickFileButton"_s)->click();
        } else {
            child<QPlainTextEdit>(dialog, u"pasteField"_s)->setPlainText(c.text);
            go->click();
            // While the stalled link is being read, the button shows "Lecture…" and is disabled.
            if (c.text.contains(u"/stall"_s)) {
                EXPECT_EQ(go->text(), u"Lecture…"_s);
                EXPECT_FALSE(go->isEnabled());
            }
        }
        // The dialog goes as soon as it has its people.
        QPointer<QLabel> error = child<QLabel>(dialog, u"importError"_s);
        // Either result is accepted within 5000 ms: the dialog returned people, or the error label
        // became visible.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return result || (error && error->isVisibleTo(error->window())); }, 5000));
        if (result) {
            ASSERT_TRUE(*result);
            QStringList names;
            for (const BirthdayEntry &p : **result)
                names.append(p.fullName());
            EXPECT_EQ(names.join(u','), c.outcome);
        } else {
            EXPECT_EQ(error->text(), c.outcome);
            EXPECT_TRUE(go->isEnabled());
            EXPECT_EQ(go->text(), u"Importer le texte"_s);
            child<QPushButton>(dialog, u"cancelButton"_s)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
            EXPECT_EQ(*result, std::nullopt);
        }
    }
    // The last file pick offered .xlsx, .csv and .txt as its first filter.
    const FilePickRequest &request = test::fakeFiles(*services).requests().constLast();
    EXPECT_EQ(request.filters.value(0).extensions, QStringList({u"xlsx"_s, u"csv"_s, u"txt"_s}));
}

TEST_F(BirthdaysDialogTest, ImportAsksBeforeMergingAndExportWritesWhatImportReadsBack)
{
    ItemDialogDriver board;
    open(board, std::nullopt);
    QWidget *window = board.window();

    // The model file: the header alone.
    const QString model = files.filePath(u"modele"_s);
    // The board is still empty, so export writes the model: a CSV holding only the header.
    test::fakeFiles(*services).answer(model + u".csv"_s);
    board.press(u"exportButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lastSnack(window).isEmpty(); }));
    EXPECT_EQ(
        lastSnack(window),
        u"Modèle enregistré : ouvrez-le dans Excel ou Google Sheets, remplissez-le, puis « Importer »."_s);
    QFile modelFile(model + u".csv"_s);
    ASSERT_TRUE(modelFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(modelFile.readAll(), TableFile::writeCsv(birthdayExportRows({})));
    // People's names and birthdays: for the owner only.
    EXPECT_EQ(QFile::permissions(model + u".csv"_s) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const FilePickRequest &request = test::fakeFiles(*services).requests().constLast();
    EXPECT_EQ(request.kind, FilePickRequest::Kind::save);
    EXPECT_EQ(request.title, u"Enregistrer la liste des anniversaires"_s);
    EXPECT_EQ(request.proposedName, u"anniversaires.csv"_s);
    EXPECT_EQ(request.defaultSuffix, u"csv"_s);

    // Importing into an empty board adds without asking.
    auto importText = [&](const QString &text) {
        board.press(u"importButton"_s);
        OverlayDialog *dialog = waitForTop(u"birthdayImportDialog"_s);
        ASSERT_TRUE(dialog);
        child<QPlainTextEdit>(dialog, u"pasteField"_s)->setPlainText(text);
        child<QPushButton>(dialog, u"importButton"_s)->click();
    };
    importText(u"Léa ; Compta ; 7 novembre\nMarc ; Accueil ; 01/02"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return lastSnack(window) == u"2 personne(s) ajoutée(s)."_s; }));
    // Marc (1 February) sorts before Léa (7 November).
    EXPECT_EQ(rowNames(board), QStringList({u"Marc"_s, u"Léa"_s}));

    // With people on the board, the question; "Annuler" changes nothing.
    struct Step
    {
        QString answer;
        QStringList names;
        QString snack;
    };
    // The same three lines are imported each time: Zoé written two ways, plus Léa already on the
    // board. "Annuler" keeps the earlier snack. "Ajouter" adds only Zoé. "Remplacer" leaves Zoé
    // and Léa.
    const Step steps[] = {
        {u"Annuler"_s, {u"Marc"_s, u"Léa"_s}, u"2 personne(s) ajoutée(s)."_s},
        {u"Ajouter"_s, {u"Marc"_s, u"Zoé"_s, u"Léa"_s}, u"1 personne(s) ajoutée(s)."_s},
        {u"Remplacer"_s, {u"Zoé"_s, u"Léa"_s}, u"Liste remplacée : 2 personne(s)."_s},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.answer.toStdString());
        importText(u"Zoé ; RH ; 05/05/1990\nLéa ; Compta ; 07/11/1995\nzoe;RH;5 mai"_s);
        OverlayDialog *question = nullptr;
        // The question is whatever overlay is on top that is neither the board nor the import
        // dialog.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            question = OverlayDialog::topmost();
            return question && question != board.dialog() &&
                   question->objectName() != u"birthdayImportDialog"_s;
        }));
        EXPECT_TRUE(question->findChild<QLabel *>() != nullptr);
        bool pressed = false;
        // The answer button is found by its text, and the assertion after the loop fails if none
        // matches.
        for (QPushButton *button : question->findChildren<QPushButton *>()) {
            if (button->text() == step.answer) {
                button->click();
                pressed = true;
                break;
            }
        }
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::topmost() == board.dialog(); }));
        settle();
        EXPECT_EQ(rowNames(board), step.names);
        EXPECT_EQ(lastSnack(window), step.snack);
    }

    // The list exported, then imported back into a new board, gives the same people.
    const QString list = files.filePath(u"anniversaires.csv"_s);
    test::fakeFiles(*services).answer(list);
    board.press(u"exportButton"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return lastSnack(window).startsWith(u"Liste enregistrée"_s); }));
    board.press(u"saveButton"_s);
    const std::optional<PlaylistItem> saved = board.result();
    ASSERT_TRUE(saved);

    ItemDialogDriver again;
    open(again, std::nullopt);
    test::fakeFiles(*services).answer(list);
    again.press(u"importButton"_s);
    OverlayDialog *dialog = waitForTop(u"birthdayImportDialog"_s);
    ASSERT_TRUE(dialog);
    child<QPushButton>(dialog, u"pickFileButton"_s)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayDialog::topmost() == again.dialog(); }));
    settle();
    again.press(u"saveButton"_s);
    const std::optional<PlaylistItem> reread = again.result();
    ASSERT_TRUE(reread);
    EXPECT_EQ(InfoItem::moduleConfig(*reread)["people"], InfoItem::moduleConfig(*saved)["people"]);

    // A place where nothing can be written says so.
    ItemDialogDriver third;
    open(third, std::nullopt);
    // The folders on this path were never created, so the write fails and a snack says so.
    test::fakeFiles(*services).answer(files.filePath(u"absent/dossier/liste.csv"_s));
    third.press(u"exportButton"_s);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return lastSnack(third.window()).startsWith(u"Enregistrement impossible : "_s); }));
    third.press(u"cancelButton"_s);
    EXPECT_EQ(third.result(), std::nullopt);
}

TEST_F(BirthdaysDialogTest, EditorRoundTripsSendThePhotos)
{
    const QString photo = picture(u"portrait.png"_s);
    for (const bool round : {false, true}) {
        SCOPED_TRACE(round ? "round" : "flat");
        test::fakeFiles(*services).answer(photo);
        test::fakeClock(*services).advanceMSecs(1000);
        // The whole road through the editor, in both forms, adding one person with a photo.
        const test::RoundTrip sent = test::addThroughEditor(
            *services, dialogs, round ? KindId::roundBirthdays : KindId::birthdays,
            [this](ItemDialogDriver &d) {
                editPerson(d, d.find<QPushButton>(u"addPersonButton"_s), [](QWidget *editor) {
                    fillPerson(editor, u"Léa"_s, 7, 11);
                    child<QPushButton>(editor, u"choosePhotoButton"_s)->click();
                    EXPECT_TRUE(QTest::qWaitFor([editor] {
                        return editor->findChild<QPushButton *>(u"removePhotoButton"_s)
                            ->isVisibleTo(editor);
                    }));
                });
                d.press(u"saveButton"_s);
            },
            {.round = round});
        ASSERT_TRUE(sent.sent);
        const QString name = u"person_"_s + stamp() + u".png"_s;
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Exactly one upload: the photo's unchanged bytes under its "person_<stamp>.png" name.
        EXPECT_EQ(sent.files,
                  QList<test::UploadedFile>({test::UploadedFile::of(name, file.readAll())}));
        // The settings sit under "round" or "birthdays" in the sent item, depending on the form.
        const Json &settings = sent.itemJson[round ? "round" : "birthdays"];
        EXPECT_EQ(
            settings["people"],
            Json::parse(
                uR"([{"name":"Léa","day":7,"month":11,"photo":"%1"}])"_s.arg(name).toStdString()));
        EXPECT_EQ(sent.itemJson["type"], round ? "round_birthdays" : "birthdays");
    }
}

} // namespace
} // namespace vp
