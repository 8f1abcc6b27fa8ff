// The keyboard in the dialogs a user meets after a file chooser: the field filled in advance opens
// with its text selected, so that what is typed replaces it, whether the window was active when
// the dialog opened or is activated once the chooser has gone; and Enter in a field confirms the
// legal board's dialogs as it does the others.
#include "app_services.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/fake_services.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "ui/editor/item_dispatch.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/slides/text_item_dialog.h"
#include "ui/legal_board/legal_document_dialog.h"
#include "ui/legal_board/legal_rubric_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Returns the field's text for a line edit or a plain text edit. A missing field or one of another
// kind gives "<no field>", so a wrong object name fails the comparison instead of dereferencing
// null.
QString fieldText(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field)) return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    return u"<no field>"_s;
}

class DialogKeyboardTest : public ::testing::Test
{
  protected:
    // TearDown fails a test that leaves an overlay dialog open, since the next case's handler
    // would answer it.
    void SetUp() override
    {
        window.resize(900, 900);
        window.show();
    }
    void TearDown() override { EXPECT_TRUE(test::waitForNoDialog()); }

    void activate()
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A file of the test's own, named `name`, answered by the next chooser.
    void chooserAnswers(const QString &name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
        // The file is written with its own name as content before its path is handed to the fake
        // picker, so the path the next chooser answers names a file that exists.
        test::fakeFiles(*services).answer(file.fileName());
    }

    // rubricId "a" matches the only rubric offered to the dialog in document(), and the title
    // "arrete" is the text that typing has to replace.
    static LegalDocument posted()
    {
        LegalDocument document;
        document.id = u"doc"_s;
        document.rubricId = u"a"_s;
        document.title = u"arrete"_s;
        document.publishedAt = QDateTime(QDate(2025, 3, 12), QTime(10, 42));
        document.fileName = u"legal_doc_1a2b3c4d.pdf"_s;
        document.kind = u"pdf"_s;
        document.sizeBytes = 4096;
        return document;
    }

    QCoro::Task<std::optional<LegalDocument>> document()
    {
        const QList<LegalRubricChoice> rubrics = {{u"a"_s, u"Avis"_s, u"10d"_s}};
        return LegalDocumentDialog::show(&window, posted(), rubrics, true, *services->clock);
    }

    // A document posted as the legal board posts one: its file chosen, then its dialog.
    QCoro::Task<> documentAfterChooser()
    {
        // What the chooser gives is not used. Only the order matters: the chooser runs and ends
        // before the dialog opens, as when the board posts a document.
        QCoro::Task<std::optional<QString>> picking =
            services->files->pickFile(&window, u"Choisir un fichier"_s, {});
        co_await std::move(picking);
        QCoro::Task<std::optional<LegalDocument>> dialog = document();
        co_await std::move(dialog);
    }

    // A text slide added once a chooser has answered.
    QCoro::Task<> textSlideAfterChooser()
    {
        QCoro::Task<std::optional<QString>> picking = services->files->pickImage(&window);
        co_await std::move(picking);
        // The text dialog opens only after the image chooser has answered, so it meets whatever
        // activation the chooser left behind.
        QCoro::Task<std::optional<PlaylistItem>> dialog =
            TextItemDialog::show(&window, ItemDialogContext::from(*services), std::nullopt);
        co_await std::move(dialog);
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    QTemporaryDir folder;
    QMainWindow window;
};

TEST_F(DialogKeyboardTest, TheFieldFilledInAdvanceIsReplacedByWhatIsTypedAfterAChooser)
{
    struct Case
    {
        const char *name;
        // Runs the chooser and then opens the named dialog, returning once the handler has
        // rejected it.
        std::function<void()> run; // the chooser, then the dialog
        QString dialog;
        QString field;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"the photos' seconds",
         [this] {
             chooserAnswers(u"vitrine.jpg"_s);
             test::awaitTask(ItemDispatch::importMedia(&window, *services));
         },
         u"batchDurationDialog"_s, u"batchDurationField"_s, u"8"_s, u"8"_s},
        {"a new document's title",
         [this] {
             chooserAnswers(u"arrete.pdf"_s);
             test::awaitTask(documentAfterChooser());
         },
         u"legalDocumentDialog"_s, u"documentTitle"_s, u"Avis"_s, u"Avis"_s},
        {"the text slide's text",
         [this] {
             chooserAnswers(u"fond.png"_s);
             test::awaitTask(textSlideAfterChooser());
         },
         u"textItemDialog"_s, u"textField"_s, u"Soldes"_s, u"Soldes"_s},
    };
    for (const bool activeAtOpening : {true, false}) {
        // When the window is to be activated afterwards, the fake chooser takes the activation.
        // The handler checks this at its start.
        test::fakeFiles(*services).takesActivation = !activeAtOpening;
        // In the other pass the window is active before any chooser runs, and the fake picker
        // leaves it so.
        if (activeAtOpening) activate();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (activeAtOpening ? ", window active" : ", window activated afterwards"));
            QString shown;
            // Types into the dialog, reads the named field and rejects, so every case closes its
            // own dialog. shown equals typed only if the filled-in text was selected and replaced,
            // e.g. "8" over the prefilled seconds reads "8", not the old value with "8" added.
            test::whenDialogNamed(c.dialog, [&](OverlayDialog *d) {
                if (!activeAtOpening) {
                    EXPECT_NE(QApplication::activeWindow(), &window) << "the chooser has it";
                    activate();
                }
                test::typeKeys(d, c.typed);
                shown = fieldText(d->findChild<QWidget *>(c.field));
                d->reject();
            });
            c.run();
            // shown stays empty if the dialog never opened, so a case that skips its dialog fails
            // here.
            EXPECT_EQ(shown, c.shown);
        }
    }
}

TEST_F(DialogKeyboardTest, EnterInAFieldConfirmsTheLegalBoardsDialogs)
{
    activate();
    test::whenDialogNamed(u"legalDocumentDialog"_s, [](OverlayDialog *d) {
        // The typed title replaces "arrete", and Enter has to close the dialog straight away.
        test::typeKeys(d, u"Avis au public\n"_s);
        EXPECT_FALSE(d->isOpen()) << "Enter left the dialog open";
        d->reject();
    });
    const std::optional<LegalDocument> document = test::awaitTask(this->document());
    // The confirmed document carries the typed title.
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->title, u"Avis au public"_s);

    struct Case
    {
        const char *name;
        QString typed;
        std::optional<QString> made; // none: the dialog stays open
    };
    // A tab moves to the precision field, so "Permis" does not reach the name. A name of blanks is
    // not accepted: Enter leaves the dialog open, and the reject below makes the result empty.
    const Case cases[] = {
        {"a name", u"Travaux\n"_s, u"Travaux"_s},
        {"the precision after Tab", u"Urbanisme\tPermis\n"_s, u"Urbanisme"_s},
        {"a blank name does nothing", u"  \n"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool stayed = false;
        test::whenDialogNamed(u"legalRubricDialog"_s, [&](OverlayDialog *d) {
            test::typeKeys(d, c.typed);
            // Whether the dialog is still open is read right after the typed Enter, before any
            // reject, so a refused Enter shows as stayed.
            stayed = d->isOpen();
            if (stayed) d->reject();
        });
        const std::optional<LegalRubric> rubric =
            test::awaitTask(LegalRubricDialog::show(&window, {}));
        EXPECT_EQ(stayed, !c.made.has_value());
        // The rubric's name is compared as an optional, so "no rubric" and "a rubric with another
        // name" both fail against made.
        EXPECT_EQ(rubric ? std::optional(rubric->name) : std::nullopt, c.made);
    }
}

} // namespace
} // namespace vp
