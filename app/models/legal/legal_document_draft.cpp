/*
 * Keeps the dialog state for posting or editing a legal document: the rubric, the publication
 * start, a duration code and the last display day, and derives the dialog's texts from them. The
 * duration code decides how the last day moves: a counted code is re-applied from the start
 * whenever the start changes, while "until" and "none" leave the last day alone. result copies the
 * stored document and overwrites only the rubric, title, start and last day.
 */
#include "models/legal/legal_document_draft.h"

#include "models/legal/legal_duration.h"

namespace vp {

namespace {

// The two duration codes that do not count from the start; durationChoices also finds them among
// LegalDuration's presets.
const QString kUntil = QStringLiteral("until");
const QString kNone = QStringLiteral("none");

} // namespace

QList<LegalRubricChoice> legalRubricChoices(const LegalBoardConfig &board)
{
    QList<LegalRubricChoice> choices;
    const LegalBoardIndex index(board);
    for (const LegalRubric *rubric : board.ordered())
        choices.append({rubric->id, index.pathOf(*rubric), rubric->defaultDuration});
    return choices;
}

// m_document is declared before the members copied from it, so they read the moved-in document;
// m_duration is left empty here and set in the body.
LegalDocumentDraft::LegalDocumentDraft(LegalDocument document, QList<LegalRubricChoice> rubrics,
                                       bool isNew)
    : m_document(std::move(document)), m_rubrics(std::move(rubrics)), m_new(isNew),
      m_rubricId(m_document.rubricId), m_start(m_document.publishedAt), m_now(isNew),
      m_lastDay(m_document.lastDay)
{
    if (isNew) {
        const LegalRubricChoice *own = rubric(m_rubricId);
        // A rubric id that is not offered falls back to the first offered rubric, then to a
        // default-constructed LegalRubric's duration.
        if (!own && !m_rubrics.isEmpty()) own = &m_rubrics.first();
        m_duration = own ? own->defaultDuration : LegalRubric().defaultDuration;
    } else {
        // An edited document never gets back a counted code, so moving its start leaves its last
        // day where it is.
        m_duration = m_lastDay ? kUntil : kNone;
    }
}

QString LegalDocumentDraft::dialogTitle() const
{
    return m_new ? QStringLiteral("Nouveau document") : QStringLiteral("Modifier le document");
}

QString LegalDocumentDraft::confirmLabel() const
{
    return m_new ? QStringLiteral("Ajouter") : QStringLiteral("Enregistrer");
}

QString LegalDocumentDraft::sizeNote(const QString &sizeLabel)
{
    return QStringLiteral("✓ ") + sizeLabel +
           QStringLiteral(" : pourra être envoyé par e-mail depuis la borne");
}

QString LegalDocumentDraft::scheduleChipLabel() const
{
    if (m_now) return QStringLiteral("Programmer le…");
    return QStringLiteral("Le ") + LegalDocument::frDay(m_start.date()) + QStringLiteral(" à ") +
           LegalDocument::two(m_start.time().hour()) + u':' +
           LegalDocument::two(m_start.time().minute());
}

QList<LegalDurationChoice> LegalDocumentDraft::durationChoices() const
{
    QStringList collected;
    if (const LegalRubricChoice *own = rubric(m_rubricId)) collected.append(own->defaultDuration);
    // The rubric's default and the current code, each once; only those that are not presets and
    // that LegalDuration::parse accepts become extra chips.
    if (!collected.contains(m_duration)) collected.append(m_duration);

    // "until" and "none" close the list, after the custom durations.
    QList<LegalDurationChoice> choices;
    QList<LegalDurationChoice> tail;
    for (const LegalDurationPreset &preset : LegalDuration::presets()) {
        const QString code = QString::fromUtf8(preset.code);
        const bool last = code == kUntil || code == kNone;
        (last ? tail : choices).append({code, QString::fromUtf8(preset.label)});
    }
    for (const QString &code : collected) {
        if (!LegalDuration::isPreset(code) && LegalDuration::parse(code))
            choices.append({code, LegalDuration::label(code)});
    }
    return choices + tail;
}

QString LegalDocumentDraft::durationChipLabel(const LegalDurationChoice &choice) const
{
    if (choice.code == kUntil && m_duration == kUntil && m_lastDay)
        return QStringLiteral("Jusqu'au ") + LegalDocument::frDay(*m_lastDay);
    return choice.label;
}

QString LegalDocumentDraft::lastDayText() const
{
    if (!m_lastDay) return QStringLiteral("Aucun : reste affiché");
    return LegalDocument::frDay(*m_lastDay) + QStringLiteral(" inclus");
}

QString LegalDocumentDraft::explanation() const
{
    if (!m_lastDay)
        return QStringLiteral(
            "Sans date de fin : le document reste affiché jusqu'à ce que vous le retiriez.");
    return QStringLiteral("Affiché jusqu'au ") + LegalDocument::frDay(*m_lastDay) +
           QStringLiteral(" inclus, puis retiré automatiquement de toutes les bornes.");
}

std::optional<QString> LegalDocumentDraft::neverShownWarning() const
{
    // A last day on the start day itself gives no warning: that whole day is shown.
    if (!m_lastDay || *m_lastDay >= m_start.date()) return std::nullopt;
    return QStringLiteral("Le dernier jour d'affichage est avant le début de la publication : le "
                          "document ne serait jamais affiché.");
}

void LegalDocumentDraft::applyDuration(const QString &code)
{
    m_duration = code;
    if (code == kNone)
        m_lastDay.reset();
    else if (code == kUntil) {
        if (!m_lastDay) m_lastDay = LegalDuration::lastDay(m_start, QStringLiteral("2m"));
    } else
        m_lastDay = LegalDuration::lastDay(m_start, code);
}

void LegalDocumentDraft::startNow(const QDateTime &now)
{
    m_start = now;
    // Keeps hour and minute only: 08:05:37.250 becomes 08:05:00.000.
    m_start.setTime(QTime(now.time().hour(), now.time().minute()));
    m_now = true;
    // Re-applied so that a counted duration moves the last day with the new start; a chosen day or
    // "none" stays as it is.
    if (durationFollowsStart()) applyDuration(m_duration);
}

void LegalDocumentDraft::setStart(const QDate &day, const std::optional<QTime> &time)
{
    m_start = QDateTime(day, time.value_or(QTime(8, 0)));
    m_now = false;
    if (durationFollowsStart()) applyDuration(m_duration);
}

void LegalDocumentDraft::chooseRubric(const QString &rubricId)
{
    m_rubricId = rubricId;
    if (!m_new) return;
    // An unknown id changes the rubric but keeps the duration and the last day.
    if (const LegalRubricChoice *chosen = rubric(rubricId)) applyDuration(chosen->defaultDuration);
}

void LegalDocumentDraft::chooseLastDay(const QDate &day)
{
    // Picking a day switches to "until", so later start changes no longer move it.
    m_duration = kUntil;
    m_lastDay = day;
}

QDate LegalDocumentDraft::lastDayProposal() const
{
    const QDate startDay = m_start.date();
    // With a start on 2026-03-09 and no last day this gives 2026-04-08; a last day of 2026-03-01
    // gives 2026-03-09.
    return std::max(m_lastDay.value_or(startDay.addDays(30)), startDay);
}

LegalDocument LegalDocumentDraft::result(const QString &titleText) const
{
    LegalDocument document = m_document;
    document.rubricId = m_rubricId;
    const QString title = titleText.trimmed();
    document.title = title.isEmpty() ? QStringLiteral("Document") : title;
    document.publishedAt = m_start;
    document.lastDay = m_lastDay;
    return document;
}

const LegalRubricChoice *LegalDocumentDraft::rubric(const QString &id) const
{
    for (const LegalRubricChoice &choice : m_rubrics) {
        // The first rubric with that id; the pointer points into m_rubrics, which no method
        // changes after construction.
        if (choice.id == id) return &choice;
    }
    return nullptr;
}

bool LegalDocumentDraft::durationFollowsStart() const
{
    return m_duration != kUntil && m_duration != kNone;
}

} // namespace vp
