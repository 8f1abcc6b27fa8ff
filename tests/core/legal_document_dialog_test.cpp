/*
 * Tests LegalDocumentDraft, the state behind the document dialog. Each case builds a draft from a
 * stored document, the rubric choices and a new-or-edited flag, applies one step, and compares one
 * flattened string. The helpers chips and dates render the publication chip, the duration chips,
 * the last-day box and the warning as that string, so a whole dialog state is checked in one
 * comparison. The other tests cover the last-day picker's proposal and bounds, the titles, labels
 * and explanations, the document built by result(), and the order legalRubricChoices gives a
 * board's rubrics.
 */
#include "models/legal/legal_document_draft.h"
#include "support/qstring_printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Publication instant for every posted document. Counted durations run from its day, so "10d"
// gives 19/03 and "1m" gives 09/04, and edited drafts show it as "Le 09/03/2026 à 14:30".
const QDateTime kPosted(QDate(2026, 3, 9), QTime(14, 30));

// Each choice is an id, a label and a default duration code. The four defaults cover a preset
// count ("10d"), "until", a count with no preset chip ("3w") and "none". A rubric id missing from
// this list falls back to the first entry's "10d".
QList<LegalRubricChoice> choices()
{
    return {
        {u"avis"_s, u"Avis"_s, u"10d"_s},
        {u"enq"_s, u"Avis › Enquêtes"_s, u"until"_s},
        {u"pv"_s, u"Conseil"_s, u"3w"_s},
        {u"none"_s, u"Divers"_s, u"none"_s},
    };
}

// Builds a stored document in the given rubric, published at kPosted, with an optional last day.
// Its fields match the JSON expected in ResultAndTexts, apart from the title and the dates that
// the steps change there.
LegalDocument posted(const char *rubricId, std::optional<QDate> lastDay)
{
    LegalDocument d;
    d.id = u"doc"_s;
    d.rubricId = QString::fromUtf8(rubricId);
    d.title = u"arrete du 12 mars"_s;
    d.publishedAt = kPosted;
    d.lastDay = lastDay;
    d.fileName = u"legal_doc_1a2b3c4d.pdf"_s;
    d.kind = u"pdf"_s;
    d.sizeBytes = 4096;
    return d;
}

// The chips as the dialog draws them: "label" for a chip, "*label" for the selected one.
QString chips(const LegalDocumentDraft &draft)
{
    // Duration chips come in the draft's order, and the one whose code equals duration() gets the
    // "*". When no code matches, as after "99y", no chip is starred.
    QStringList shown;
    for (const LegalDurationChoice &choice : draft.durationChoices()) {
        shown << (choice.code == draft.duration() ? u"*"_s : QString()) +
                     draft.durationChipLabel(choice);
    }
    return shown.join(u" | "_s);
}

// What the dialog shows of its dates: the publication chip, the duration chips, the box, and the
// red line when there is one.
QString dates(const LegalDocumentDraft &draft)
{
    // New drafts start "Maintenant". Edited ones show the schedule chip label, which is the stored
    // start, for example "Le 09/03/2026 à 14:30". " / rouge" is added only when
    // neverShownWarning() gives a text.
    return (draft.startsNow() ? u"*Maintenant"_s : u"*"_s + draft.scheduleChipLabel()) + u" / "_s +
           chips(draft) + u" / "_s + draft.lastDayText() +
           (draft.neverShownWarning() ? u" / rouge"_s : QString());
}

// Each expected string reads: publication chip / duration chips / last-day box, then " / rouge"
// when the start is after the last day.
TEST(LegalDocumentDraft, OpeningChoosingAndMovingTheStart)
{
    using Step = std::function<void(LegalDocumentDraft &)>;
    struct Case
    {
        const char *name;
        LegalDocument document;
        bool isNew;
        Step step;
        QString shown;
    };
    // The four preset chips always come first. A non-preset code, such as the rubric's "3w" or an
    // applied "45d", gets its own chip between them and "Jusqu'au…".
    const QString presets = u"10 jours | 15 jours | 1 mois | 2 mois"_s;
    // Used by cases that check the draft exactly as opened.
    const Step nothing = [](LegalDocumentDraft &) {};
    const Case cases[] = {
        {"new, with the rubric's default", posted("avis", QDate(2026, 3, 19)), true, nothing,
         u"*Maintenant / *10 jours | 15 jours | 1 mois | 2 mois | Jusqu'au… (date) | Sans date de "_s
         "fin / 19/03/2026 inclus"_s},
        {"edited with a last day", posted("avis", QDate(2026, 4, 30)), false, nothing,
         u"*Le 09/03/2026 à 14:30 / "_s + presets +
             u" | *Jusqu'au 30/04/2026 | Sans date de fin / 30/04/2026 inclus"_s},
        {"edited without", posted("avis", {}), false, nothing,
         u"*Le 09/03/2026 à 14:30 / "_s + presets +
             u" | Jusqu'au… (date) | *Sans date de fin / Aucun : reste affiché"_s},
        {"new in an \"until\" rubric has no day yet", posted("enq", {}), true, nothing,
         u"*Maintenant / "_s + presets +
             u" | *Jusqu'au… (date) | Sans date de fin / Aucun : reste affiché"_s},
        {"new in a missing rubric takes the first one's default", posted("gone", {}), true, nothing,
         u"*Maintenant / *10 jours | 15 jours | 1 mois | 2 mois | Jusqu'au… (date) | Sans date de "_s
         "fin / Aucun : reste affiché"_s},
        {"a custom default gets its chip before \"until\"", posted("pv", QDate(2026, 3, 30)), true,
         nothing,
         u"*Maintenant / "_s + presets +
             u" | *3 semaines | Jusqu'au… (date) | Sans date de fin / 30/03/2026 inclus"_s},
        {"a custom current duration and the rubric's both, once each",
         posted("pv", QDate(2026, 3, 30)), true,
         [](LegalDocumentDraft &d) {
             // 45 days after 9 March is 23 April. Applying it twice still gives a single "45
             // jours" chip, and the rubric's "3 semaines" stays next to it.
             d.applyDuration(u"45d"_s);
             d.applyDuration(u"45d"_s);
         },
         u"*Maintenant / "_s + presets +
             u" | 3 semaines | *45 jours | Jusqu'au… (date) | Sans date de fin / 23/04/2026 "_s
             "inclus"_s},
        {"a preset current duration is never shown twice", posted("pv", {}), true,
         [](LegalDocumentDraft &d) { d.applyDuration(u"1m"_s); },
         u"*Maintenant / 10 jours | 15 jours | *1 mois | 2 mois | 3 semaines | Jusqu'au… (date) "_s
         "| Sans date de fin / 09/04/2026 inclus"_s},
        {"a code that does not parse has no chip and no day", posted("avis", {}), true,
         [](LegalDocumentDraft &d) { d.applyDuration(u"99y"_s); },
         u"*Maintenant / "_s + presets +
             u" | Jusqu'au… (date) | Sans date de fin / Aucun : reste affiché"_s},
        {"\"until\" without a day takes two months", posted("avis", {}), true,
         [](LegalDocumentDraft &d) { d.applyDuration(u"until"_s); },
         u"*Maintenant / "_s + presets +
             u" | *Jusqu'au 09/05/2026 | Sans date de fin / 09/05/2026 inclus"_s},
        {"start moved with \"10 jours\"", posted("avis", QDate(2026, 3, 19)), true,
         [](LegalDocumentDraft &d) { d.setStart(QDate(2026, 6, 1), QTime(9, 5)); },
         u"*Le 01/06/2026 à 09:05 / *10 jours | 15 jours | 1 mois | 2 mois | Jusqu'au… (date) | "_s
         "Sans date de fin / 11/06/2026 inclus"_s},
        {"time picker cancelled: 08:00", posted("avis", QDate(2026, 3, 19)), true,
         [](LegalDocumentDraft &d) { d.setStart(QDate(2026, 6, 1), std::nullopt); },
         u"*Le 01/06/2026 à 08:00 / *10 jours | 15 jours | 1 mois | 2 mois | Jusqu'au… (date) | "_s
         "Sans date de fin / 11/06/2026 inclus"_s},
        {"start moved past an \"until\" day: the day stays, in red",
         posted("avis", QDate(2026, 4, 30)), false,
         [](LegalDocumentDraft &d) { d.setStart(QDate(2026, 5, 1), QTime(0, 0)); },
         u"*Le 01/05/2026 à 00:00 / "_s + presets +
             u" | *Jusqu'au 30/04/2026 | Sans date de fin / 30/04/2026 inclus / rouge"_s},
        {"start on the last day is no fault", posted("avis", QDate(2026, 4, 30)), false,
         [](LegalDocumentDraft &d) { d.setStart(QDate(2026, 4, 30), QTime(23, 59)); },
         u"*Le 30/04/2026 à 23:59 / "_s + presets +
             u" | *Jusqu'au 30/04/2026 | Sans date de fin / 30/04/2026 inclus"_s},
        {"\"Maintenant\" moves a counted day with the start", posted("avis", {}), false,
         [](LegalDocumentDraft &d) {
             // The counted 15 days follow the new start, 14 July + 15 = 29 July. The seconds of
             // the instant play no part in the day.
             d.applyDuration(u"15d"_s);
             d.startNow(QDateTime(QDate(2026, 7, 14), QTime(10, 42, 59)));
         },
         u"*Maintenant / 10 jours | *15 jours | 1 mois | 2 mois | Jusqu'au… (date) | Sans date de "_s
         "fin / 29/07/2026 inclus"_s},
        {"a picked last day selects \"until\"", posted("avis", QDate(2026, 3, 19)), true,
         [](LegalDocumentDraft &d) { d.chooseLastDay(QDate(2026, 12, 31)); },
         u"*Maintenant / "_s + presets +
             u" | *Jusqu'au 31/12/2026 | Sans date de fin / 31/12/2026 inclus"_s},
        {"\"Retirer la date de fin\"", posted("avis", QDate(2026, 3, 19)), true,
         [](LegalDocumentDraft &d) { d.applyDuration(u"none"_s); },
         u"*Maintenant / "_s + presets +
             u" | Jusqu'au… (date) | *Sans date de fin / Aucun : reste affiché"_s},
        {"rubric changed on a new document applies its default", posted("avis", QDate(2026, 3, 19)),
         true, [](LegalDocumentDraft &d) { d.chooseRubric(u"pv"_s); },
         u"*Maintenant / "_s + presets +
             u" | *3 semaines | Jusqu'au… (date) | Sans date de fin / 30/03/2026 inclus"_s},
        {"rubric \"until\" on a new document without a day: two months", posted("none", {}), true,
         [](LegalDocumentDraft &d) { d.chooseRubric(u"enq"_s); },
         u"*Maintenant / "_s + presets +
             u" | *Jusqu'au 09/05/2026 | Sans date de fin / 09/05/2026 inclus"_s},
        {"rubric changed while editing keeps the dates", posted("avis", QDate(2026, 4, 30)), false,
         [](LegalDocumentDraft &d) { d.chooseRubric(u"pv"_s); },
         u"*Le 09/03/2026 à 14:30 / "_s + presets +
             u" | 3 semaines | *Jusqu'au 30/04/2026 | Sans date de fin / 30/04/2026 inclus"_s},
    };
    // Each case gets a new draft and a new choice list, so no step carries over into the next
    // case.
    for (const Case &c : cases) {
        LegalDocumentDraft draft(c.document, choices(), c.isNew);
        c.step(draft);
        EXPECT_EQ(dates(draft), c.shown) << c.name;
    }
}

// The proposal is start day + 30 when there is no last day (9 March → 8 April, 1 June 2019 → 1
// July). A chosen day on or after the start is proposed as is; one before the start gives the
// start day. Days outside 2020–2100 pass through unchanged. The picker's first day is always the
// start's date.
TEST(LegalDocumentDraft, LastDayPickerProposal)
{
    struct Case
    {
        const char *name;
        QDateTime start;
        std::optional<QDate> lastDay;
        QDate proposal;
    };
    const Case cases[] = {
        {"no day yet: start day plus 30", kPosted, {}, QDate(2026, 4, 8)},
        {"the chosen day", kPosted, QDate(2026, 3, 20), QDate(2026, 3, 20)},
        {"a day before the start: the start day", kPosted, QDate(2026, 3, 1), QDate(2026, 3, 9)},
        {"a stored start before 2020",
         QDateTime(QDate(2019, 6, 1), QTime(8, 0)),
         {},
         QDate(2019, 7, 1)},
        {"a stored day after 2100", kPosted, QDate(2101, 1, 1), QDate(2101, 1, 1)},
    };
    for (const Case &c : cases) {
        LegalDocument d = posted("avis", c.lastDay);
        d.publishedAt = c.start;
        const LegalDocumentDraft draft(d, choices(), false);
        EXPECT_EQ(draft.lastDayProposal(), c.proposal) << c.name;
        EXPECT_EQ(draft.lastDayPickerFirst(), c.start.date()) << c.name;
    }
    EXPECT_EQ(LegalDocumentDraft::startPickerFirst(), QDate(2020, 1, 1));
    EXPECT_EQ(LegalDocumentDraft::pickerLast(), QDate(2100, 1, 1));
}

TEST(LegalDocumentDraft, ResultAndTexts)
{
    // New draft in "avis" with its counted last day of 19/03. The explanation quotes that day.
    LegalDocumentDraft created(posted("avis", QDate(2026, 3, 19)), choices(), true);
    EXPECT_EQ(created.dialogTitle(), u"Nouveau document"_s);
    EXPECT_EQ(created.confirmLabel(), u"Ajouter"_s);
    EXPECT_EQ(created.scheduleChipLabel(), u"Programmer le…"_s);
    EXPECT_EQ(created.explanation(),
              u"Affiché jusqu'au 19/03/2026 inclus, puis retiré automatiquement de toutes les "_s
              "bornes."_s);
    EXPECT_EQ(LegalDocumentDraft::sizeNote(u"4 Ko"_s),
              u"✓ 4 Ko : pourra être envoyé par e-mail depuis la borne"_s);
    // Switching to the "until" rubric keeps the 19/03 day. Moving the start to 10 March does not
    // shift it, because "until" days are not counted from the start.
    created.chooseRubric(u"enq"_s);
    created.setStart(QDate(2026, 3, 10), QTime(7, 3));

    struct Case
    {
        QString typed;
        QString title;
    };
    // The typed title is trimmed. An empty or blank title becomes "Document".
    const Case cases[] = {{u"  Arrêté n° 12  "_s, u"Arrêté n° 12"_s},
                          {u""_s, u"Document"_s},
                          {u" \t "_s, u"Document"_s}};
    for (const Case &c : cases) {
        const LegalDocument result = created.result(c.typed);
        // Both sides go through dump(), so the layout of the expected literal does not matter.
        // publishedAt is written to the minute, as "2026-03-10T07:03".
        EXPECT_EQ(result.toJson().dump(),
                  Json::parse(QStringLiteral(R"({"id": "doc", "rubricId": "enq", "title": "%1",
                      "publishedAt": "2026-03-10T07:03", "lastDay": "2026-03-19",
                      "fileName": "legal_doc_1a2b3c4d.pdf", "kind": "pdf", "sizeBytes": 4096})")
                                  .arg(c.title)
                                  .toStdString())
                      .dump())
            << qPrintable(c.typed);
    }

    // An edited document without a last day keeps none in the result and explains that it stays
    // displayed.
    LegalDocumentDraft edited(posted("avis", {}), choices(), false);
    EXPECT_EQ(edited.dialogTitle(), u"Modifier le document"_s);
    EXPECT_EQ(edited.confirmLabel(), u"Enregistrer"_s);
    EXPECT_EQ(edited.initialTitle(), u"arrete du 12 mars"_s);
    EXPECT_EQ(edited.explanation(),
              u"Sans date de fin : le document reste affiché jusqu'à ce que vous le retiriez."_s);
    EXPECT_EQ(edited.result(u"x"_s).lastDay, std::nullopt);

    // The last day, 1 March, is before the 9 March start, so the warning text is present.
    LegalDocumentDraft late(posted("avis", QDate(2026, 3, 1)), choices(), false);
    EXPECT_EQ(late.neverShownWarning(),
              u"Le dernier jour d'affichage est avant le début de la publication : le document "_s
              "ne serait jamais affiché."_s);
}

// Sub-rubric "c" is listed straight after its parent "a", with the label "Parent › Child", ahead
// of "b" even though "b" comes first in the board. Rubrics without a default duration get "2m",
// while b keeps its "3w".
TEST(LegalDocumentDraft, RubricChoicesFollowTheDisplayOrder)
{
    LegalBoardConfig board;
    LegalRubric a, b, c;
    a.id = u"a"_s;
    a.name = u"Urbanisme"_s;
    b.id = u"b"_s;
    b.name = u"Arrêtés"_s;
    b.defaultDuration = u"3w"_s;
    c.id = u"c"_s;
    c.name = u"Permis"_s;
    c.parentId = u"a"_s;
    board.rubrics = {a, b, c};
    EXPECT_EQ(legalRubricChoices(board),
              QList<LegalRubricChoice>({{u"a"_s, u"Urbanisme"_s, u"2m"_s},
                                        {u"c"_s, u"Urbanisme › Permis"_s, u"2m"_s},
                                        {u"b"_s, u"Arrêtés"_s, u"3w"_s}}));
}

} // namespace
} // namespace vp
