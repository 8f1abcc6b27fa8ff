// The "Documents" page of the legal board editor driven as a user would, on the fixed clock and
// the scripted file chooser: folders, search, states around midnight, opening everything, posting
// (into a sub-folder, cancelled), editing, removing and purging, with the boards they leave.
#include "support/fake_file_picker.h"
#include "support/fixed_clock.h"
#include "support/focus_contrast.h"
#include "support/legal_editor_fixture.h"
#include "support/qstring_printers.h"
#include "support/tab_walk.h"
#include "ui/kit/choice_chip.h"
#include "ui/legal_board/legal_documents_tab.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

LegalDocument document(const QString &id, const QString &rubricId, const QString &title,
                       QDateTime publishedAt, std::optional<QDate> lastDay)
{
    LegalDocument d;
    d.id = id;
    d.rubricId = rubricId;
    d.title = title;
    d.publishedAt = std::move(publishedAt);
    d.lastDay = lastDay;
    d.fileName = id + u".pdf"_s;
    d.kind = u"pdf"_s;
    d.sizeBytes = 4096;
    return d;
}

using test::legalRubric;

// Avis (10 days) with its sub-folder Enquêtes (until a date), Conseil (empty), and Orphelin,
// whose parent is gone, listed first. Arrêté du maire is shown until 12 March 2025, Enquête
// publique starts on the 20th, the Orphelin's Avis de passage ended on 1 March.
LegalBoardConfig smallBoard()
{
    LegalBoardConfig board;
    board.rubrics = {legalRubric(u"x"_s, u"Orphelin"_s, u"1m"_s, u"gone"_s),
                     legalRubric(u"a"_s, u"Avis"_s, u"10d"_s),
                     legalRubric(u"e"_s, u"Enquêtes"_s, u"until"_s, u"a"_s),
                     legalRubric(u"c"_s, u"Conseil"_s, u"1m"_s)};
    board.documents = {
        document(u"d1"_s, u"a"_s, u"Arrêté du maire"_s, QDateTime(QDate(2025, 3, 1), QTime(8, 0)),
                 QDate(2025, 3, 12)),
        document(u"d2"_s, u"e"_s, u"Enquête publique"_s, QDateTime(QDate(2025, 3, 20), QTime(9, 0)),
                 std::nullopt),
        document(u"d3"_s, u"x"_s, u"Avis de passage"_s, QDateTime(QDate(2025, 2, 1), QTime(8, 0)),
                 QDate(2025, 3, 1)),
    };
    board.files = {{u"d1.pdf"_s, u"/m/d1.pdf"_s},
                   {u"d2.pdf"_s, u"/m/d2.pdf"_s},
                   {u"d3.pdf"_s, u"/m/d3.pdf"_s}};
    return board;
}

QStringList documentIds(const LegalBoardConfig &board)
{
    QStringList ids;
    for (const LegalDocument &d : board.documents)
        ids << d.id;
    return ids;
}

class LegalDocumentsTabTest : public test::LegalEditorFixture
{
  protected:
    void openBoard(const LegalBoardConfig &board,
                   QDateTime now = QDateTime(QDate(2025, 3, 12), QTime(10, 42)))
    {
        test::fakeClock(*services).set(std::move(now));
        page = openOnPage<LegalDocumentsTab>(board, u"legalDocumentsPage"_s);
        ASSERT_TRUE(page);
    }

    template <typename T> T *find(const QString &name) const { return child<T>(name); }

    // What the row `name`, which draws its texts itself, says it shows under `property`.
    QString said(const QString &name, const char *property) const
    {
        auto *row = page->findChild<QWidget *>(name);
        return row ? row->property(property).toString() : u"<none>"_s;
    }

    // The page as read from top to bottom: the purge button, the no-match line, each folder
    // ("+" closed, "-" open, "  " before a sub-folder) with its count and " à retirer" line, and
    // each document row with its dates and state.
    QString shown() const
    {
        QStringList lines;
        if (auto *purge = page->findChild<QPushButton *>(u"legalPurge"_s))
            lines << u"[%1]"_s.arg(purge->text());
        if (auto *none = page->findChild<QLabel *>(u"legalNoMatch"_s)) lines << none->text();
        // A line kept from an earlier drawing was made before the lines around it: the lines are
        // read in the order they stand on the page.
        QList<QWidget *> widgets = page->findChildren<QWidget *>();
        std::stable_sort(widgets.begin(), widgets.end(), [this](QWidget *a, QWidget *b) {
            return a->mapTo(page, QPoint()).y() < b->mapTo(page, QPoint()).y();
        });
        for (QWidget *w : std::as_const(widgets)) {
            const QString name = w->objectName();
            if (name.startsWith(u"legalFolderHeader_"_s)) {
                QString line = (w->property("sub").toBool() ? u"  "_s : QString()) +
                               (w->property("open").toBool() ? u"- "_s : u"+ "_s) +
                               w->property("name").toString() + u" ("_s +
                               w->property("count").toString() + u")"_s;
                if (const QString late = w->property("toRemove").toString(); !late.isEmpty())
                    line += u" "_s + late;
                lines << line;
            } else if (name.startsWith(u"legalFolderEmpty_"_s)) {
                lines << u"    Aucun document"_s;
            } else if (name.startsWith(u"legalDocument_"_s)) {
                lines << u"    "_s + w->property("title").toString() + u" | "_s +
                             w->property("subtitle").toString() + u" | "_s +
                             w->property("state").toString();
            }
        }
        // The rows show French no-break spaces; the cases are written with plain ones.
        return lines.join(u'\n').replace(QChar(kNoBreakSpace), u' ');
    }

    void search(const QString &typed)
    {
        // As typed: keyClicks knows no accented letter.
        QLineEdit *field = find<QLineEdit>(u"legalDocumentSearch"_s);
        field->setText(typed);
        emit field->textEdited(typed);
    }

    void tapHeader(const QString &id)
    {
        QWidget *header = find<QWidget>(u"legalFolderHeader_"_s + id);
        QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(5, 5));
        test::runQueuedEvents();
    }

    QPushButton *openAll() const { return find<QPushButton>(u"legalOpenAll"_s); }

    // Answers the next alert by pressing `button`, after reading it.
    QPointer<QTimer> answerAlert(const QString &button, test::Alert *read)
    {
        return test::whenDialogNamed(u"alertDialog"_s, [button, read](OverlayDialog *d) {
            *read = test::readAlert(d);
            test::pressButton(d, button);
        });
    }

    LegalDocumentsTab *page = nullptr;
};

TEST_F(LegalDocumentsTabTest, FoldersSearchAndOpeningThem)
{
    openBoard(smallBoard());
    // Everything starts closed; the stray comes after the real home folders; the purge button
    // counts the document past its last day.
    EXPECT_EQ(shown(), u"[Supprimer les documents retirés (1)]\n"
                       u"+ Avis (2 documents)\n"
                       u"+ Conseil (0 document)\n"
                       u"+ Orphelin (1 document)"_s);
    EXPECT_EQ(openAll()->text(), u"Tout ouvrir"_s);
    EXPECT_FALSE(editor->isDirty());

    tapHeader(u"c"_s);
    EXPECT_EQ(shown(), u"[Supprimer les documents retirés (1)]\n"
                       u"+ Avis (2 documents)\n"
                       u"- Conseil (0 document)\n"
                       u"    Aucun document\n"
                       u"+ Orphelin (1 document)"_s);

    openAll()->click();
    test::runQueuedEvents();
    EXPECT_EQ(openAll()->text(), u"Tout fermer"_s);
    const QString everything =
        (u"[Supprimer les documents retirés (1)]\n"
         u"- Avis (2 documents)\n"
         u"    Arrêté du maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | Affiché\n"
         u"  - Enquêtes (1 document)\n"
         u"    Enquête publique | Affiché depuis le 20/03/2025 · 4 Ko | Programmé\n"
         u"- Conseil (0 document)\n"
         u"    Aucun document\n"
         u"- Orphelin (1 document)\n"
         u"    Avis de passage | Affiché du 01/02/2025 au 01/03/2025 · 4 Ko | Retiré"_s);
    EXPECT_EQ(shown(), everything);
    // Closing one sub-folder by hand: not everything is open any more.
    tapHeader(u"e"_s);
    EXPECT_EQ(openAll()->text(), u"Tout ouvrir"_s);
    openAll()->click();
    test::runQueuedEvents();
    EXPECT_EQ(shown(), everything);
    openAll()->click();
    test::runQueuedEvents();
    EXPECT_EQ(openAll()->text(), u"Tout ouvrir"_s);

    struct Case
    {
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        // Accents and case do not count; every folder with a match is open, the others go.
        {u"ARRETE"_s,
         u"- Avis (1 document)\n"
         u"    Arrêté du maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | Affiché"_s},
        {u"  enquête "_s,
         u"- Avis (1 document)\n"
         u"  - Enquêtes (1 document)\n"
         u"    Enquête publique | Affiché depuis le 20/03/2025 · 4 Ko | Programmé"_s},
        // Spaces only are no search: the closed folders and the purge button are back.
        {u"   "_s, u"[Supprimer les documents retirés (1)]\n"
                   u"+ Avis (2 documents)\n"
                   u"+ Conseil (0 document)\n"
                   u"+ Orphelin (1 document)"_s},
        {u" Budget  "_s, u"Aucun document ne contient « Budget »."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        search(c.typed);
        EXPECT_EQ(shown(), c.shown);
        const bool searching = !c.typed.trimmed().isEmpty();
        EXPECT_EQ(openAll()->isEnabled(), !searching);
        EXPECT_TRUE(find<QToolButton>(u"legalSearchClear"_s)->isVisibleTo(page));
    }
    // While searching a header does not close its folder.
    search(u"arrete"_s);
    tapHeader(u"a"_s);
    EXPECT_TRUE(shown().startsWith(u"- Avis"_s));
    find<QToolButton>(u"legalSearchClear"_s)->click();
    test::runQueuedEvents();
    EXPECT_EQ(find<QLineEdit>(u"legalDocumentSearch"_s)->text(), QString());
    EXPECT_FALSE(find<QToolButton>(u"legalSearchClear"_s)->isVisibleTo(page));
    EXPECT_TRUE(shown().startsWith(u"[Supprimer"_s));
    EXPECT_FALSE(editor->isDirty()) << "opening folders and searching change nothing";
}

// Each keystroke searches within what the last one found when it extends it, and the whole board
// otherwise; a change of the board while searching is searched and dated afresh.
TEST_F(LegalDocumentsTabTest, SearchesFollowTheTypingAndTheChangesOfTheBoard)
{
    openBoard(smallBoard());
    const QString maire =
        u"    Arrêté du maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | Affiché"_s;
    const QString enquete =
        u"    Enquête publique | Affiché depuis le 20/03/2025 · 4 Ko | Programmé"_s;
    const std::pair<QString, QString> typing[] = {
        {u"e"_s, u"- Avis (2 documents)\n"_s + maire + u"\n  - Enquêtes (1 document)\n"_s +
                     enquete +
                     u"\n- Orphelin (1 document)\n    Avis de passage | Affiché du "
                     u"01/02/2025 au 01/03/2025 · 4 Ko | Retiré"_s},
        {u"en"_s, u"- Avis (1 document)\n  - Enquêtes (1 document)\n"_s + enquete},
        {u"enx"_s, u"Aucun document ne contient « enx »."_s},
        // Shorter: no longer within the last search.
        {u"e"_s, QString()},
        {u"ARR"_s, u"- Avis (1 document)\n"_s + maire},
    };
    QString all;
    for (const auto &[typed, expected] : typing) {
        SCOPED_TRACE(typed.toStdString());
        search(typed);
        if (all.isEmpty()) all = shown();
        EXPECT_EQ(shown(), expected.isNull() ? all : expected);
    }
    // A title that now matches, and a last day that now is over.
    editor->change([&] {
        editor->board().documents[1].title = u"Arrêté d’enquête"_s;
        editor->board().documents[0].lastDay = QDate(2025, 3, 11);
    });
    EXPECT_EQ(shown(), u"- Avis (2 documents)\n    Arrêté du maire | Affiché du 01/03/2025 au "
                       u"11/03/2025 · 4 Ko | Retiré\n  - Enquêtes (1 document)\n    Arrêté "
                       u"d’enquête | Affiché depuis le 20/03/2025 · 4 Ko | Programmé"_s);
}

TEST_F(LegalDocumentsTabTest, ARowFollowsItsTitleWhenItWrapsAndWhenItNoLongerDoes)
{
    openBoard(smallBoard());
    openAll()->click();
    // The line of the card that holds the row shown now: a row left behind by a redraw is hidden
    // until it is deleted.
    const auto lineHeight = [&] {
        for (QWidget *row : page->findChildren<QWidget *>(u"legalDocument_d1"_s)) {
            if (!row->parentWidget()->isHidden()) return row->parentWidget()->height();
        }
        return -1;
    };
    const int oneLine = lineHeight();
    ASSERT_GT(oneLine, 0);
    const auto retitle = [&](const QString &title) {
        editor->change([&] { editor->board().documents.first().title = title; });
        test::runQueuedEvents();
    };
    retitle(u"Arrêté municipal portant réglementation "_s.repeated(8));
    EXPECT_GT(lineHeight(), oneLine);
    retitle(u"Arrêté du maire"_s);
    EXPECT_EQ(lineHeight(), oneLine);
}

// A long list is drawn before its lines out of view are measured: they are given the height of a
// one-line document until they are, and must take their own height then, wherever the view is.
TEST_F(LegalDocumentsTabTest, ALineOutOfViewTakesItsOwnHeightOnceMeasured)
{
    LegalBoardConfig board = smallBoard();
    const QDateTime published(QDate(2025, 3, 1), QTime(8, 0));
    for (int i = 0; i < 1500; ++i)
        board.documents.append(
            document(u"n%1"_s.arg(i), u"c"_s, u"Avis n° %1"_s.arg(i), published, std::nullopt));
    board.documents.append(document(u"long"_s, u"c"_s,
                                    u"Arrêté municipal portant réglementation "_s.repeated(8),
                                    published, std::nullopt));
    openBoard(board);
    openAll()->click();
    const auto lineHeight = [&](const QString &id) {
        for (QWidget *row : page->findChildren<QWidget *>(u"legalDocument_"_s + id)) {
            if (!row->parentWidget()->isHidden()) return row->parentWidget()->height();
        }
        return -1;
    };
    const int oneLine = lineHeight(u"n0"_s);
    ASSERT_GT(oneLine, 0);
    auto *bar = find<QScrollArea>(u"legalDocumentsScroll"_s)->verticalScrollBar();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            bar->setValue(bar->maximum());
            return lineHeight(u"long"_s) > oneLine;
        },
        10000));
}

// With the keyboard alone: Tab reaches every folder header and document, each drawing a focus
// ring at 3:1 all round; Enter or Space on a document opens it as a tap does, and on a header
// opens or closes its folder, the focus staying on that header.
TEST_F(LegalDocumentsTabTest, TheKeyboardReachesAndOpensFoldersAndDocuments)
{
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    openBoard(smallBoard());
    openAll()->click();
    test::runQueuedEvents();
    QStringList rows;
    for (QWidget *stop : test::tabStops(&window)) {
        const QString name = stop->objectName();
        if (!name.startsWith(u"legalFolderHeader_"_s) && !name.startsWith(u"legalDocument_"_s))
            continue;
        rows << name;
        const std::string gap = test::focusGapOf(stop);
        EXPECT_TRUE(gap.empty()) << name.toStdString() << ": " << gap;
    }
    EXPECT_EQ(rows, (QStringList{u"legalFolderHeader_a"_s, u"legalDocument_d1"_s,
                                 u"legalFolderHeader_e"_s, u"legalDocument_d2"_s,
                                 u"legalFolderHeader_c"_s, u"legalFolderHeader_x"_s,
                                 u"legalDocument_d3"_s}));

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QString opened;
        QPointer<QTimer> dialog =
            test::whenDialogNamed(u"legalDocumentDialog"_s, [&opened](OverlayDialog *d) {
                opened = d->findChild<QLineEdit *>(u"documentTitle"_s)->text();
                d->findChild<QPushButton *>(u"documentCancel"_s)->click();
            });
        QWidget *row = find<QWidget>(u"legalDocument_d2"_s);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, key);
        ASSERT_TRUE(test::waitUntilAnswered(dialog));
        EXPECT_EQ(opened, u"Enquête publique"_s);
        ASSERT_TRUE(test::waitForNoDialog());
    }

    // The header is drawn again with its folder: the new one has the focus, and the next key
    // closes the folder again.
    const auto pressOnConseil = [&](Qt::Key key) {
        QWidget *header = QApplication::focusWidget();
        ASSERT_TRUE(header);
        ASSERT_EQ(header->objectName(), u"legalFolderHeader_c"_s);
        QTest::keyClick(header, key);
        test::runQueuedEvents();
    };
    find<QWidget>(u"legalFolderHeader_c"_s)->setFocus(Qt::TabFocusReason);
    pressOnConseil(Qt::Key_Space);
    EXPECT_FALSE(shown().contains(u"- Conseil"_s));
    pressOnConseil(Qt::Key_Return);
    EXPECT_TRUE(shown().contains(u"- Conseil (0 document)\n    Aucun document"_s));
    pressOnConseil(Qt::Key_Enter);
    EXPECT_TRUE(shown().contains(u"+ Conseil"_s));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"legalFolderHeader_c"_s);
    EXPECT_FALSE(editor->isDirty());
}

TEST_F(LegalDocumentsTabTest, StatesAroundMidnightWithAndWithoutKeepingExpiredDocuments)
{
    struct Case
    {
        QTime at;
        int day;
        bool keepExpired;
        QString shown;
    };
    const Case cases[] = {
        {QTime(23, 59), 12, false,
         u"- Avis (1 document)\n    Arrêté du maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | "
         u"Affiché"_s},
        {QTime(0, 0), 13, false,
         u"[Supprimer les documents retirés (1)]\n- Avis (1 document)\n    Arrêté du maire | "
         u"Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | Retiré"_s},
        {QTime(23, 59), 12, true,
         u"- Avis (1 document)\n    Arrêté du maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | "
         u"Affiché"_s},
        {QTime(0, 0), 13, true,
         u"[Supprimer les documents à retirer (1)]\n- Avis (1 document) 1 à retirer\n    Arrêté du "
         u"maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | À retirer"_s},
    };
    LegalBoardConfig board;
    board.rubrics = {legalRubric(u"a"_s, u"Avis"_s, u"10d"_s)};
    board.documents = {document(u"d1"_s, u"a"_s, u"Arrêté du maire"_s,
                                QDateTime(QDate(2025, 3, 1), QTime(8, 0)), QDate(2025, 3, 12))};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day * 100 + c.keepExpired);
        board.keepExpired = c.keepExpired;
        openBoard(board, QDateTime(QDate(2025, 3, c.day), c.at));
        openAll()->click();
        test::runQueuedEvents();
        EXPECT_EQ(shown(), c.shown);
        const bool late = c.day == 13;
        EXPECT_EQ(said(u"legalDocument_d1"_s, "stateBackground"),
                  !late ? u"#DFF3E4"_s : (c.keepExpired ? u"#FDEBD3"_s : u"#F1E4E4"_s));
        delete editor.data();
        test::runQueuedEvents();
    }

    // Switching the setting on the settings page redraws the chips.
    board.keepExpired = false;
    openBoard(board, QDateTime(QDate(2025, 3, 13), QTime(0, 0)));
    openAll()->click();
    editor->tabs()->setCurrentIndex(3);
    // The change is made on the settings page; the documents page shows it when it comes back.
    child<QAbstractButton>(u"legalExpiryManual"_s)->click();
    ASSERT_TRUE(editor->board().keepExpired);
    editor->tabs()->setCurrentWidget(page);
    EXPECT_EQ(said(u"legalDocument_d1"_s, "state"), u"À retirer"_s);
    EXPECT_EQ(said(u"legalFolderHeader_a"_s, "toRemove"), u"1 à retirer"_s);
}

TEST_F(LegalDocumentsTabTest, RemovingOneAndPurgingTheExpiredOnes)
{
    struct Case
    {
        const char *name;
        bool keepExpired;
        QDateTime now;
        QString purgeButton; // empty: removes d1 with its own button
        test::Alert question;
        QString press;
        QStringList left;
    };
    const Case cases[] = {
        {"remove one",
         false,
         QDateTime(QDate(2025, 3, 12), QTime(10, 0)),
         {},
         {u"Retirer ce document ?"_s,
          u"« Arrêté du maire » disparaîtra de la borne au prochain envoi."_s,
          {u"Annuler"_s, u"Retirer"_s}},
         u"Retirer"_s,
         {u"d2"_s, u"d3"_s}},
        {"removal cancelled",
         false,
         QDateTime(QDate(2025, 3, 12), QTime(10, 0)),
         {},
         {u"Retirer ce document ?"_s,
          u"« Arrêté du maire » disparaîtra de la borne au prochain envoi."_s,
          {u"Annuler"_s, u"Retirer"_s}},
         u"Annuler"_s,
         {u"d1"_s, u"d2"_s, u"d3"_s}},
        {"purge one, kept on the kiosks",
         true,
         QDateTime(QDate(2025, 3, 12), QTime(10, 0)),
         u"Supprimer les documents à retirer (1)"_s,
         {u"Supprimer les documents à retirer ?"_s,
          u"1 document dont la date de fin est passée disparaîtra de la borne au prochain envoi "
          u"et sera effacé de cette liste."_s,
          {u"Annuler"_s, u"Supprimer"_s}},
         u"Supprimer"_s,
         {u"d1"_s, u"d2"_s}},
        {"purge three",
         false,
         QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
         u"Supprimer les documents retirés (3)"_s,
         {u"Supprimer les documents retirés ?"_s,
          u"3 documents dont la date de fin est passée seront effacés de cette liste."_s,
          {u"Annuler"_s, u"Supprimer"_s}},
         u"Supprimer"_s,
         {u"d2"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegalBoardConfig board = smallBoard();
        board.keepExpired = c.keepExpired;
        // A third one past its end by the new year.
        board.documents.append(document(u"d4"_s, u"c"_s, u"Budget"_s,
                                        QDateTime(QDate(2025, 1, 1), QTime(8, 0)),
                                        QDate(2025, 6, 30)));
        openBoard(board, c.now);
        openAll()->click();
        test::Alert question;
        answerAlert(c.press, &question);
        if (c.purgeButton.isEmpty()) {
            find<QToolButton>(u"legalDocumentRemove_d1"_s)->click();
        } else {
            auto *purge = find<QPushButton>(u"legalPurge"_s);
            EXPECT_EQ(purge->text(), c.purgeButton);
            purge->click();
        }
        ASSERT_TRUE(test::waitForNoDialog());
        EXPECT_EQ(question.title, withNonBreakingSpaces(c.question.title));
        EXPECT_EQ(question.text, withNonBreakingSpaces(c.question.text));
        EXPECT_EQ(question.buttons, c.question.buttons);
        QStringList expected = c.left;
        if (c.name != std::string("purge three")) expected << u"d4"_s;
        EXPECT_EQ(documentIds(editor->board()), expected);
        EXPECT_EQ(editor->board().files.size(), 3) << "the files stay listed";
        EXPECT_EQ(editor->isDirty(), c.press != u"Annuler"_s);
        // The open folders stay as they were.
        EXPECT_EQ(openAll()->text(), u"Tout fermer"_s);
        delete editor.data();
        test::runQueuedEvents();
    }
}

TEST_F(LegalDocumentsTabTest, PurgeTakesOnlyTheDocumentsListedWhenItAsked)
{
    openBoard(smallBoard());
    test::Alert question;
    QPointer<QTimer> answer = test::whenDialogNamed(u"alertDialog"_s, [&](OverlayDialog *d) {
        question = test::readAlert(d);
        // Midnight passes while the question is open: Arrêté du maire expires too.
        test::fakeClock(*services).set(QDateTime(QDate(2025, 3, 13), QTime(0, 0)));
        test::pressButton(d, u"Supprimer"_s);
    });
    find<QPushButton>(u"legalPurge"_s)->click();
    ASSERT_TRUE(test::waitUntilAnswered(answer));
    EXPECT_TRUE(question.text.startsWith(withNonBreakingSpaces(u"1 document"_s)));
    EXPECT_EQ(documentIds(editor->board()), (QStringList{u"d1"_s, u"d2"_s}));
}

class LegalPostingTest : public LegalDocumentsTabTest
{
  protected:
    // A picked file of `bytes` bytes in a folder of the case's own.
    QString pickedFile(const QString &name, qint64 bytes = 3000)
    {
        const QString path = source.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        return path;
    }

    QStringList mediaFiles() const
    {
        return QDir(services->media.folderPath()).entryList(QDir::Files, QDir::Name);
    }

    // Posts `path` with `post` while the document dialog is answered by `answer`.
    void post(const QString &path, const std::function<void()> &press,
              const std::function<void(OverlayDialog *)> &answer)
    {
        test::fakeFiles(*services).answer(path);
        QPointer<QTimer> dialog = test::whenDialogNamed(u"legalDocumentDialog"_s, answer);
        press();
        ASSERT_TRUE(test::waitUntilAnswered(dialog));
    }

    QTemporaryDir source;
};

TEST_F(LegalPostingTest, PostingIntoTheAskedOrFirstRubricOpensItsFolders)
{
    struct Case
    {
        const char *name;
        QString button; // on the page
        QString picked;
        QString rubric;           // chosen in the dialog; empty: the one proposed
        QString expectedDocument; // the board's new document as the players read it; %1 its id
        QString openFolders;
    };
    const Case cases[] = {
        {"into the first folder shown",
         u"legalPostDocument"_s,
         u"arrete_du_12_mars.PDF"_s,
         {},
         uR"({"id":"%1","rubricId":"a","title":"arrete du 12 mars","publishedAt":"2025-03-12T10:42",)"
         uR"("lastDay":"2025-03-22","fileName":"legal_doc_0badcaf%2.pdf","kind":"pdf","sizeBytes":3000})"_s,
         u"[Supprimer les documents retirés (1)]\n"
         u"- Avis (3 documents)\n"
         u"    Arrêté du maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | Affiché\n"
         u"    arrete du 12 mars | Affiché du 12/03/2025 au 22/03/2025 · 3 Ko | Affiché\n"
         u"  + Enquêtes (1 document)\n"
         u"+ Conseil (0 document)\n"
         u"+ Orphelin (1 document)"_s},
        // The rubric kept until a date keeps the day proposed by the first one.
        {"into a sub-folder, which opens with its parent", u"legalPostDocument"_s, u"plan.png"_s,
         u"e"_s,
         uR"({"id":"%1","rubricId":"e","title":"plan","publishedAt":"2025-03-12T10:42",)"
         uR"("lastDay":"2025-03-22","fileName":"legal_doc_0badcaf%2.png","kind":"image","sizeBytes":3000})"_s,
         u"[Supprimer les documents retirés (1)]\n"
         u"- Avis (3 documents)\n"
         u"    Arrêté du maire | Affiché du 01/03/2025 au 12/03/2025 · 4 Ko | Affiché\n"
         u"  - Enquêtes (2 documents)\n"
         u"    Enquête publique | Affiché depuis le 20/03/2025 · 4 Ko | Programmé\n"
         u"    plan | Affiché du 12/03/2025 au 22/03/2025 · 3 Ko | Affiché\n"
         u"+ Conseil (0 document)\n"
         u"+ Orphelin (1 document)"_s},
        {"with a folder's own button",
         u"legalFolderPost_c"_s,
         u"pv.pdf"_s,
         {},
         uR"({"id":"%1","rubricId":"c","title":"pv","publishedAt":"2025-03-12T10:42",)"
         uR"("lastDay":"2025-04-12","fileName":"legal_doc_0badcaf%2.pdf","kind":"pdf","sizeBytes":3000})"_s,
         u"[Supprimer les documents retirés (1)]\n"
         u"+ Avis (2 documents)\n"
         u"- Conseil (1 document)\n"
         u"    pv | Affiché du 12/03/2025 au 12/04/2025 · 3 Ko | Affiché\n"
         u"+ Orphelin (1 document)"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openBoard(smallBoard(), QDateTime(QDate(2025, 3, 12), QTime(10, 42, 31)));
        // Each case its own name: the media folder keeps the copies of the cases before.
        const QString digit = QString::number(&c - cases);
        editor->setNewId(
            [digit] { return u"0BADCAF"_s + digit + u"-1111-4111-8111-111111111111"_s; });
        QString title;
        post(
            pickedFile(c.picked), [&] { find<QPushButton>(c.button)->click(); },
            [&](OverlayDialog *d) {
                title = d->findChild<QLabel *>(u"documentDialogTitle"_s)->text();
                if (!c.rubric.isEmpty()) {
                    auto *rubrics = d->findChild<QComboBox *>(u"documentRubric"_s);
                    const int index = rubrics->findData(c.rubric);
                    rubrics->setCurrentIndex(index);
                    emit rubrics->activated(index);
                }
                d->findChild<QPushButton *>(u"documentSave"_s)->click();
            });
        EXPECT_EQ(title, u"Nouveau document"_s);
        const LegalBoardConfig &board = editor->board();
        ASSERT_EQ(board.documents.size(), 4);
        const Json wire = editor->board().toWire(u"KEY"_s).at("documents").at(3);
        const QString id = board.documents.last().id;
        EXPECT_EQ(wire, Json::parse(c.expectedDocument.arg(id, digit).toStdString()));
        const QString copy =
            services->media.folderPath() + u"/"_s + board.documents.last().fileName;
        EXPECT_EQ(board.files.last(),
                  (std::pair<QString, QString>{board.documents.last().fileName, copy}));
        EXPECT_TRUE(QFileInfo::exists(copy));
        EXPECT_EQ(shown(), c.openFolders);
        EXPECT_TRUE(editor->isDirty());
        delete editor.data();
        test::runQueuedEvents();
    }
}

TEST_F(LegalPostingTest, ACancelledDialogDeletesTheCopyAndChangesNothing)
{
    openBoard(smallBoard());
    const QStringList before = mediaFiles();
    bool copied = false;
    post(
        pickedFile(u"avis.pdf"_s), [&] { find<QPushButton>(u"legalPostDocument"_s)->click(); },
        [&](OverlayDialog *d) {
            copied = mediaFiles().size() == before.size() + 1;
            d->findChild<QPushButton *>(u"documentCancel"_s)->click();
        });
    EXPECT_TRUE(copied);
    EXPECT_EQ(mediaFiles(), before);
    EXPECT_EQ(editor->board().toWire(u"KEY"_s), smallBoard().toWire(u"KEY"_s));
    EXPECT_EQ(editor->board().files, smallBoard().files);
    EXPECT_FALSE(editor->isDirty());
}

TEST_F(LegalPostingTest, WithoutARubricNothingIsPicked)
{
    LegalBoardConfig board;
    openBoard(board);
    find<QPushButton>(u"legalPostDocument"_s)->click();
    test::runQueuedEvents();
    EXPECT_EQ(lastSnack(), u"Créez d'abord une rubrique."_s);
    EXPECT_TRUE(test::fakeFiles(*services).requests().isEmpty());
    EXPECT_FALSE(editor->isDirty());
}

TEST_F(LegalPostingTest, EditingReplacesTheDocumentInPlaceAndKeepsTheOpenFolders)
{
    openBoard(smallBoard());
    openAll()->click();
    tapHeader(u"c"_s);
    QPointer<QTimer> dialog = test::whenDialogNamed(u"legalDocumentDialog"_s, [](OverlayDialog *d) {
        EXPECT_EQ(d->findChild<QLabel *>(u"documentDialogTitle"_s)->text(),
                  u"Modifier le document"_s);
        auto *title = d->findChild<QLineEdit *>(u"documentTitle"_s);
        title->setText(u"  Arrêté n° 12  "_s);
        d->findChild<QPushButton *>(u"documentSave"_s)->click();
    });
    QWidget *row = find<QWidget>(u"legalDocument_d1"_s);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 5));
    ASSERT_TRUE(test::waitUntilAnswered(dialog));
    EXPECT_EQ(documentIds(editor->board()), (QStringList{u"d1"_s, u"d2"_s, u"d3"_s}));
    EXPECT_EQ(editor->board().documents.first().title, u"Arrêté n° 12"_s);
    EXPECT_EQ(editor->board().documents.first().lastDay, QDate(2025, 3, 12));
    EXPECT_TRUE(shown().contains(u"+ Conseil"_s)) << "the closed folder stays closed";
    EXPECT_TRUE(shown().contains(u"- Avis"_s));
    EXPECT_TRUE(editor->isDirty());
}

} // namespace
} // namespace vp
