/*
 * Tests LegalDocumentsView and the free functions of the legal documents page. These cover folder
 * listing under a search and a set of open folders, each document's display state at one instant,
 * count, removal and purge texts, chip styles, titles taken from file names, building a posted
 * document, and edits to the board. townBoard gives a fixed board with stray and nested rubrics,
 * and describe flattens a view into one line per shown folder, so each case is a string
 * comparison. Several tests build each view both with and without a LegalTitleFolds cache, which
 * is either prepared ahead or kept across views, and expect identical results. Time-sensitive
 * tests pin the zone with ScopedTimeZone.
 */
#include "models/legal/legal_documents_view.h"
#include "support/qstring_printers.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <functional>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Instant for the listing tests. It falls after d2's last day (30 April) and d5's (1 May).
const QDateTime kNoon(QDate(2026, 5, 2), QTime(12, 0));

// A rubric with no parentId is a home folder. One with a parentId is a sub-folder of that rubric,
// or a stray if no rubric has that id.
LegalRubric rubric(const char *id, const char *name, std::optional<QString> parentId = {})
{
    LegalRubric r;
    r.id = QString::fromUtf8(id);
    r.name = QString::fromUtf8(name);
    r.parentId = std::move(parentId);
    return r;
}

// Every document is published 9 March 08:05 and open-ended unless a last day is given. Its file
// name is id + ".pdf", which is why d1 and d2 match the two files set up in
// BoardChangesFromTheTab.
LegalDocument document(const char *id, const char *rubricId, const char *title,
                       std::optional<QDate> lastDay = {})
{
    LegalDocument d;
    d.id = QString::fromUtf8(id);
    d.rubricId = QString::fromUtf8(rubricId);
    d.title = QString::fromUtf8(title);
    d.publishedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 5));
    d.lastDay = lastDay;
    d.fileName = d.id + u".pdf"_s;
    d.kind = u"pdf"_s;
    d.sizeBytes = 1000;
    return d;
}

// Two home rubrics, a sub-folder, an empty home rubric, a sub-folder whose parent is gone and one
// nested under a sub-folder; the strays come first in the list to show they are put last.
LegalBoardConfig townBoard()
{
    // Shown order becomes urba, arr, vide, then the strays lost and deep, even though the list
    // starts with them. d6's rubric "nowhere" does not exist, so d6 is in no folder.
    LegalBoardConfig board;
    board.rubrics = {
        rubric("lost", "Perdu", u"_sgone"_s), rubric("urba", "Urbanisme"),
        rubric("deep", "Profond", u"perm"_s), rubric("arr", "Arrêtés"),
        rubric("perm", "Permis", u"urba"_s),  rubric("vide", "Vide"),
    };
    // The counts seen in the tests follow from these documents: urba shows 2 because d2 in its
    // sub-folder perm is counted with d3, arr shows 2 (d1, d5), lost 1, and vide and deep 0.
    board.documents = {
        document("d1", "arr", "Arrêté du maire"),
        document("d2", "perm", "Permis de construire PC12", QDate(2026, 4, 30)),
        document("d3", "urba", "Plan local d'urbanisme"),
        document("d4", "lost", "Avis égaré"),
        document("d5", "arr", "Arrêté de circulation", QDate(2026, 5, 1)),
        document("d6", "nowhere", "Arrêté orphelin"),
    };
    return board;
}

// One line per shown folder: its id, its count badge, and when open its rows and its shown
// sub-folders in brackets, or "Aucun document".
QString describe(const LegalDocumentsView &view)
{
    // A folder's own documents, plus "Aucun document" when showsEmptyLine says so for that folder
    // at that level.
    const auto rows = [&](const LegalRubric &folder, bool sub) {
        QStringList parts;
        for (const LegalDocument *d : view.docsOf(folder.id))
            parts << d->id;
        if (view.showsEmptyLine(folder, sub)) parts << u"Aucun document"_s;
        return parts;
    };
    QStringList lines;
    for (const LegalRubric *folder : view.shownFolders()) {
        // The count badge covers the folder's shown documents, including those of its shown
        // sub-folders. This gives "urba 2 documents" with no search and "urba 1 document" when
        // only d2 matches.
        QString line = folder->id + u' ' + legalDocumentCountText(view.folderCount(*folder));
        // Closed folders show only id and badge. An open folder lists its rows, then each shown
        // sub-folder in brackets.
        if (view.isOpen(folder->id)) {
            QStringList parts = rows(*folder, false);
            for (const LegalRubric *sub : view.shownSubFolders(*folder)) {
                QString child = sub->id;
                // An open sub-folder lists its rows in parentheses. A closed one shows only its
                // id.
                if (view.isOpen(sub->id)) child += u" ("_s + rows(*sub, true).join(u", "_s) + u')';
                parts << u'[' + child + u']';
            }
            line += u": "_s + parts.join(u", "_s);
        }
        lines << line;
    }
    return lines.join(u" | "_s);
}

// Search cases list every matching folder as open whatever the expanded set holds. noMatch is
// empty unless the search is non-blank and finds nothing it can show.
TEST(LegalDocumentsView, FoldersSearchAndOpenFolders)
{
    struct Case
    {
        const char *name;
        QString search;
        QSet<QString> expanded;
        QString folders;
        std::optional<QString> noMatch;
    };
    const Case cases[] = {
        {"every folder closed at first, strays last",
         u""_s,
         {},
         u"urba 2 documents | arr 2 documents | vide 0 document | lost 1 document | "_s
         "deep 0 document"_s,
         {}},
        {"opened folders, an empty one and a closed sub-folder",
         u""_s,
         {u"urba"_s, u"vide"_s, u"deep"_s},
         u"urba 2 documents: d3, [perm] | arr 2 documents | vide 0 document: Aucun document | "_s
         "lost 1 document | deep 0 document: Aucun document"_s,
         {}},
        {"an opened sub-folder",
         u""_s,
         {u"urba"_s, u"perm"_s},
         u"urba 2 documents: d3, [perm (d2)] | arr 2 documents | vide 0 document | "_s
         "lost 1 document | deep 0 document"_s,
         {}},
        {"spaces only are no search",
         u"   "_s,
         {},
         u"urba 2 documents | arr 2 documents | vide 0 document | lost 1 document | "_s
         "deep 0 document"_s,
         {}},
        {"capitals without accents find accented titles, all open",
         u" ARRETE "_s,
         {},
         u"arr 2 documents: d1, d5"_s,
         {}},
        {"a match in a sub-folder shows its parent, without the parent's other rows",
         u"pc12"_s,
         {},
         u"urba 1 document: [perm (d2)]"_s,
         {}},
        {"a match in the parent leaves the sub-folder out",
         u"Plan"_s,
         {},
         u"urba 1 document: d3"_s,
         {}},
        {"accents in the query fold too", u"ÉGARÉ"_s, {}, u"lost 1 document: d4"_s, {}},
        {"no match quotes the text as typed, trimmed",
         u"  Zèbre rayé "_s,
         {},
         u""_s,
         u"Aucun document ne contient « Zèbre rayé »."_s},
        {"a document of a missing rubric still counts as a match", u"orphelin"_s, {}, u""_s, {}},
    };
    // Same board for all cases. Views get either no cache or a copy of these folds made ahead of
    // time.
    const LegalBoardConfig board = townBoard();
    // Titles folded ahead, as the editor's worker folds them while it reads the board.
    LegalTitleFolds prepared;
    prepared.prepare(board.documents);
    for (const Case &c : cases) {
        // The view works out its own folds. The second view below must give the same listing from
        // the prepared ones.
        const LegalDocumentsView view(board, c.search, c.expanded, kNoon);
        EXPECT_EQ(describe(view), c.folders) << c.name;
        EXPECT_EQ(view.noMatchText(), c.noMatch) << c.name;
        // Opening everything is offered only when the trimmed search is empty.
        EXPECT_EQ(view.openAllEnabled(), c.search.trimmed().isEmpty()) << c.name;
        // Copied per case so that each case starts from the same prepared folds, whatever an
        // earlier view did with them.
        LegalTitleFolds ahead = prepared;
        EXPECT_EQ(describe(LegalDocumentsView(board, c.search, c.expanded, kNoon, &ahead)),
                  c.folders)
            << "prepared: " << c.name;
    }
}

// "Tout fermer" is shown only when every rubric id, sub-folders and strays included, is in the
// open set. Extra ids make no difference, and an empty board reads "Tout ouvrir".
TEST(LegalDocumentsView, OpenAllReadsCloseOnlyWhenEveryRubricIsOpen)
{
    const LegalBoardConfig board = townBoard();
    // All six ids are returned, including the strays and the sub-folder nested under a sub-folder.
    const QSet<QString> all = legalAllRubricIds(board);
    EXPECT_EQ(all,
              QSet<QString>({u"lost"_s, u"urba"_s, u"deep"_s, u"arr"_s, u"perm"_s, u"vide"_s}));
    QSet<QString> allButOneSub = all;
    allButOneSub.remove(u"perm"_s);
    struct Case
    {
        const char *name;
        QSet<QString> expanded;
        QString label;
    };
    const Case cases[] = {
        {"nothing open", {}, u"Tout ouvrir"_s},
        {"every rubric open", all, u"Tout fermer"_s},
        {"one sub-folder closed by hand", allButOneSub, u"Tout ouvrir"_s},
        {"stale ids besides", all + QSet<QString>{u"old"_s}, u"Tout fermer"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LegalDocumentsView(board, {}, c.expanded, kNoon).openAllLabel(), c.label)
            << c.name;
    const LegalBoardConfig empty;
    EXPECT_EQ(LegalDocumentsView(empty, {}, {}, kNoon).openAllLabel(), u"Tout ouvrir"_s);
}

// Document d2 of the sub-folder ends on 30 April, d5 of "arr" on 1 May; d7 is not published yet.
TEST(LegalDocumentsView, StatesCountsAndPurgeAtOneReadingOfTheClock)
{
    // Paris local time, so each `now` and each publication instant are read in one zone.
    const test::ScopedTimeZone zone("Europe/Paris");
    LegalBoardConfig board = townBoard();
    // d7 is published 2 May 00:01. It is scheduled at midnight and shown one minute later.
    LegalDocument later = document("d7", "arr", "Conseil", QDate(2026, 6, 1));
    later.publishedAt = QDateTime(QDate(2026, 5, 2), QTime(0, 1));
    board.documents.append(later);
    struct Case
    {
        const char *name;
        QDateTime now;
        bool keepExpired;
        QString search;
        // States in the order d1, d2, d5, d7. d2 ended 30 April and d5 ends with 1 May. With
        // keepExpired an ended document reads "toRemove" instead of "removed".
        QString states; // d1 d2 d5 d7
        // urba's text counts d2 from its sub-folder as well, so urba and perm both read "1 à
        // retirer". Without keepExpired no folder shows one.
        std::optional<QString> urbaToRemove, permToRemove, arrToRemove;
        std::optional<QString> purge;
    };
    const QDateTime lastMinute(QDate(2026, 5, 1), QTime(23, 59));
    const QDateTime midnight(QDate(2026, 5, 2), QTime(0, 0));
    const Case cases[] = {
        {"last day of d5, removing d2",
         lastMinute,
         false,
         {},
         u"shown removed shown scheduled"_s,
         {},
         {},
         {},
         u"Supprimer les documents retirés (1)"_s},
        {"the same, kept on the kiosks",
         lastMinute,
         true,
         {},
         u"shown toRemove shown scheduled"_s,
         u"1 à retirer"_s,
         u"1 à retirer"_s,
         {},
         u"Supprimer les documents à retirer (1)"_s},
        {"from midnight",
         midnight,
         false,
         {},
         u"shown removed removed scheduled"_s,
         {},
         {},
         {},
         u"Supprimer les documents retirés (2)"_s},
        {"from midnight, kept",
         midnight,
         true,
         {},
         u"shown toRemove toRemove scheduled"_s,
         u"1 à retirer"_s,
         u"1 à retirer"_s,
         u"1 à retirer"_s,
         u"Supprimer les documents à retirer (2)"_s},
        {"a search hides the purge and counts only matches",
         midnight,
         true,
         u"arrêté"_s,
         u"shown toRemove toRemove scheduled"_s,
         {},
         {},
         u"1 à retirer"_s,
         {}},
        {"published at 00:01",
         QDateTime(QDate(2026, 5, 2), QTime(0, 1)),
         false,
         {},
         u"shown removed removed shown"_s,
         {},
         {},
         {},
         u"Supprimer les documents retirés (2)"_s},
    };
    // Returns a pointer into board.documents. The cast gives both returns one type so the lambda
    // compiles.
    const auto byId = [&](const char *id) {
        for (const LegalDocument &d : board.documents) {
            if (d.id == QLatin1String(id)) return &d;
        }
        return static_cast<const LegalDocument *>(nullptr);
    };
    // Dereferences rubricById, so it is only called with ids present in townBoard.
    const auto folder = [&](const char *id) { return *board.rubricById(QString::fromUtf8(id)); };
    for (const Case &c : cases) {
        // Set on every case, so no case sees the previous one's setting.
        board.keepExpired = c.keepExpired;
        // With the search "arrêté", only d1 and d5 match in arr (d7 is "Conseil"). urba and perm
        // then have nothing to remove, and the purge button is absent.
        const LegalDocumentsView view(board, c.search, {}, c.now);
        QStringList states;
        for (const char *id : {"d1", "d2", "d5", "d7"})
            states << view.stateOf(*byId(id));
        EXPECT_EQ(states.join(u' '), c.states) << c.name;
        EXPECT_EQ(view.toRemoveText(folder("urba"), false), c.urbaToRemove) << c.name;
        EXPECT_EQ(view.toRemoveText(folder("perm"), true), c.permToRemove) << c.name;
        EXPECT_EQ(view.toRemoveText(folder("arr"), false), c.arrToRemove) << c.name;
        EXPECT_EQ(view.purgeButtonLabel(), c.purge) << c.name;
    }
}

// The documents page keeps each document's instants from one view to the next, worked out once
// per local day: its states are the documents' own, on the days the clocks change too, and follow
// the time zone the board's documents were last read in.
TEST(LegalDocumentsView, KeptStatesAreTheDocumentsOwnOnTheDaysTheClocksChange)
{
    // The changes of 2026 in Paris (29 March, 25 October) and in New York (8 March, 1 November),
    // with an ordinary day before each.
    const QDate days[] = {QDate(2026, 3, 7),   QDate(2026, 3, 8),   QDate(2026, 3, 28),
                          QDate(2026, 3, 29),  QDate(2026, 10, 24), QDate(2026, 10, 25),
                          QDate(2026, 10, 31), QDate(2026, 11, 1)};
    // Besides ordinary hours, these include half past one and half past two, which fall in the
    // hour skipped or repeated on some of the change days.
    const QTime times[] = {QTime(0, 0), QTime(1, 30), QTime(2, 30), QTime(3, 0), QTime(23, 59)};
    LegalBoardConfig board;
    board.rubrics = {rubric("arr", "Arrêtés")};
    // Two documents per day and time: one open-ended, and one whose last day is its own
    // publication day, so the end falls on the change day too.
    for (const QDate &day : days) {
        for (const QTime &time : times) {
            LegalDocument d = document("d", "arr", "Arrêté");
            d.id = u"%1 %2"_s.arg(day.toString(Qt::ISODate), time.toString());
            d.publishedAt = QDateTime(day, time);
            board.documents.append(d);
            d.id += u" to the day"_s;
            d.lastDay = day;
            board.documents.append(d);
        }
    }
    // Published at a UTC instant, which differs from the local wall clock in each zone tried.
    LegalDocument utc = document("utc", "arr", "Arrêté", QDate(2026, 3, 29));
    utc.publishedAt = QDateTime(QDate(2026, 3, 8), QTime(7, 0), QTimeZone::utc());
    board.documents.append(utc);
    LegalDocument offset = document("offset", "arr", "Arrêté", QDate(2026, 10, 25));
    // Published with a fixed +1 hour offset (3600 seconds), at 01:30 on the Paris spring change
    // day.
    offset.publishedAt = QDateTime(QDate(2026, 3, 29), QTime(1, 30), QTimeZone(3600));
    board.documents.append(offset);

    // Kept across every view in a zone, as the page keeps them from one view to the next.
    LegalTitleFolds folds;
    // Each zone is set in turn for the whole inner loop, and the previous zone is restored when
    // `scoped` goes out of scope.
    for (const char *zone : {"Europe/Paris", "America/New_York", "UTC"}) {
        const test::ScopedTimeZone scoped(zone);
        // Drops the per-document work done under the previous zone before views in the new zone
        // use these folds.
        folds.forgetDocuments();
        // Made ahead, as the worker that reads the board makes them for the editor.
        LegalTitleFolds prepared;
        prepared.prepare(board.documents);
        for (const QDate &day : days) {
            for (const QTime &time : {QTime(0, 0), QTime(1, 59), QTime(3, 0), QTime(12, 0)}) {
                const QDateTime now(day, time);
                const LegalDocumentsView kept(board, {}, {}, now, &folds);
                const LegalDocumentsView ahead(board, {}, {}, now, &prepared);
                for (const LegalDocument &d : board.documents) {
                    // Reference state, worked out for the single document with the third argument
                    // false, with no folds involved.
                    EXPECT_EQ(kept.stateOf(d), legalDisplayState(d, now, false))
                        << zone << ' ' << d.id.toStdString() << " at "
                        << now.toString(Qt::ISODate).toStdString();
                    EXPECT_EQ(ahead.stateOf(d), legalDisplayState(d, now, false))
                        << "prepared " << zone << ' ' << d.id.toStdString() << " at "
                        << now.toString(Qt::ISODate).toStdString();
                }
            }
        }
    }
}

TEST(LegalDocumentsView, RowTexts)
{
    struct ChipCase
    {
        QString code;
        QString label, background, text;
    };
    // "archived" uses the same label and colours as "shown".
    const ChipCase chips[] = {
        {u"scheduled"_s, u"Programmé"_s, u"#E3EAF0"_s, u"#3D4C58"_s},
        {u"removed"_s, u"Retiré"_s, u"#F1E4E4"_s, u"#8A2D2D"_s},
        {u"toRemove"_s, u"À retirer"_s, u"#FDEBD3"_s, u"#9A4A00"_s},
        {u"shown"_s, u"Affiché"_s, u"#DFF3E4"_s, u"#17663A"_s},
        {u"archived"_s, u"Affiché"_s, u"#DFF3E4"_s, u"#17663A"_s},
    };
    for (const ChipCase &c : chips) {
        const LegalStateChipStyle style = legalStateChip(c.code);
        EXPECT_EQ(QStringList({style.label, style.background, style.text}),
                  QStringList({c.label, c.background, c.text}))
            << qPrintable(c.code);
    }

    EXPECT_EQ(legalDocumentCountText(0), u"0 document"_s);
    EXPECT_EQ(legalDocumentCountText(1), u"1 document"_s);
    EXPECT_EQ(legalDocumentCountText(2), u"2 documents"_s);
    // Thousands are split with U+202F, a narrow no-break space. 0 and 1 take the singular.
    EXPECT_EQ(legalDocumentCountText(12500), u"12\u202f500 documents"_s);

    LegalDocument d = document("d", "r", "Arrêté");
    // The subtitle shows dates only, so the 23:59 time is dropped. Without a last day it reads
    // "depuis", with one it reads "du … au".
    d.publishedAt = QDateTime(QDate(2026, 3, 9), QTime(23, 59));
    EXPECT_EQ(legalDocumentSubtitle(d, u"49 Ko"_s), u"Affiché depuis le 09/03/2026 · 49 Ko"_s);
    d.lastDay = QDate(2026, 4, 30);
    EXPECT_EQ(legalDocumentSubtitle(d, u"1,2 Mo"_s),
              u"Affiché du 09/03/2026 au 30/04/2026 · 1,2 Mo"_s);
    EXPECT_EQ(legalRemoveText(d), u"« Arrêté » disparaîtra de la borne au prochain envoi."_s);
}

TEST(LegalDocumentsView, PurgeQuestion)
{
    struct Case
    {
        int count;
        bool keepExpired;
        QString title, text;
    };
    // The title depends only on keepExpired. The text also follows the count's plural, and with
    // keepExpired it adds the kiosk sentence.
    const Case cases[] = {
        {1, true, u"Supprimer les documents à retirer ?"_s,
         u"1 document dont la date de fin est passée disparaîtra de la borne au prochain envoi et "_s
         "sera effacé de cette liste."_s},
        {3, false, u"Supprimer les documents retirés ?"_s,
         u"3 documents dont la date de fin est passée seront effacés de cette liste."_s},
        {1, false, u"Supprimer les documents retirés ?"_s,
         u"1 document dont la date de fin est passée sera effacé de cette liste."_s},
        {3, true, u"Supprimer les documents à retirer ?"_s,
         u"3 documents dont la date de fin est passée disparaîtront de la borne au prochain envoi "_s
         "et seront effacés de cette liste."_s},
        {1500, false, u"Supprimer les documents retirés ?"_s,
         u"1\u202f500 documents dont la date de fin est passée seront effacés de cette liste."_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(legalPurgeTitle(c.keepExpired), c.title) << c.count << c.keepExpired;
        EXPECT_EQ(legalPurgeText(c.count, c.keepExpired), c.text) << c.count << c.keepExpired;
    }
}

TEST(LegalDocumentsView, TitleFromFileName)
{
    // The extension after the last dot is dropped whatever its case, underscores become spaces,
    // and the ends are trimmed. "_avis_ d'enquête_.jpeg" keeps the inner double space. A name that
    // is only a dot plus extension (".pdf", ".") is kept whole, and one that trims to nothing
    // becomes "Document".
    const std::pair<QString, QString> cases[] = {
        {u"arrete_du_12_mars.pdf"_s, u"arrete du 12 mars"_s},
        {u"__.png"_s, u"Document"_s},
        {u".pdf"_s, u".pdf"_s},
        {u"PV.conseil.2026.PDF"_s, u"PV.conseil.2026"_s},
        {u"_avis_ d'enquête_.jpeg"_s, u"avis  d'enquête"_s},
        {u"sans extension"_s, u"sans extension"_s},
        {u"fin.point."_s, u"fin.point"_s},
        {u"."_s, u"."_s},
        {u""_s, u"Document"_s},
    };
    for (const auto &[name, title] : cases)
        EXPECT_EQ(legalTitleFromFile(name), title) << qPrintable(name);
}

TEST(LegalDocumentsView, PostingIntoTheAskedOrFirstRubric)
{
    const test::ScopedTimeZone zone("Europe/Paris");
    LegalBoardConfig board = townBoard();
    // Indexes follow townBoard's list: 4 is perm and 1 is urba.
    board.rubrics[4].defaultDuration = u"10d"_s;   // perm
    board.rubrics[1].defaultDuration = u"until"_s; // urba, first in display order

    EXPECT_EQ(legalPostingRubric(board, u"perm"_s)->id, u"perm"_s);
    // Without a valid asked id, the first home rubric in display order is used. That is urba,
    // because the stray "lost" sorts last. An empty board gives null.
    EXPECT_EQ(legalPostingRubric(board, std::nullopt)->id, u"urba"_s);
    EXPECT_EQ(legalPostingRubric(board, u"gone"_s)->id, u"urba"_s);
    EXPECT_EQ(legalPostingRubric(LegalBoardConfig(), std::nullopt), nullptr);

    // The publication instant is cut to the minute (23:59), and perm's "10d" counts from 2 May to
    // 12 May.
    const QDateTime now(QDate(2026, 5, 2), QTime(23, 59, 58, 500));
    const LegalDocument posted = legalNewDocument(*board.rubricById(u"perm"_s), u"PC_12.PDF"_s,
                                                  u"legal_doc_1a2b3c4d.pdf"_s, 4096, now);
    // The id is 36 characters long and differs between two calls made at the same instant.
    EXPECT_EQ(posted.id.size(), 36);
    EXPECT_NE(posted.id, legalNewDocument(*board.rubricById(u"perm"_s), u"a"_s, u"b"_s, 0, now).id);
    // The title comes from "PC_12.PDF" (extension dropped, underscore turned to a space). The kind
    // is "pdf", as in the helper.
    LegalDocument expected = document("x", "perm", "PC 12", QDate(2026, 5, 12));
    expected.id = posted.id;
    expected.publishedAt = QDateTime(QDate(2026, 5, 2), QTime(23, 59));
    expected.fileName = u"legal_doc_1a2b3c4d.pdf"_s;
    expected.sizeBytes = 4096;
    EXPECT_EQ(posted.toJson().dump(), expected.toJson().dump());

    const LegalDocument photo = legalNewDocument(*board.rubricById(u"urba"_s), u"plan.jpg"_s,
                                                 u"legal_doc_00000000.jpg"_s, 1, now);
    // The .jpg extension gives the kind "image". urba's "until" default with no chosen day leaves
    // the last day empty.
    EXPECT_EQ(photo.kind, u"image"_s);
    EXPECT_EQ(photo.lastDay, std::nullopt);
}

TEST(LegalDocumentsView, BoardChangesFromTheTab)
{
    using Change = std::function<void(LegalBoardConfig &, QSet<QString> &)>;
    struct Case
    {
        const char *name;
        Change change;
        // Ids in board order. A ":" plus the title marks a document whose title differs from
        // townBoard's.
        const char *documents; // ids in order, with the changed titles
        QSet<QString> expanded;
        // Number of entries in board.files after the change. Each case starts with two.
        int files;
    };
    LegalDocument posted = document("new", "perm", "Nouveau");
    posted.fileName = u"legal_doc_abcdef12.pdf"_s;
    LegalDocument edited = document("d3", "arr", "PLU révisé");
    const Case cases[] = {
        {"posting into a sub-folder opens it and its parent",
         [&](LegalBoardConfig &b, QSet<QString> &e) {
             // Posting into perm opens perm and its parent urba, adds "arr" to nothing else, and
             // adds a new file entry (2 → 3).
             legalAddPosted(b, e, posted, u"/media/legal_doc_abcdef12.pdf"_s);
         },
         "d1 d2 d3 d4 d5 d6 new:Nouveau",
         {u"arr"_s, u"perm"_s, u"urba"_s},
         3},
        {"posting into a home rubric opens only it",
         [&](LegalBoardConfig &b, QSet<QString> &e) {
             LegalDocument home = posted;
             home.rubricId = u"vide"_s;
             // A home rubric has no parent, so only "vide" is added to the open set.
             legalAddPosted(b, e, home, u"/media/x.pdf"_s);
         },
         "d1 d2 d3 d4 d5 d6 new:Nouveau",
         {u"arr"_s, u"vide"_s},
         3},
        {"posting the same file name again points it at the new copy",
         [&](LegalBoardConfig &b, QSet<QString> &e) {
             LegalDocument again = posted;
             // The file name already in board.files points to the new path, so the count stays at
             // 2.
             again.fileName = u"d1.pdf"_s;
             legalAddPosted(b, e, again, u"/media/again.pdf"_s);
         },
         "d1 d2 d3 d4 d5 d6 new:Nouveau",
         {u"arr"_s, u"perm"_s, u"urba"_s},
         2},
        {"an edit keeps its place and the open folders",
         [&](LegalBoardConfig &b, QSet<QString> &) {
             // d3 moves to "arr" with a new title but keeps its place in the list.
             EXPECT_TRUE(legalReplaceDocument(b, edited));
         },
         "d1 d2 d3:PLU révisé d4 d5 d6",
         {u"arr"_s},
         2},
        {"an edit of a document removed meanwhile changes nothing",
         [&](LegalBoardConfig &b, QSet<QString> &) {
             LegalDocument gone = edited;
             gone.id = u"gone"_s;
             EXPECT_FALSE(legalReplaceDocument(b, gone));
         },
         "d1 d2 d3 d4 d5 d6",
         {u"arr"_s},
         2},
        {"a removal keeps the files",
         [&](LegalBoardConfig &b, QSet<QString> &) { legalRemoveDocuments(b, {u"d2"_s}); },
         "d1 d3 d4 d5 d6",
         {u"arr"_s},
         2},
        {"the purge removes only the documents listed when it was asked",
         [&](LegalBoardConfig &b, QSet<QString> &) {
             // At noon on 1 May only d2 has ended; d5's last day is still running.
             const QSet<QString> asked =
                 legalExpiredIds(b, QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
             EXPECT_EQ(asked, QSet<QString>{u"d2"_s});
             // documents[4] is d5. It now ends before `now`, but it is not in the asked set and so
             // stays.
             b.documents[4].lastDay = QDate(2026, 4, 1); // d5 expires while the question shows
             legalRemoveDocuments(b, asked);
         },
         "d1 d3 d4 d5 d6",
         {u"arr"_s},
         2},
    };
    // Original titles by id, used to flag the documents whose title a case changed.
    QHash<QString, QString> titles;
    for (const LegalDocument &d : townBoard().documents)
        titles.insert(d.id, d.title);
    for (const Case &c : cases) {
        // A new board, two files and one open folder per case, so the changes never add up across
        // cases.
        LegalBoardConfig board = townBoard();
        board.files = {{u"d1.pdf"_s, u"/media/d1.pdf"_s}, {u"d2.pdf"_s, u"/media/d2.pdf"_s}};
        QSet<QString> expanded{u"arr"_s};
        c.change(board, expanded);
        QStringList documents;
        for (const LegalDocument &d : board.documents)
            documents << d.id + (d.title == titles.value(d.id) ? QString() : u':' + d.title);
        EXPECT_EQ(documents.join(u' '), QString::fromUtf8(c.documents)) << c.name;
        EXPECT_EQ(expanded, c.expanded) << c.name;
        EXPECT_EQ(board.files.size(), c.files) << c.name;
    }
}

} // namespace
} // namespace vp
