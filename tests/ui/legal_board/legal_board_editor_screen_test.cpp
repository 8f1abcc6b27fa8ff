// The legal board editor's frame driven as a user would: leaving with and without changes,
// saving (with the two refusals), and the file import with its limits, names and failures.
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/legal_editor_fixture.h"
#include "support/qstring_printers.h"
#include "support/temp_documents_folder.h"
#include "ui/kit/app_bar.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

using test::Alert;

// A stored board with one rubric, r1 "Travaux"; savedExtra's rubric entry matches it field for
// field.
LegalBoardConfig storedBoard()
{
    LegalBoardConfig board;
    board.communeName = u"Valbrune"_s;
    LegalRubric works;
    works.id = u"r1"_s;
    works.name = u"Travaux"_s;
    works.picto = u"grue"_s;
    works.color = u"#E58A2A"_s;
    works.defaultDuration = u"1m"_s;
    board.rubrics = {works};
    return board;
}

// The board's players' form as saved, with everything the cases do not change.
Json savedExtra(const char *ticker, const char *weather = "")
{
    // ticker is spliced in as raw JSON. weather is spliced in just before "expiry", so a non-empty
    // value must end with ", " to keep the JSON valid; the empty default leaves out the weather
    // key.
    return Json::parse(std::string(R"({"legal": {"communeName": "Valbrune", )"
                                   R"("subtitle": "Affichage légal", "showClock": true, )"
                                   R"("ticker": )") +
                       ticker +
                       R"(, "background": {"color": "#163049"}, "inactivitySec": 90, )"
                       R"("emailEnabled": true, )" +
                       weather +
                       R"("expiry": "auto", "idleSwitchMin": 0, "idleLoop": false, )"
                       R"("idleMessage": "Touchez l'écran", "rubrics": [{"id": "r1", )"
                       R"("name": "Travaux", "picto": "grue", "iconBg": "color", )"
                       R"("color": "#E58A2A", "defaultDuration": "1m"}], "documents": []}, )"
                       R"("_legalFiles": {}})");
}

// Both helpers click the widgets by object name: the app bar's back button and the save button.
class LegalBoardEditorFrameTest : public test::LegalEditorFixture
{
  protected:
    void pressBack() { editor->findChild<QToolButton *>(u"appBarBack"_s)->click(); }
    void pressSave() { editor->findChild<QPushButton *>(u"legalSave"_s)->click(); }
};

TEST_F(LegalBoardEditorFrameTest, TheFrameShowsItsTitleSaveActionAndFourTabs)
{
    open();
    EXPECT_EQ(editor->findChild<QLabel *>(u"appBarTitle"_s)->text(), u"Affichage légal"_s);
    auto *save = editor->findChild<QPushButton *>(u"legalSave"_s);
    EXPECT_EQ(save->text(), u"Enregistrer"_s);
    EXPECT_TRUE(save->isEnabled());
    QStringList tabs;
    for (int i = 0; i < editor->tabs()->count(); ++i)
        tabs << editor->tabs()->tabText(i);
    EXPECT_EQ(tabs,
              (QStringList{u"Rubriques"_s, u"Documents"_s, u"Mise en page"_s, u"Réglages"_s}));
    EXPECT_EQ(editor->tabs()->currentIndex(), 0);
    // A board that has never been saved counts as unsaved, so the editor is dirty before any
    // change.
    EXPECT_TRUE(editor->isDirty()) << "a new board is unsaved from the start";
}

// Only the page shown at opening is built; another is built when first shown, drawn from the
// board and the texts as they are then, changes made meanwhile included.
TEST_F(LegalBoardEditorFrameTest, APageIsBuiltWhenFirstShownFromTheBoardAsItIsThen)
{
    // Rubrics is tab 0, so only that page is built when the editor opens.
    open(itemOf(storedBoard()));
    const QStringList names = {u"legalRubricsPage"_s, u"legalDocumentsPage"_s, u"legalLayoutPage"_s,
                               u"legalSettingsPage"_s};
    const auto built = [&] {
        QList<bool> pages;
        for (const QString &name : names)
            pages << editor->findChild<LegalBoardPage *>(name)->isBuilt();
        return pages;
    };
    EXPECT_EQ(built(), (QList<bool>{true, false, false, false}));
    // The layout page is not built yet, so its commune field does not exist at all.
    EXPECT_FALSE(editor->findChild<QLineEdit *>(u"legalCommune"_s));

    // The commune text and the weather flag are changed before the layout page exists. The page
    // built by switching to tab 2 must show both.
    editor->texts().commune = u"Valbrune-sur-Mer"_s;
    editor->change([&] { editor->board().weatherEnabled = !editor->board().weatherEnabled; });
    const bool weather = editor->board().weatherEnabled;
    editor->tabs()->tabBar()->setCurrentIndex(2);
    EXPECT_EQ(built(), (QList<bool>{true, false, true, false}));
    EXPECT_EQ(child<QLineEdit>(u"legalCommune"_s)->text(), u"Valbrune-sur-Mer"_s);
    EXPECT_TRUE(child<QWidget>(u"legalLayoutScroll"_s)->isVisible()) << "shown with its page";
    EXPECT_EQ(child<QWidget>(u"legalWeatherBlock"_s)->isVisible(), weather);

    // Built, it follows the board's changes.
    editor->change([&] { editor->board().weatherEnabled = !weather; });
    EXPECT_EQ(child<QWidget>(u"legalWeatherBlock"_s)->isVisible(), !weather);
}

// A page built after other widgets of the window takes its place in the Tab order all the same:
// right after the tabs.
TEST_F(LegalBoardEditorFrameTest, APageBuiltLaterComesRightAfterTheTabsInTheTabOrder)
{
    open(itemOf(storedBoard()));
    // This button is created after the editor, so it comes later in the window's focus chain than
    // anything built at opening.
    auto *later = new QPushButton(u"Plus tard"_s, &window);
    later->show();
    editor->tabs()->tabBar()->setCurrentIndex(3);
    QWidget *page = editor->findChild<QWidget *>(u"legalSettingsPage"_s);
    QWidget *next = editor->tabs()->tabBar()->nextInFocusChain();
    // The walk starts at the tab bar and skips hidden widgets and widgets that take no Tab focus.
    // It stops at the first focusable one, or at the later button if the settings page got no
    // place in between.
    while (next != later && !(next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    EXPECT_TRUE(page->isAncestorOf(next)) << next->objectName().toStdString();
    // The extra button is deleted so it does not remain in the window.
    delete later;
}

TEST_F(LegalBoardEditorFrameTest, LeavingAsksOnlyWhenSomethingIsUnsaved)
{
    struct Case
    {
        const char *name;
        bool existing;
        bool change;
        // An empty string means no question is expected, so no answer handler is installed.
        std::optional<QString> answer; // none: the question is dismissed; "" : no question
        bool closes;
    };
    const Case cases[] = {
        {"new board, stay", false, false, u"Rester"_s, false},
        {"new board, dismissed", false, false, std::nullopt, false},
        {"new board, leave", false, false, u"Quitter"_s, true},
        {"stored board untouched", true, false, u""_s, true},
        {"stored board changed, leave", true, true, u"Quitter"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.existing ? std::optional(itemOf(storedBoard())) : std::nullopt);
        if (c.change) editor->change([&] { editor->board().showClock = false; });
        Alert question;
        // A nullopt answer is also unequal to "", so the dismissed case installs a handler that
        // closes the question without a choice.
        if (c.answer != u""_s) {
            test::whenAlertOpens(question, c.answer);
        }
        pressBack();
        ASSERT_TRUE(test::waitForNoDialog());
        if (c.answer != u""_s) {
            EXPECT_EQ(question.title, withNonBreakingSpaces(u"Quitter sans enregistrer ?"_s));
            EXPECT_EQ(
                question.text,
                withNonBreakingSpaces(u"Les modifications de l'Affichage légal seront perdues."_s));
            EXPECT_EQ(question.buttons, (QStringList{u"Rester"_s, u"Quitter"_s}));
        }
        if (c.closes) {
            ASSERT_TRUE(waitClosed());
            // Leaving never saves, so no result is handed back and the root is on top again.
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(stack->top(), root);
        } else {
            test::runQueuedEvents();
            EXPECT_FALSE(done);
            EXPECT_EQ(stack->top(), editor.data());
            // Staying, or dismissing the question, keeps the editor open and still unsaved; the
            // test then deletes it itself.
            EXPECT_TRUE(editor->isDirty());
            delete editor.data();
            test::runQueuedEvents();
        }
    }
}

TEST_F(LegalBoardEditorFrameTest, TheBackKeyOfTheWindowAsksToo)
{
    // The window must be active for the Escape key click to reach the focused button.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    open();
    auto *save = editor->findChild<QPushButton *>(u"legalSave"_s);
    save->setFocus();
    Alert question;
    test::whenModalOpens([&](QWidget *dialog) {
        question = test::readAlert(qobject_cast<OverlayDialog *>(dialog));
        test::pressButton(dialog, u"Quitter"_s);
    });
    // Escape on the save button must ask the same question as the back button.
    QTest::keyClick(save, Qt::Key_Escape);
    ASSERT_TRUE(test::waitForNoDialog());
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(question.title, withNonBreakingSpaces(u"Quitter sans enregistrer ?"_s));
    EXPECT_FALSE(result.has_value());
}

TEST_F(LegalBoardEditorFrameTest,
       SavingCopiesTheTextsAndRefusesAFeedWithoutSchemeOrWeatherWithoutCity)
{
    using Edit = std::function<void(LegalBoardEditorScreen &)>;
    struct Case
    {
        const char *name;
        Edit edit;
        QString refusal; // empty: saved
        Json expected{};
    };
    const auto rss = [](QString address) {
        return [address](LegalBoardEditorScreen &e) {
            e.board().tickerMode = u"rss"_s;
            e.texts().feed = address;
        };
    };
    const QString noScheme = u"L'adresse du flux d'actualités doit commencer par https://"_s;
    const QString noCity = u"Indiquez la ville pour la météo, ou coupez la météo."_s;
    const Case cases[] = {
        {"feed without scheme", rss(u"valbrune.fr/rss"_s), noScheme},
        {"feed in capitals", rss(u"HTTPS://valbrune.fr/rss"_s), noScheme},
        {"feed over http",
         rss(u" http://valbrune.fr/rss "_s),
         {},
         savedExtra(R"({"mode": "rss", "feedUrl": "http://valbrune.fr/rss"})")},
        {"blank feed", rss(u"   "_s), {}, savedExtra(R"({"mode": "rss"})")},
        {"weather city of spaces",
         [](LegalBoardEditorScreen &e) {
             e.board().weatherEnabled = true;
             e.texts().weatherCity = u"   "_s;
         },
         noCity},
        {"weather city trimmed",
         [](LegalBoardEditorScreen &e) {
             e.board().weatherEnabled = true;
             e.texts().weatherCity = u"  Valbrune,FR "_s;
         },
         {},
         savedExtra(R"({"mode": "none"})",
                    R"("weather": {"city": "Valbrune,FR", "apiKey": "KEY"}, )")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(itemOf(storedBoard()));
        // The idle message is padded with spaces and a newline in every case. Saved or refused, it
        // ends up trimmed in the board.
        editor->texts().idleMessage = u"  Touchez l'écran \n"_s;
        c.edit(*editor);
        pressSave();
        test::runQueuedEvents();
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(lastSnack(), c.refusal);
            EXPECT_FALSE(done);
            // The stored board opens clean and stays clean after a refusal, even though the texts
            // were copied into the board.
            EXPECT_FALSE(editor->isDirty()) << "a refusal keeps the unsaved mark as it was";
            EXPECT_EQ(editor->board().idleMessage, u"Touchez l'écran"_s) << "the texts stay copied";
            EXPECT_EQ(editor->board().weatherCity, editor->texts().weatherCity.trimmed());
            delete editor.data();
            test::runQueuedEvents();
            continue;
        }
        ASSERT_TRUE(waitClosed());
        ASSERT_TRUE(result.has_value());
        // The stored item's identifier and type are kept on save.
        EXPECT_EQ(result->id, u"board-1"_s);
        EXPECT_EQ(result->rawType, u"legal_board"_s);
        EXPECT_EQ(result->extra.dump(), c.expected.dump());
    }
}

TEST_F(LegalBoardEditorFrameTest, ANewBoardIsSavedUnderANewIdentifier)
{
    open();
    // A new board starts with the default rubrics.
    const LegalBoardConfig defaults = LegalBoardConfig::withDefaults();
    EXPECT_EQ(editor->board().rubrics.size(), defaults.rubrics.size());
    // The board is copied before saving so the expected extra can be built from it with the
    // result's new identifier.
    const LegalBoardConfig board = editor->board();
    pressSave();
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(result.has_value());
    // The new identifier is 36 characters long and differs from the stored board's.
    EXPECT_EQ(result->id.size(), 36);
    EXPECT_NE(result->id, u"board-1"_s);
    EXPECT_EQ(result->extra.dump(), board.toItem(result->id, u"KEY"_s).extra.dump());
}

// Boards read from a file this program did not write: too many rubrics to edit are refused and
// the item stays as stored; texts too long to show are cut, and the user is told.
TEST_F(LegalBoardEditorFrameTest, ABoardOfTooManyRubricsIsRefusedAndLeftAsStored)
{
    LegalBoardConfig board;
    // The loop runs from 0 to kLegalMaxRubrics inclusive, one rubric more than the limit. The
    // message below names 101 rubrics against 100.
    for (int i = 0; i <= kLegalMaxRubrics; ++i)
        board.rubrics.append(test::legalRubric(u"r%1"_s.arg(i), u"Rubrique"_s, u"2m"_s));
    Alert alert;
    // The alert is dismissed without a choice, and open then ends with no item and the root back
    // on top.
    test::whenAlertOpens(alert, std::nullopt);
    const std::optional<PlaylistItem> item =
        test::awaitTask(LegalBoardEditorScreen::open(root, *services, itemOf(board)));
    EXPECT_FALSE(item.has_value());
    EXPECT_EQ(stack->top(), root);
    EXPECT_EQ(alert.title, u"Affichage légal trop grand"_s);
    EXPECT_EQ(alert.text,
              withNonBreakingSpaces(u"Cet affichage légal compte 101 rubriques ; l’éditeur en "
                                    "ouvre 100 au plus. Il reste tel qu’il est enregistré."_s));
}

TEST_F(LegalBoardEditorFrameTest, OverlongTextsOpenCutAndTheUserIsTold)
{
    struct Case
    {
        const char *name;
        int longTitles;
        QString snack;
    };
    const Case cases[] = {
        {"none", 0, QString()},
        {"one", 1,
         u"Un texte de plus de 1\u202f000 caractères a été coupé ; il sera enregistré ainsi."_s},
        {"two", 2,
         u"2 textes de plus de 1\u202f000 caractères ont été coupés ; ils seront enregistrés ainsi."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegalBoardConfig board;
        board.rubrics = {test::legalRubric(u"r"_s, u"Urbanisme"_s, u"2m"_s)};
        for (int i = 0; i < 2; ++i) {
            LegalDocument document;
            document.id = u"d%1"_s.arg(i);
            document.rubricId = u"r"_s;
            // The first longTitles documents get 3,000,000-character titles. The rest are exactly
            // kLegalMaxTextLength long, which is not cut and not counted in the snack.
            document.title = QString(i < c.longTitles ? 3'000'000 : kLegalMaxTextLength, u'a');
            document.publishedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 5));
            document.fileName = u"d%1.pdf"_s.arg(i);
            board.documents.append(document);
        }
        open(itemOf(board));
        EXPECT_EQ(lastSnack(), c.snack);
        // Cut or not, each title opens at kLegalMaxTextLength characters. Only the first title
        // ends in "…", and only when it was cut.
        for (const LegalDocument &document : editor->board().documents)
            EXPECT_EQ(document.title.size(), kLegalMaxTextLength);
        EXPECT_EQ(editor->board().documents.first().title.endsWith(u'…'), c.longTitles > 0);
        // Cutting at opening does not mark the editor as unsaved.
        EXPECT_FALSE(editor->isDirty());
        delete editor.data();
        // Snack bars from this case are deleted so lastSnack() in the next case sees only its own,
        // or none in the "none" case.
        for (SnackBar *bar : window.findChildren<SnackBar *>())
            delete bar;
        test::runQueuedEvents();
    }
}

class LegalBoardImportTest : public test::LegalEditorFixture
{
  protected:
    // Each import test runs against the opened stored board.
    void SetUp() override
    {
        LegalEditorFixture::SetUp();
        open(itemOf(storedBoard()));
    }

    // A file of `bytes` bytes named `name` among the user's files.
    QString userFile(const QString &name, qint64 bytes)
    {
        const QString path = source.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, so a failure is reported and the path is still returned.
        // resize fills the file with zero bytes up to the given size.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(bytes));
        return path;
    }

    QStringList mediaFiles() const
    {
        // Lists files only, sorted by name. A media folder that does not exist yet gives an empty
        // list.
        return QDir(services->media.folderPath()).entryList(QDir::Files, QDir::Name);
    }

    // Runs one import, answering its alert (when one opens) with its only button.
    std::optional<LegalImportedFile> import(const std::optional<QString> &path, LegalImportRow row,
                                            Alert *alert = nullptr)
    {
        // The fake picker is given this path for its next request; nullopt makes it cancel
        // instead.
        if (path) {
            test::fakeFiles(*services).answer(*path);
        } else {
            test::fakeFiles(*services).cancelNext();
        }
        // The handler reads the alert, if the caller wants it, and clicks the dialog's last
        // button. The timer is deleted once the import ends, so a dialog opened later is not
        // answered by it.
        QPointer<QTimer> answer = test::whenModalOpens([alert](QWidget *dialog) {
            if (alert) *alert = test::readAlert(qobject_cast<OverlayDialog *>(dialog));
            const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
            if (!buttons.isEmpty()) buttons.last()->click();
        });
        std::optional<LegalImportedFile> file = test::awaitTask(editor->pickFile(row));
        delete answer.data();
        EXPECT_TRUE(test::waitForNoDialog());
        return file;
    }

    QTemporaryDir source;
};

TEST_F(LegalBoardImportTest, FilesUpToTheLimitAreCopiedUnderANewNameOfTheirKind)
{
    struct Case
    {
        const char *name;
        QString file;
        qint64 bytes;
        LegalImportRow row;
        const char *pattern;
        // Where the chooser opens: a picture is looked for among the user's pictures.
        FilePickRequest::StartIn startIn;
    };
    using enum FilePickRequest::StartIn;
    // A document of 8,388,608 bytes and a picture of 2,097,152 bytes are still copied. Names are
    // legal_ plus the kind, eight lowercase hex digits and the lowercased extension, so "Arrêté
    // 12.PDF" ends in ".pdf"; a file without an extension gets no suffix.
    const Case cases[] = {
        {"document at the limit", u"Arrêté 12.PDF"_s, 8'388'608, LegalImportRow::document(),
         R"(^legal_doc_[0-9a-f]{8}\.pdf$)", usual},
        {"picture at the limit", u"logo.png"_s, 2'097'152, LegalImportRow::picture(u"legal_logo"_s),
         R"(^legal_logo_[0-9a-f]{8}\.png$)", pictures},
        {"no extension", u"LISEZMOI"_s, 10, LegalImportRow::document(),
         R"(^legal_doc_[0-9a-f]{8}$)", usual},
        {"empty file", u"vide.jpg"_s, 0, LegalImportRow::picture(u"legal_bg"_s),
         R"(^legal_bg_[0-9a-f]{8}\.jpg$)", pictures},
        {"rubric picture", u"blason.png"_s, 300, LegalImportRow::picture(u"legal_icon"_s),
         R"(^legal_icon_[0-9a-f]{8}\.png$)", pictures},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LegalImportedFile> file = import(userFile(c.file, c.bytes), c.row);
        EXPECT_EQ(test::fakeFiles(*services).requests().last().startIn, c.startIn);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(
            QRegularExpression(QString::fromLatin1(c.pattern)).match(file->fileName).hasMatch())
            << file->fileName.toStdString();
        // The copy lands in the media folder under the new name, with the picked file's byte
        // count. The name picked by the user is kept beside it.
        EXPECT_EQ(file->localPath, services->media.folderPath() + u"/"_s + file->fileName);
        EXPECT_EQ(QFileInfo(file->localPath).size(), c.bytes);
        EXPECT_EQ(file->sizeBytes, c.bytes);
        EXPECT_EQ(file->pickedName, c.file);
    }
    const FilePickRequest request = test::fakeFiles(*services).requests().first();
    // The first request lists the accepted extensions: pdf, jpg, jpeg and png.
    EXPECT_EQ(request.filters.first().extensions,
              (QStringList{u"pdf"_s, u"jpg"_s, u"jpeg"_s, u"png"_s}));
    // The import only copies the file. Recording it in the board is left to the caller.
    EXPECT_TRUE(editor->board().files.isEmpty()) << "a file import alone changes no board";
}

TEST_F(LegalBoardImportTest, AFileOverTheLimitIsRefusedAndNothingIsCopied)
{
    const QString pictureAdvice = u"Choisissez une image plus légère (2 Mo au plus) : l'appli "
                                  u"Photos ou Aperçu peut la réduire."_s;
    struct Case
    {
        const char *name;
        QString file;
        qint64 bytes;
        LegalImportRow row;
        Alert alert;
    };
    // One byte over 8,388,608 still shows as "8,0 Mo" against the "8,0 Mo" limit. 9,961,472 bytes
    // shows as "9,5 Mo". For a path picked with backslashes, only "logo.png" is named, and
    // 2,097,153 bytes shows as "2,0 Mo".
    const Case cases[] = {
        {"document one byte over",
         u"budget.pdf"_s,
         8'388'609,
         LegalImportRow::document(),
         {u"Fichier trop lourd"_s,
          u"« budget.pdf » fait 8,0 Mo, au-delà de 8,0 Mo.\n\n"
          u"Il ne passerait pas par e-mail depuis la borne. Pour l'alléger :\n"
          u"• Adobe Acrobat : Fichier › Enregistrer sous un autre › PDF de taille réduite\n"
          u"• Mac (Aperçu) : Fichier › Exporter › Filtre Quartz « Reduce File Size »\n"
          u"• Scanner : 150 ppp, niveaux de gris\n"
          u"Puis déposez-le de nouveau."_s,
          {u"Compris"_s}}},
        {"picture of 9.5 MiB",
         u"fond.jpg"_s,
         9'961'472,
         LegalImportRow::picture(u"legal_bg"_s),
         {u"Image trop lourde"_s,
          u"« fond.jpg » fait 9,5 Mo, au-delà de 2,0 Mo.\n\n"_s + pictureAdvice,
          {u"Compris"_s}}},
        {"picture picked with back-slashes",
         uR"(Bureau\Mairie\logo.png)"_s,
         2'097'153,
         LegalImportRow::picture(u"legal_icon"_s),
         {u"Image trop lourde"_s,
          u"« logo.png » fait 2,0 Mo, au-delà de 2,0 Mo.\n\n"_s + pictureAdvice,
          {u"Compris"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Alert alert;
        EXPECT_FALSE(import(userFile(c.file, c.bytes), c.row, &alert).has_value());
        EXPECT_EQ(alert.title, withNonBreakingSpaces(c.alert.title));
        EXPECT_EQ(alert.text, withNonBreakingSpaces(c.alert.text));
        EXPECT_EQ(alert.buttons, c.alert.buttons);
    }
    // A refused file is never copied, so the media folder stays empty.
    EXPECT_TRUE(mediaFiles().isEmpty());
}

TEST_F(LegalBoardImportTest, ACancelledPickerDoesNothing)
{
    Alert alert;
    EXPECT_FALSE(import(std::nullopt, LegalImportRow::document(), &alert).has_value());
    // A cancelled pick opens no alert; the title read stays empty.
    EXPECT_TRUE(alert.title.isEmpty());
    EXPECT_TRUE(mediaFiles().isEmpty());
}

TEST_F(LegalBoardImportTest, AFailedCopyIsToldAndChangesNothing)
{
    // A file where the media folder should be: nothing can be copied into it.
    QFile blocker(services->media.folderPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Alert alert;
    test::fakeFiles(*services).answer(userFile(u"photo.png"_s, 100));
    QPointer<QTimer> answer = test::whenModalOpens([&](QWidget *dialog) {
        alert = test::readAlert(qobject_cast<OverlayDialog *>(dialog));
        // The copy failure alert is closed through its "Fermer" button.
        test::pressButton(dialog, u"Fermer"_s);
    });
    EXPECT_FALSE(test::awaitTask(editor->pickImage(u"legal_icon"_s)).has_value());
    ASSERT_TRUE(test::waitForNoDialog());
    EXPECT_EQ(alert.title, withNonBreakingSpaces(u"Import impossible"_s));
    EXPECT_FALSE(alert.text.isEmpty());
    EXPECT_TRUE(editor->board().files.isEmpty());
    // A failed copy records no file and leaves the editor clean.
    EXPECT_FALSE(editor->isDirty());
}

TEST_F(LegalBoardImportTest, ACopyNeverTakesTheNameOfAFileAlreadyThere)
{
    QDir().mkpath(services->media.folderPath());
    const QString taken = services->media.folderPath() + u"/legal_doc_aaaaaaaa.pdf"_s;
    QFile other(taken);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("autre tableau");
    other.close();
    // aaaaaaaa is taken by a file on disk and bbbbbbbb by an entry in the board's files.
    editor->board().files.append({u"legal_doc_bbbbbbbb.pdf"_s, u"/ailleurs/b.pdf"_s});
    // The name uses the first eight characters of an identifier, lowercased. The first identifier
    // gives aaaaaaaa, which is taken on disk; the second gives bbbbbbbb, which the board's files
    // hold; the third gives the free cccccccc.
    QStringList ids = {u"AAAAAAAA-1111"_s, u"bbbbbbbb-2222"_s, u"cccccccc-3333"_s};
    editor->setNewId([&ids] { return ids.takeFirst(); });

    const std::optional<LegalImportedFile> file =
        import(userFile(u"avis.pdf"_s, 20), LegalImportRow::document());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->fileName, u"legal_doc_cccccccc.pdf"_s);
    QFile kept(taken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file already under the taken name keeps its own contents.
    EXPECT_EQ(kept.readAll(), QByteArray("autre tableau"));
}

TEST_F(LegalBoardImportTest, APictureIsRecordedInTheBoardFilesAtOnce)
{
    test::fakeFiles(*services).answer(userFile(u"blason.JPEG"_s, 300));
    const std::optional<QString> name = test::awaitTask(editor->pickImage(u"legal_logo"_s));
    ASSERT_TRUE(name.has_value());
    ASSERT_EQ(editor->board().files.size(), 1);
    EXPECT_EQ(editor->board().files.first().first, *name);
    // The ".JPEG" extension is lowercased to ".jpeg".
    EXPECT_TRUE(name->endsWith(u".jpeg"_s));
    // The board entry pairs the new name with a local path that exists on disk.
    EXPECT_TRUE(QFileInfo::exists(editor->board().files.first().second));
    EXPECT_FALSE(editor->isDirty()) << "the caller stores the name inside its change";
}

} // namespace
} // namespace vp
