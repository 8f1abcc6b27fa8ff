// Where the keyboard's focus is once a file chooser has closed and what it opened is over: on the
// control that opened it, as after the window's own dialogs. The chooser is a window of its own,
// which takes the activation; the desktop gives it back to the program's window a moment later,
// or only once the user comes back to it.
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/legal_editor_fixture.h"
#include "support/qstring_printers.h"
#include "support/stored_programmes.h"
#include "support/tab_walk.h"
#include "ui/editor/playlist_editor_screen.h"
#include "ui/legal_board/legal_documents_tab.h"
#include "ui/programmes/programmes_tab.h"
#include "ui/shell/dialog_registry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

LegalBoardConfig boardWithARubric()
{
    LegalBoardConfig board;
    board.rubrics = {test::legalRubric(u"a"_s, u"Avis"_s, u"10d"_s)};
    return board;
}

class ChooserFocusTest : public test::LegalEditorFixture
{
  protected:
    void activate()
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A file of the case's own.
    QString sourceFile(const QString &name)
    {
        QFile file(source.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        return file.fileName();
    }

    // Presses the named control of `screen` from the keyboard, as the user does.
    static QWidget *press(QWidget *screen, const QString &name)
    {
        auto *control = screen->findChild<QWidget *>(name);
        EXPECT_TRUE(control) << name.toStdString();
        if (!control) return nullptr;
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(control->hasFocus()) << name.toStdString();
        QTest::keyClick(control, Qt::Key_Space);
        return control;
    }

    // The legal board's documents page, on a board of one rubric.
    QWidget *documentsPage()
    {
        return openOnPage<LegalDocumentsTab>(boardWithARubric(), u"legalDocumentsPage"_s);
    }

    PlaylistEditorScreen *programmeEditor()
    {
        auto *screen = new PlaylistEditorScreen(*services, registry, std::nullopt, std::nullopt);
        pushed = screen;
        stack->push(screen);
        return screen;
    }

    ProgrammesTab *programmesTab()
    {
        auto *tab = new ProgrammesTab(*services, registry);
        pushed = tab;
        stack->push(tab);
        EXPECT_TRUE(QTest::qWaitFor([tab] { return !tab->isLoading(); }, 5000));
        return tab;
    }

    QString lastSnack() const
    {
        const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    // The screens of a case and what they told, so that the next case reads its own snack bars.
    void closeScreens()
    {
        delete editor.data();
        delete pushed.data();
        qDeleteAll(window.findChildren<SnackBar *>());
        test::runQueuedEvents();
    }

    DialogRegistry registry;
    QPointer<QWidget> pushed;
    QTemporaryDir source;
};

TEST_F(ChooserFocusTest, TheFocusIsBackOnTheControlThatOpenedTheChooser)
{
    test::FakeFilePicker &files = test::fakeFiles(*services);
    files.takesActivation = true;
    SavedPlaylist vitrine;
    vitrine.localId = u"v"_s;
    vitrine.name = u"Vitrine"_s;
    test::awaitTask(services->store.savePlaylists({vitrine}));
    // Written by the export, read by the import.
    QString exported;

    struct Case
    {
        const char *name;
        // Scripts the chooser and answers what follows it, then presses the opening control of
        // the screen it opens and gives that control.
        std::function<QWidget *()> run;
        // What the chooser opened is over.
        std::function<bool()> over;
    };
    // The document dialog's answer, gone once it has run: an answer still waiting when its case
    // ends would answer the next case's dialog.
    QPointer<QTimer> documentAnswer;
    const auto answerDocument = [&documentAnswer](const QString &button) {
        documentAnswer =
            test::whenDialogNamed(u"legalDocumentDialog"_s, [button](OverlayDialog *d) {
                d->findChild<QPushButton *>(button)->click();
            });
    };
    const Case cases[] = {
        {"a document posted with « Ajouter »",
         [&] {
             files.answer(sourceFile(u"arrete.pdf"_s));
             answerDocument(u"documentSave"_s);
             return press(documentsPage(), u"legalPostDocument"_s);
         },
         [&] { return editor->board().documents.size() == 1; }},
        {"the document dialog cancelled",
         [&] {
             files.answer(sourceFile(u"avis.pdf"_s));
             answerDocument(u"documentCancel"_s);
             return press(documentsPage(), u"legalPostDocument"_s);
         },
         // The dialog opens only once the file is copied.
         [&] { return documentAnswer.isNull(); }},
        {"the chooser of a document cancelled",
         [&] {
             files.cancelNext();
             return press(documentsPage(), u"legalPostDocument"_s);
         },
         [] { return true; }},
        {"photos imported into a programme",
         [&] {
             files.answer(
                 QStringList{sourceFile(u"vitrine_ete.jpg"_s), sourceFile(u"promo_video.mp4"_s)});
             test::whenDialogNamed(u"addItemSheet"_s, [](OverlayDialog *sheet) {
                 sheet->findChild<QLineEdit *>(u"addItemSearch"_s)->setText(u"photos"_s);
                 QTest::mouseClick(sheet->findChild<QWidget *>(u"addItemEntry_media"_s),
                                   Qt::LeftButton);
             });
             test::whenDialogNamed(u"batchDurationDialog"_s,
                                   [](OverlayDialog *d) { test::pressButton(d, u"Ajouter"_s); });
             return press(programmeEditor(), u"addItemButton"_s);
         },
         [&] {
             auto *screen = qobject_cast<PlaylistEditorScreen *>(pushed.data());
             return screen && screen->items().size() == 2;
         }},
        {"a programme exported",
         [&] {
             files.answer(exported);
             test::whenDialogNamed(u"programmeActionsSheet"_s, [](OverlayDialog *sheet) {
                 QTest::mouseClick(sheet->findChild<QWidget *>(u"action_export"_s), Qt::LeftButton);
             });
             return press(programmesTab(), u"programmeCard"_s);
         },
         [&] { return lastSnack().endsWith(u" : "_s + exported); }},
        {"a programme file imported",
         [&] {
             files.answer(exported);
             return press(programmesTab(), u"importProgrammeButton"_s);
         },
         [&] { return lastSnack().contains(u" » importé : "_s); }},
    };
    for (const bool activatedAtOnce : {true, false}) {
        exported = source.filePath(activatedAtOnce ? u"tout_de_suite.vpprog"_s : u"apres.vpprog"_s);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (activatedAtOnce
                                                    ? ", the window activated a moment after"
                                                    : ", the window activated once all is over"));
            activate();
            files.whilePicking = [this, activatedAtOnce] {
                if (activatedAtOnce)
                    QTimer::singleShot(0, &window, [this] { window.activateWindow(); });
            };
            QPointer<QWidget> opener = c.run();
            ASSERT_TRUE(opener);
            ASSERT_TRUE(QTest::qWaitFor(c.over, 10000));
            ASSERT_TRUE(test::waitForNoDialog());
            activate();
            test::runQueuedEvents();
            QWidget *focus = QApplication::focusWidget();
            EXPECT_EQ(focus, opener.data())
                << (focus ? test::describeStop(focus) : std::string("no focus"));
            closeScreens();
        }
    }
}

} // namespace
} // namespace vp
