// The "Rubriques" page of the legal board editor on a small board: what each row says, moving
// home rubrics with their sub-folders, deleting, adding, editing and the offer to give a new
// duration to a rubric's documents.
#include "models/legal/legal_duration.h"
#include "support/legal_editor_fixture.h"
#include "support/qstring_printers.h"
#include "support/shown_order.h"
#include "ui/kit/lazy_column.h"
#include "ui/legal_board/legal_rubrics_tab.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

using test::Alert;

// Thin wrapper so the cases read as rubric(id, name, duration[, parent]). Leaving the parent out
// gives a rubric with no parent, which the tests below treat as a home rubric unless it sits in a
// parent loop.
LegalRubric rubric(const QString &id, const QString &name, const QString &duration,
                   std::optional<QString> parentId = std::nullopt)
{
    return test::legalRubric(id, name, duration, std::move(parentId));
}

// Every document gets the same fixed publication time and last day. The duration test can then
// compare each document's lastDay against one shared value and recompute the expected new one from
// that same publication time.
LegalDocument document(const QString &id, const QString &rubricId)
{
    LegalDocument d;
    d.id = id;
    d.rubricId = rubricId;
    // The file name is the id plus ".pdf", e.g. "d1" gives "d1.pdf", which matches the only entry
    // smallBoard puts in board.files.
    d.fileName = id + u".pdf"_s;
    d.kind = u"pdf"_s;
    d.publishedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 5));
    d.lastDay = QDate(2026, 5, 9);
    return d;
}

// État civil (2 months, 1 document) with its sub-folder Décès (10 days, 2 documents), Travaux
// (empty), Urbanisme with its sub-folder Permis, and a stray whose parent is gone, listed among
// them in a mixed order (a stored board reads back in display order).
LegalBoardConfig smallBoard()
{
    LegalBoardConfig board;
    // Stored order is s1, h1, x, h2, h3, s3. Once opened, the editor's board and its rows read h1,
    // s1, h2, h3, s3, x: each sub-folder under its home rubric and the stray last, as the
    // cancelled-delete case checks.
    board.rubrics = {rubric(u"s1"_s, u"Décès"_s, u"10d"_s, u"h1"_s),
                     rubric(u"h1"_s, u"État civil"_s, u"2m"_s),
                     rubric(u"x"_s, u"Orphelin"_s, u"1m"_s, u"disparu"_s),
                     rubric(u"h2"_s, u"Travaux"_s, u"15d"_s),
                     rubric(u"h3"_s, u"Urbanisme"_s, u"1m"_s),
                     rubric(u"s3"_s, u"Permis"_s, u"1m"_s, u"h3"_s)};
    // d1 belongs to h1 and d2, d3 to its sub-folder s1. So s1's row counts 2 documents and h1's
    // counts 3, its own plus its sub-folder's.
    board.documents = {document(u"d1"_s, u"h1"_s), document(u"d2"_s, u"s1"_s),
                       document(u"d3"_s, u"s1"_s)};
    // Only d1 has a file entry; the delete test checks that this single entry stays even after d1
    // is removed with its rubric.
    board.files = {{u"d1.pdf"_s, u"/m/d1.pdf"_s}};
    return board;
}

// Keeps the list's order, so comparisons against it check order as well as membership.
QStringList idsOf(const QList<LegalRubric> &rubrics)
{
    QStringList ids;
    for (const LegalRubric &r : rubrics)
        ids << r.id;
    return ids;
}

class LegalRubricsTabTest : public test::LegalEditorFixture
{
  protected:
    // Reassigns `tab` on every open, so cases that delete the editor and reopen a board always
    // look at the new editor's tab.
    void openBoard(const LegalBoardConfig &board)
    {
        open(itemOf(board));
        tab = editor->findChild<LegalRubricsTab *>();
        ASSERT_TRUE(tab);
    }

    // Looks the row up by its object name "rubricRow_<id>"; it is null for a row the lazy column
    // has not made yet.
    QWidget *row(const QString &id) const
    {
        return editor->findChild<QWidget *>(u"rubricRow_"_s + id);
    }

    // The rubrics of the rows made, top to bottom.
    QStringList shownRows() const
    {
        QStringList ids;
        const QRegularExpression rows(u"^rubricRow_"_s);
        // mid(10) drops the ten characters of the "rubricRow_" prefix, e.g. "rubricRow_h1" gives
        // "h1".
        for (QWidget *row : test::shownInOrder<QWidget>(editor, rows))
            ids << row->objectName().mid(10);
        return ids;
    }

    // The scroll area's widget is the LazyColumn that holds the rows, as the empty-board test
    // relies on when it casts it.
    QScrollArea *list() const { return editor->findChild<QScrollArea *>(u"rubricList"_s); }

    QString subtitle(const QString &id) const
    {
        auto *label = editor->findChild<QLabel *>(u"rubricSubtitle_"_s + id);
        return label ? label->text() : u"<none>"_s;
    }

    // Runs `action` while the rubric dialog is answered by `answer`, and the question that may
    // follow by pressing `button` (recorded in `question`).
    void withDialogs(const std::function<void()> &action,
                     const std::function<void(OverlayDialog *)> &answer, const QString &button = {},
                     Alert *question = nullptr)
    {
        // Each watcher is a QTimer held by a QPointer; the wait below treats a null pointer as a
        // watcher that has done its job. A watcher never made, like `alert` when no button is
        // given, counts as done from the start.
        QPointer<QTimer> dialog = test::whenDialogNamed(u"legalRubricDialog"_s, answer);
        QPointer<QTimer> alert;
        // With no button, no answer is set up for a question. A question that comes anyway stays
        // open, and waitForNoDialog then fails.
        if (!button.isEmpty()) {
            alert = test::whenDialogNamed(u"alertDialog"_s, [button, question](OverlayDialog *d) {
                // The question is read before the button is pressed, because pressing closes the
                // dialog.
                if (question) *question = test::readAlert(d);
                test::pressButton(d, button);
            });
        }
        action();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull() && alert.isNull(); }, 5000));
        EXPECT_TRUE(test::waitForNoDialog());
        // Deleting any watcher still alive stops it from answering a dialog of a later case;
        // deleting through a null QPointer does nothing.
        delete dialog.data();
        delete alert.data();
    }

    LegalRubricsTab *tab = nullptr;
};

TEST_F(LegalRubricsTabTest, RowsSayTheDurationTheDocumentsAndTheSubFolders)
{
    openBoard(smallBoard());
    // h1 counts d1 plus s1's d2 and d3, and one sub-folder. Only s1 is labelled "Sous-dossier":
    // the stray x has a parent id too, but its row reads like a home rubric's. A count of zero
    // takes the singular "document".
    const std::pair<QString, QString> cases[] = {
        {u"h1"_s, u"Durée par défaut : 2 mois · 3 documents · 1 sous-dossier"_s},
        {u"s1"_s, u"Sous-dossier · Durée par défaut : 10 jours · 2 documents"_s},
        {u"h2"_s, u"Durée par défaut : 15 jours · 0 document"_s},
        {u"h3"_s, u"Durée par défaut : 1 mois · 0 document · 1 sous-dossier"_s},
        {u"x"_s, u"Durée par défaut : 1 mois · 0 document"_s},
    };
    for (const auto &[id, text] : cases)
        EXPECT_EQ(subtitle(id), withNonBreakingSpaces(text)) << id.toStdString();

    // The stray scrolls with the list, last; only home rubrics have a handle to drag them by.
    EXPECT_EQ(shownRows(), (QStringList{u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s}));
    // The handle's presence must match an id starting with 'h': true for h1 and h2, false for the
    // sub-folder s1 and the stray x.
    for (const QString &id : {u"h1"_s, u"s1"_s, u"h2"_s, u"x"_s}) {
        EXPECT_EQ(row(id)->findChild<QWidget *>(u"rubricDragHandle"_s) != nullptr,
                  id.startsWith(u'h'))
            << id.toStdString();
    }
    // The add-sub-folder button exists on the home rubric h1, but not on the sub-folder s1 nor on
    // the stray x.
    EXPECT_TRUE(editor->findChild<QToolButton *>(u"rubricAddSub_h1"_s));
    EXPECT_FALSE(editor->findChild<QToolButton *>(u"rubricAddSub_s1"_s));
    EXPECT_FALSE(editor->findChild<QToolButton *>(u"rubricAddSub_x"_s));
    QStringList tooltips;
    // FindDirectChildrenOnly keeps only the row's own buttons, in the order they were created: add
    // sub-folder, edit, delete.
    for (QToolButton *b : editor->findChild<QWidget *>(u"rubricRow_h1"_s)
                              ->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        tooltips << b->toolTip();
    EXPECT_EQ(tooltips, (QStringList{u"Ajouter un sous-dossier"_s, u"Modifier"_s, u"Supprimer"_s}));
    EXPECT_EQ(editor->findChild<QPushButton *>(u"rubricAdd"_s)->text(), u"Nouvelle rubrique"_s);
}

TEST_F(LegalRubricsTabTest, ABoardWithoutRubricsShowsAnEmptyList)
{
    openBoard(LegalBoardConfig());
    // With no rubrics, the lazy column has zero rows while the add button is still offered.
    EXPECT_EQ(static_cast<LazyColumn *>(list()->widget())->rowCount(), 0);
    EXPECT_TRUE(editor->findChild<QPushButton *>(u"rubricAdd"_s));
}

// Rubrics whose parents loop (a file from elsewhere) are strays: each is one row below the home
// rubrics.
TEST_F(LegalRubricsTabTest, RubricsInAParentLoopAreEachShownOnce)
{
    LegalBoardConfig board;
    // a's parent is b, b's is c and c's is a, so none of them reaches a home rubric; h is the only
    // home rubric.
    board.rubrics = {rubric(u"a"_s, u"A"_s, u"1m"_s, u"b"_s), rubric(u"h"_s, u"H"_s, u"1m"_s),
                     rubric(u"b"_s, u"B"_s, u"1m"_s, u"c"_s),
                     rubric(u"c"_s, u"C"_s, u"1m"_s, u"a"_s)};
    openBoard(board);
    // The looped rubrics come after the home rubric h, in stored order.
    EXPECT_EQ(shownRows(), (QStringList{u"h"_s, u"a"_s, u"b"_s, u"c"_s}));
    // "c" names "a" as its parent: it is counted there, though drawn as a row of its own.
    EXPECT_EQ(subtitle(u"a"_s).toStdString(),
              withNonBreakingSpaces(u"Durée par défaut : 1 mois · 0 document · 1 sous-dossier"_s)
                  .toStdString());
}

// A board of the most rubrics, flat, in one parent loop, or in one home rubric: the rows come as
// they come into view, each as tall as its texts make it.
TEST_F(LegalRubricsTabTest, RowsAreMadeAsTheyComeIntoView)
{
    // flat: no parents. loop: r_i's parent is r_(i+1), wrapping, so the last one's parent is r0
    // and all of them form one cycle. oneHome: r0 is the only home rubric and every other one is
    // its sub-folder.
    enum class Shape { flat, loop, oneHome };
    for (const Shape shape : {Shape::flat, Shape::loop, Shape::oneHome}) {
        SCOPED_TRACE(int(shape));
        LegalBoardConfig board;
        for (int i = 0; i < kLegalMaxRubrics; ++i) {
            std::optional<QString> parent;
            if (shape == Shape::loop) parent = u"r%1"_s.arg((i + 1) % kLegalMaxRubrics);
            if (shape == Shape::oneHome && i > 0) parent = u"r0"_s;
            board.rubrics.append(rubric(u"r%1"_s.arg(i), u"Rubrique %1"_s.arg(i), u"1m"_s, parent));
        }
        openBoard(board);
        // Lets the lazy column build the rows that fit in view before anything is counted.
        test::runQueuedEvents();
        const auto made = [this] {
            return editor->findChildren<QWidget *>(QRegularExpression(u"^rubricRow_"_s)).size();
        };
        EXPECT_TRUE(editor->findChild<QWidget *>(u"rubricRow_r0"_s));
        EXPECT_GT(made(), 0);
        // Fewer rows than rubrics proves rows are made lazily, in each of the three shapes.
        EXPECT_LT(made(), kLegalMaxRubrics);
        // Scrolling to the maximum brings the end of the list into view. In all three shapes the
        // last rubric comes last, so its row must now exist.
        list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum());
        test::runQueuedEvents();
        EXPECT_TRUE(editor->findChild<QWidget *>(u"rubricRow_r%1"_s.arg(kLegalMaxRubrics - 1)));
        // Every row made, early or late, must have the height its size hint asks for.
        for (QWidget *made : editor->findChildren<QWidget *>(QRegularExpression(u"^rubricRow_"_s)))
            EXPECT_EQ(made->height(), made->sizeHint().height())
                << made->objectName().toStdString();
        // Each shape gets a fresh editor; running queued events lets deferred deletions finish
        // before the next open.
        delete editor.data();
        test::runQueuedEvents();
    }
}

// A change shows in the rows of the rubrics it changes, each kept: the focus in a row stays.
TEST_F(LegalRubricsTabTest, AChangeShowsInTheRowsItChangesKeptInPlace)
{
    openBoard(smallBoard());
    const QStringList ids = {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s};
    // QPointer turns a destroyed row into null, so a row made again would not compare equal to the
    // one recorded here.
    QHash<QString, QPointer<QWidget>> before;
    for (const QString &id : ids) {
        before.insert(id, row(id));
        ASSERT_TRUE(before.value(id)) << id.toStdString();
    }
    // Renames h2 and adds a fourth document to s1 in one change.
    editor->change([&] {
        for (LegalRubric &r : editor->board().rubrics) {
            if (r.id == u"h2"_s) r.name = u"Voirie"_s;
        }
        editor->board().documents.append(document(u"d4"_s, u"s1"_s));
    });
    test::runQueuedEvents();
    // The very same widgets must remain: rows are updated in place, not rebuilt.
    for (const QString &id : ids)
        EXPECT_EQ(row(id), before.value(id)) << id.toStdString();
    // Travaux renamed; Décès has one more document, and État civil counts it.
    EXPECT_EQ(row(u"h2"_s)->findChild<QLabel *>(u"rubricTitle_h2"_s)->text(), u"Voirie"_s);
    // s1 goes from 2 to 3 documents, and h1 from 3 to 4, because h1 also counts its sub-folder's
    // documents.
    EXPECT_EQ(subtitle(u"s1"_s),
              withNonBreakingSpaces(u"Sous-dossier · Durée par défaut : 10 jours · 3 documents"_s));
    EXPECT_EQ(subtitle(u"h1"_s),
              withNonBreakingSpaces(u"Durée par défaut : 2 mois · 4 documents · 1 sous-dossier"_s));
}

TEST_F(LegalRubricsTabTest, NoRubricIsAddedBeyondTheMost)
{
    // A board already at kLegalMaxRubrics rubrics.
    LegalBoardConfig board;
    for (int i = 0; i < kLegalMaxRubrics; ++i)
        board.rubrics.append(rubric(u"r%1"_s.arg(i), u"Rubrique"_s, u"1m"_s));
    openBoard(board);
    // Adding past the maximum shows a snack, opens no dialog and leaves the count unchanged.
    editor->findChild<QPushButton *>(u"rubricAdd"_s)->click();
    test::runQueuedEvents();
    EXPECT_EQ(lastSnack(), u"Un affichage légal compte au plus 100 rubriques."_s);
    EXPECT_EQ(OverlayDialog::topmost(), nullptr);
    EXPECT_EQ(editor->board().rubrics.size(), kLegalMaxRubrics);
}

TEST_F(LegalRubricsTabTest, HomeRubricsMoveWithTheirSubFoldersAndStraysGoLast)
{
    // from and to are places among the home rubrics (h1 = 0, h2 = 1, h3 = 2). A `to` equal to
    // their count, 3, means after the last one. Sub-folders follow their home rubric and the stray
    // stays last.
    struct Case
    {
        const char *name;
        int from;
        int to;
        QStringList order;
    };
    const Case cases[] = {
        {"first below the third", 0, 3, {u"h2"_s, u"h3"_s, u"s3"_s, u"h1"_s, u"s1"_s, u"x"_s}},
        {"third above the first", 2, 0, {u"h3"_s, u"s3"_s, u"h1"_s, u"s1"_s, u"h2"_s, u"x"_s}},
        {"in place", 1, 1, {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openBoard(smallBoard());
        // Called directly rather than through a drag, so this test checks only the reordering and
        // the redraw.
        tab->reorderTop(c.from, c.to);
        EXPECT_EQ(idsOf(editor->board().rubrics), c.order);
        EXPECT_TRUE(editor->isDirty());
        EXPECT_EQ(shownRows(), c.order);
        delete editor.data();
        test::runQueuedEvents();
    }
}

// Alt or Ctrl with Up or Down moves the home rubric the keyboard is on (that of the focused row
// or button) one place, as a drag does; the rows move with their rubrics, none made again, and
// the focus stays where it was. The strays and the ends of the list stay. The board handed back
// has the order of the moves.
TEST_F(LegalRubricsTabTest, TheKeyboardMovesTheFocusedRubric)
{
    // Key events only reach the focus widget once the window is active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case
    {
        const char *name;
        QString focus;
        Qt::Key key;
        Qt::KeyboardModifier held;
        QStringList order; // empty: unchanged
    };
    // Alt+Down on h1 swaps it with h2, and s1 goes along with h1. Ctrl+Up on h3 puts h3 and s3
    // above h2. A sub-folder's row (s3) or a row's button (h1's edit) acts on that row's home
    // rubric.
    const Case cases[] = {
        {"Alt+Down on a home rubric's row",
         u"rubricRow_h1"_s,
         Qt::Key_Down,
         Qt::AltModifier,
         {u"h2"_s, u"h1"_s, u"s1"_s, u"h3"_s, u"s3"_s, u"x"_s}},
        {"Ctrl+Up on a home rubric's row",
         u"rubricRow_h3"_s,
         Qt::Key_Up,
         Qt::ControlModifier,
         {u"h1"_s, u"s1"_s, u"h3"_s, u"s3"_s, u"h2"_s, u"x"_s}},
        {"Alt+Up on a sub-folder's row",
         u"rubricRow_s3"_s,
         Qt::Key_Up,
         Qt::AltModifier,
         {u"h1"_s, u"s1"_s, u"h3"_s, u"s3"_s, u"h2"_s, u"x"_s}},
        {"Ctrl+Down on a row's button",
         u"rubricEdit_h1"_s,
         Qt::Key_Down,
         Qt::ControlModifier,
         {u"h2"_s, u"h1"_s, u"s1"_s, u"h3"_s, u"s3"_s, u"x"_s}},
        {"Alt+Up on the first", u"rubricRow_h1"_s, Qt::Key_Up, Qt::AltModifier, {}},
        {"Alt+Down on the last home rubric", u"rubricRow_h3"_s, Qt::Key_Down, Qt::AltModifier, {}},
        {"Alt+Up on a stray", u"rubricRow_x"_s, Qt::Key_Up, Qt::AltModifier, {}},
        {"Down alone moves the focus only", u"rubricRow_h1"_s, Qt::Key_Down, Qt::NoModifier, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openBoard(smallBoard());
        // The order as the editor holds it after opening; the unchanged cases must end with
        // exactly this order.
        const QStringList stored = idsOf(editor->board().rubrics);
        QHash<QString, QPointer<QWidget>> rows;
        for (const QString &id : stored)
            rows.insert(id, row(id));
        QPointer<QWidget> focus = editor->findChild<QWidget *>(c.focus);
        ASSERT_TRUE(focus);
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, c.key, c.held);
        test::runQueuedEvents();
        EXPECT_EQ(idsOf(editor->board().rubrics), c.order.isEmpty() ? stored : c.order);
        // The editor is dirty exactly when something moved.
        EXPECT_EQ(editor->isDirty(), !c.order.isEmpty());
        if (!c.order.isEmpty()) {
            EXPECT_EQ(shownRows(), c.order);
            // The focused widget is the same object as before the key, not a new one with the same
            // name.
            EXPECT_EQ(QApplication::focusWidget(), focus.data());
            for (const QString &id : stored)
                EXPECT_EQ(row(id), rows.value(id)) << id.toStdString();
        }
        delete editor.data();
        test::runQueuedEvents();
    }

    // Two moves in a row, then the save: the board handed back is in their order.
    openBoard(smallBoard());
    row(u"h1"_s)->setFocus(Qt::TabFocusReason);
    // Focus stays on h1's row after the first Alt+Down, so the second one moves h1 again. First
    // h2, h1, s1, h3, s3, x, then h2, h3, s3, h1, s1, x.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    test::runQueuedEvents();
    // Saving closes the editor and fills `result`; fromItem reads the board back from it, so the
    // saved order can be checked.
    editor->save();
    ASSERT_TRUE(waitClosed());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(idsOf(LegalBoardConfig::fromItem(*result, QDateTime::currentDateTime()).rubrics),
              (QStringList{u"h2"_s, u"h3"_s, u"s3"_s, u"h1"_s, u"s1"_s, u"x"_s}));
}

// A sub-folder created from the keyboard has the focus once the dialog has closed, so Alt+Up moves
// its own entry; an edited rubric gives it back to the button it was opened with.
TEST_F(LegalRubricsTabTest, TheKeyboardGoesOnFromTheRubricItMade)
{
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    openBoard(smallBoard());
    const auto focused = [] {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : u"<none>"_s;
    };
    const auto key = [](Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, held);
        test::runQueuedEvents();
    };
    // Focuses the button and presses Return to open the rubric dialog, then waits until it is on
    // top. It types into whatever has focus in the dialog, confirms with Return and waits for
    // every dialog to close.
    const auto throughDialog = [&](const QString &button, const QString &typed) {
        editor->findChild<QWidget *>(button)->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] {
            OverlayDialog *front = OverlayDialog::topmost();
            return front && front->objectName() == u"legalRubricDialog"_s;
        }));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        key(Qt::Key_Return);
        ASSERT_TRUE(test::waitForNoDialog());
        test::runQueuedEvents();
    };

    throughDialog(u"rubricAddSub_h3"_s, u"Mariages"_s);
    // The new sub-folder is appended at the end of the board's rubrics, so its id is taken from
    // there.
    const LegalRubric made = editor->board().rubrics.last();
    ASSERT_EQ(made.name, u"Mariages"_s);
    EXPECT_EQ(focused(), u"rubricRow_"_s + made.id);
    // Alt+Up on the new sub-folder's row moves its home rubric h3, with s3 and the new one, above
    // h2. The focus stays on the new row.
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(idsOf(editor->board().rubrics),
              (QStringList{u"h1"_s, u"s1"_s, u"h3"_s, u"s3"_s, made.id, u"h2"_s, u"x"_s}));
    EXPECT_EQ(focused(), u"rubricRow_"_s + made.id);

    // Editing returns the focus to the edit button that opened the dialog, not to the row.
    throughDialog(u"rubricEdit_h2"_s, u"Voirie"_s);
    EXPECT_EQ(editor->board().rubricById(u"h2"_s)->name, u"Voirie"_s);
    EXPECT_EQ(focused(), u"rubricEdit_h2"_s);
}

// Enter or Space on a rubric's row opens its rubric, as a tap does.
TEST_F(LegalRubricsTabTest, EnterOnARowOpensItsRubric)
{
    openBoard(smallBoard());
    // Both keys must open h3's dialog. Reading the name field proves which rubric was opened, and
    // cancelling keeps the board unchanged.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QString opened;
        withDialogs(
            [&] {
                row(u"h3"_s)->setFocus(Qt::TabFocusReason);
                QTest::keyClick(row(u"h3"_s), key);
            },
            [&opened](OverlayDialog *d) {
                opened = d->findChild<QLineEdit *>(u"rubricName"_s)->text();
                d->findChild<QPushButton *>(u"rubricCancel"_s)->click();
            });
        EXPECT_EQ(opened, u"Urbanisme"_s);
    }
    EXPECT_FALSE(editor->isDirty());
}

TEST_F(LegalRubricsTabTest, ADropIsCountedBeforeTheDraggedEntryLeaves)
{
    using P = LegalRubricsTab::DropPlace;
    struct Case
    {
        int row;
        P position;
        int from;
        int expected;
    };
    // Indexes are counted with the dragged entry still in the list, as reorderTop's `to` is: below
    // row 2 gives 3, after the last of 3. Dropped on a row, the entry goes after it when dragged
    // from above (0 onto 2 gives 3) and before it when dragged from below (2 onto 0 gives 0).
    // Outside the rows gives the end, 3.
    const Case cases[] = {
        {2, P::below, 0, 3}, {0, P::above, 2, 0},    {1, P::above, 0, 1},   {2, P::on, 0, 3},
        {0, P::on, 2, 0},    {-1, P::outside, 1, 3}, {1, P::outside, 0, 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LegalRubricsTab::dropTarget(c.row, c.position, c.from, 3), c.expected)
            << c.row << " " << static_cast<int>(c.position) << " from " << c.from;
    }
}

// A home rubric dragged by its handle goes, with its sub-folders, where the pointer lets it go:
// above or below the home rubric under it, by the third of that one's rows it is in.
TEST_F(LegalRubricsTabTest, AHomeRubricGoesWhereItsHandleIsDropped)
{
    struct Case
    {
        const char *name;
        QString dragged;
        QString onto;
        // 0.9 lands in the bottom third of the row and 0.1 in its top third; 0.5 is in the middle.
        double height; // where on the row, from its top (0) to its bottom (1)
        QStringList order;
        bool givenUp = false; // Escape before the release
    };
    // h1 dropped low on s3 goes after h3's group, and h3 dropped high on h1 goes first. Dropped on
    // the stray, h1 ends after the last home rubric with x still last. On itself, or after Escape,
    // the order stays.
    const Case cases[] = {
        {"the first onto the bottom of the last",
         u"h1"_s,
         u"s3"_s,
         0.9,
         {u"h2"_s, u"h3"_s, u"s3"_s, u"h1"_s, u"s1"_s, u"x"_s}},
        {"the last onto the top of the first",
         u"h3"_s,
         u"h1"_s,
         0.1,
         {u"h3"_s, u"s3"_s, u"h1"_s, u"s1"_s, u"h2"_s, u"x"_s}},
        {"onto the stray",
         u"h1"_s,
         u"x"_s,
         0.5,
         {u"h2"_s, u"h3"_s, u"s3"_s, u"h1"_s, u"s1"_s, u"x"_s}},
        {"onto itself",
         u"h2"_s,
         u"h2"_s,
         0.5,
         {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s}},
        {"given up with Escape",
         u"h1"_s,
         u"s3"_s,
         0.9,
         {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openBoard(smallBoard());
        QWidget *handle = row(c.dragged)->findChild<QWidget *>(u"rubricDragHandle"_s);
        ASSERT_TRUE(handle);
        QWidget *onto = row(c.onto);
        // The target point is taken on the row, mapped to global coordinates and back into the
        // handle's. QTest sends all mouse events of the drag relative to the handle widget.
        const QPoint end = handle->mapFromGlobal(
            onto->mapToGlobal(QPoint(onto->width() / 2, int(onto->height() * c.height))));
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        QTest::mouseMove(handle, end);
        if (c.givenUp) {
            QWidget *focus = QApplication::focusWidget();
            // Escape goes to the focus widget, or to the handle's window when nothing has focus.
            // The drop mark must then be hidden, and the release that follows must not move
            // anything.
            QTest::keyClick(focus ? focus : handle->window(), Qt::Key_Escape);
            EXPECT_TRUE(window.findChild<QWidget *>(u"rubricDropMark"_s)->isHidden());
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
        test::runQueuedEvents();
        EXPECT_EQ(idsOf(editor->board().rubrics), c.order);
        EXPECT_EQ(shownRows(), c.order);
        delete editor.data();
        test::runQueuedEvents();
    }
}

TEST_F(LegalRubricsTabTest, DeletingAsksThenTakesTheDocumentsAndLiftsTheSubFolders)
{
    struct Case
    {
        const char *name;
        QString id;
        QString button;
        Alert question;
        QStringList rubrics;
        QStringList documents;
    };
    // The question counts only the rubric's own documents: h1 says 1 (d1), not s1's two. Deleting
    // h1 removes d1 and lifts s1 to a home rubric, which takes h1's place. Deleting s1 removes d2
    // and d3. An empty rubric gets a shorter text, and cancelling leaves everything unchanged.
    const Case cases[] = {
        {"with documents and a sub-folder",
         u"h1"_s,
         u"Supprimer"_s,
         {u"Supprimer « État civil » ?"_s,
          u"Ses 1 document seront aussi retirés de la borne au prochain envoi.\n\n"
          u"Ses 1 sous-dossier (et leurs documents) remonteront à l'accueil de la borne."_s,
          {u"Annuler"_s, u"Supprimer"_s}},
         {u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s},
         {u"d2"_s, u"d3"_s}},
        {"two documents, no sub-folder",
         u"s1"_s,
         u"Supprimer"_s,
         {u"Supprimer « Décès » ?"_s,
          u"Ses 2 documents seront aussi retirés de la borne au prochain envoi."_s,
          {u"Annuler"_s, u"Supprimer"_s}},
         {u"h1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s},
         {u"d1"_s}},
        {"empty",
         u"h2"_s,
         u"Supprimer"_s,
         {u"Supprimer « Travaux » ?"_s,
          u"La rubrique disparaîtra de la borne au prochain envoi."_s,
          {u"Annuler"_s, u"Supprimer"_s}},
         {u"h1"_s, u"s1"_s, u"h3"_s, u"s3"_s, u"x"_s},
         {u"d1"_s, u"d2"_s, u"d3"_s}},
        {"cancelled",
         u"h1"_s,
         u"Annuler"_s,
         {u"Supprimer « État civil » ?"_s,
          u"Ses 1 document seront aussi retirés de la borne au prochain envoi.\n\n"
          u"Ses 1 sous-dossier (et leurs documents) remonteront à l'accueil de la borne."_s,
          {u"Annuler"_s, u"Supprimer"_s}},
         {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s},
         {u"d1"_s, u"d2"_s, u"d3"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openBoard(smallBoard());
        Alert question;
        // Answers the confirmation with the case's button and records the question it asked.
        test::whenDialogNamed(u"alertDialog"_s, [&](OverlayDialog *d) {
            question = test::readAlert(d);
            test::pressButton(d, c.button);
        });
        editor->findChild<QToolButton *>(u"rubricDelete_"_s + c.id)->click();
        ASSERT_TRUE(test::waitForNoDialog());
        EXPECT_EQ(question.title, withNonBreakingSpaces(c.question.title));
        EXPECT_EQ(question.text, withNonBreakingSpaces(c.question.text));
        EXPECT_EQ(question.buttons, c.question.buttons);
        EXPECT_EQ(idsOf(editor->board().rubrics), c.rubrics);
        QStringList documents;
        for (const LegalDocument &d : editor->board().documents)
            documents << d.id;
        EXPECT_EQ(documents, c.documents);
        // The files list keeps its one entry even when its document is removed.
        EXPECT_EQ(editor->board().files.size(), 1) << "files stay listed";
        // Only a confirmed delete marks the editor dirty.
        EXPECT_EQ(editor->isDirty(), c.button == u"Supprimer"_s);
        if (c.id == u"h1"_s && c.button == u"Supprimer"_s) {
            // Once h1 is deleted, s1 has no parent, so its subtitle loses the "Sous-dossier"
            // prefix.
            EXPECT_EQ(editor->board().rubricById(u"s1"_s)->parentId, std::nullopt);
            EXPECT_EQ(subtitle(u"s1"_s),
                      withNonBreakingSpaces(u"Durée par défaut : 10 jours · 2 documents"_s));
        }
        delete editor.data();
        test::runQueuedEvents();
    }
}

// Deleted from the keyboard, a rubric's row leaves the focus to the row that takes its place (the
// one above, at the end of the list); the other rows are kept.
TEST_F(LegalRubricsTabTest, ADeletedRubricLeavesTheFocusToTheRowInItsPlace)
{
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus goes to the row that takes the deleted one's place. h2's place goes to h3 and s3's to
    // x. x is last, so the row above it, s3, gets the focus.
    const std::pair<QString, QString> cases[] = {
        {u"h2"_s, u"h3"_s}, {u"s3"_s, u"x"_s}, {u"x"_s, u"s3"_s}};
    for (const auto &[deleted, next] : cases) {
        SCOPED_TRACE(deleted.toStdString());
        openBoard(smallBoard());
        QHash<QString, QPointer<QWidget>> rows;
        for (const QString &id : idsOf(editor->board().rubrics))
            rows.insert(id, row(id));
        test::whenDialogNamed(u"alertDialog"_s,
                              [](OverlayDialog *d) { test::pressButton(d, u"Supprimer"_s); });
        QWidget *remove = editor->findChild<QWidget *>(u"rubricDelete_"_s + deleted);
        remove->setFocus(Qt::TabFocusReason);
        // Space on the focused delete button acts as a click, so the deletion is started from the
        // keyboard.
        QTest::keyClick(remove, Qt::Key_Space);
        ASSERT_TRUE(test::waitForNoDialog());
        test::runQueuedEvents();
        // rubricById gives null once the rubric is gone.
        EXPECT_FALSE(editor->board().rubricById(deleted));
        EXPECT_EQ(QApplication::focusWidget(), row(next));
        for (auto kept = rows.cbegin(); kept != rows.cend(); ++kept) {
            if (kept.key() != deleted) {
                EXPECT_EQ(row(kept.key()), kept.value()) << kept.key().toStdString();
            }
        }
        delete editor.data();
        test::runQueuedEvents();
    }
}

TEST_F(LegalRubricsTabTest, ANewDurationIsOfferedToTheRubricsOwnDocuments)
{
    struct Case
    {
        const char *name;
        QString id;
        // Chip object names are "duration_" plus the stored duration code; mid(9) below drops that
        // nine-character prefix, e.g. "duration_1m" gives "1m".
        QString chip;   // the duration chip tapped in the dialog
        QString button; // the answer to the question; empty when none must come
        std::optional<QDate> lastDay;
        QString snack;
        QString question;
    };
    // The last day every document gets from document(), kept by any document the edit must not
    // touch.
    const std::optional<QDate> before = QDate(2026, 5, 9);
    // The offer covers only the rubric's own documents: h1 counts 1, without s1's. "none" applied
    // clears the last day. Keeping s1's duration, choosing "until", or a rubric with no documents
    // of its own (h3) asks nothing. Answering "Seulement les prochains" keeps the old last days
    // and shows no snack.
    const Case cases[] = {
        {"none, applied", u"h1"_s, u"duration_none"_s, u"Appliquer aux documents"_s, std::nullopt,
         u"Durée « Sans date de fin » appliquée à 1 document."_s,
         u"« État civil » contient 1 document. Leur donner aussi la durée « Sans date de fin », "
         u"comptée à partir de leur date de publication ?\n\n"
         u"Sinon, la nouvelle durée ne vaudra que pour les prochains documents."_s},
        {"same duration asks nothing", u"s1"_s, u"duration_10d"_s, {}, before, {}, {}},
        {"one month, applied to two", u"s1"_s, u"duration_1m"_s, u"Appliquer aux documents"_s,
         LegalDuration::lastDay(QDateTime(QDate(2026, 3, 9), QTime(8, 5)), u"1m"_s),
         u"Durée « 1 mois » appliquée à 2 documents."_s,
         u"« Décès » contient 2 documents. Leur donner aussi la durée « 1 mois », comptée à "
         u"partir de leur date de publication ?\n\n"
         u"Sinon, la nouvelle durée ne vaudra que pour les prochains documents."_s},
        {"only the next ones",
         u"h1"_s,
         u"duration_15d"_s,
         u"Seulement les prochains"_s,
         before,
         {},
         u"« État civil » contient 1 document. Leur donner aussi la durée « 15 jours », "
         u"comptée à partir de leur date de publication ?\n\n"
         u"Sinon, la nouvelle durée ne vaudra que pour les prochains documents."_s},
        {"until asks nothing", u"h1"_s, u"duration_until"_s, {}, before, {}, {}},
        {"no documents of its own", u"h3"_s, u"duration_10d"_s, {}, before, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openBoard(smallBoard());
        Alert question;
        withDialogs([&] { editor->findChild<QToolButton *>(u"rubricEdit_"_s + c.id)->click(); },
                    [&](OverlayDialog *d) {
                        d->findChild<QPushButton *>(c.chip)->click();
                        d->findChild<QPushButton *>(u"rubricSave"_s)->click();
                    },
                    c.button, &question);
        const LegalRubric *edited = editor->board().rubricById(c.id);
        EXPECT_EQ(edited->defaultDuration, c.chip.mid(9));
        EXPECT_EQ(question.text,
                  c.question.isEmpty() ? QString() : withNonBreakingSpaces(c.question));
        for (const LegalDocument &d : editor->board().documents) {
            // Documents of other rubrics, including the edited rubric's sub-folders, keep their
            // old last day.
            const std::optional<QDate> expected = d.rubricId == c.id ? c.lastDay : before;
            EXPECT_EQ(d.lastDay, expected) << d.id.toStdString();
        }
        // The question's title and buttons are checked only in the cases where the new duration
        // was applied.
        if (!c.snack.isEmpty()) {
            EXPECT_EQ(lastSnack(), c.snack);
            EXPECT_EQ(question.title, withNonBreakingSpaces(u"Appliquer la nouvelle durée ?"_s));
            EXPECT_EQ(question.buttons,
                      (QStringList{u"Seulement les prochains"_s, u"Appliquer aux documents"_s}));
        }
        delete editor.data();
        test::runQueuedEvents();
    }
}

TEST_F(LegalRubricsTabTest, NewRubricsGoLastAndAnEditedOneKeepsItsPlace)
{
    struct Case
    {
        const char *name;
        QString button;
        // Trailing underscore because `name` already holds the case's label.
        QString name_;
        bool confirm;
        QStringList order; // "new" for the created one
        bool dirty;
    };
    // A new rubric and a new sub-folder are both appended at the end of the board's rubrics, after
    // the stray. Saving an edit without changes still marks the editor dirty; cancelling does not.
    const Case cases[] = {
        {"new rubric",
         u"rubricAdd"_s,
         u"Élections"_s,
         true,
         {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s, u"new"_s},
         true},
        {"new sub-folder",
         u"rubricAddSub_h3"_s,
         u"Déclarations"_s,
         true,
         {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s, u"new"_s},
         true},
        {"edited unchanged",
         u"rubricEdit_h2"_s,
         {},
         true,
         {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s},
         true},
        {"cancelled",
         u"rubricEdit_h2"_s,
         {},
         false,
         {u"h1"_s, u"s1"_s, u"h2"_s, u"h3"_s, u"s3"_s, u"x"_s},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openBoard(smallBoard());
        const LegalBoardConfig before = editor->board();
        withDialogs(
            [&] {
                // QAbstractButton covers both the push button that adds a rubric and the tool
                // buttons on the rows.
                auto *button = editor->findChild<QAbstractButton *>(c.button);
                ASSERT_TRUE(button);
                button->click();
            },
            [&](OverlayDialog *d) {
                if (!c.name_.isEmpty())
                    d->findChild<QLineEdit *>(u"rubricName"_s)->setText(c.name_);
                d->findChild<QPushButton *>(c.confirm ? u"rubricSave"_s : u"rubricCancel"_s)
                    ->click();
            });
        QStringList order = idsOf(editor->board().rubrics);
        // The created rubric's id cannot be known beforehand, so the last id is replaced by "new"
        // before comparing.
        if (order.size() > before.rubrics.size()) {
            const LegalRubric &added = editor->board().rubrics.last();
            EXPECT_EQ(added.name, c.name_);
            EXPECT_EQ(added.parentId,
                      c.button == u"rubricAddSub_h3"_s ? std::optional(u"h3"_s) : std::nullopt);
            order.last() = u"new"_s;
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(editor->isDirty(), c.dirty);
        if (c.button == u"rubricAddSub_h3"_s) {
            // Among h3's children, the new sub-folder comes after s3.
            const QList<const LegalRubric *> children = editor->board().childrenOf(u"h3"_s);
            EXPECT_EQ(children.last()->name, c.name_) << "listed last under its parent";
        }
        delete editor.data();
        test::runQueuedEvents();
    }
}

} // namespace
} // namespace vp
