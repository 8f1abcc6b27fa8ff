#pragma once

#include "models/legal/legal_board_config.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace vp {

// A rubric as the document dialog offers it: its path label in the board's display order, and
// the default duration a new document takes from it.
struct LegalRubricChoice
{
    QString id;
    QString label;
    QString defaultDuration;

    bool operator==(const LegalRubricChoice &) const = default;
};

// The board's rubrics in display order, labelled "Parent › Rubric" for a sub-folder.
QList<LegalRubricChoice> legalRubricChoices(const LegalBoardConfig &board);

// A duration chip: its code and the label it shows.
struct LegalDurationChoice
{
    QString code;
    QString label;

    bool operator==(const LegalDurationChoice &) const = default;
};

// What the document dialog holds while the user completes a posted document or edits one: its
// rubric, the start of its publication, the display duration and the last display day, with the
// texts the dialog shows for them. The title is the dialog's text field; `result` reads it.
class LegalDocumentDraft
{
  public:
    // A new document opens on "Maintenant" with its rubric's default duration; an edited one on
    // its stored start, with "until" when it has a last day, else "none".
    LegalDocumentDraft(LegalDocument document, QList<LegalRubricChoice> rubrics, bool isNew);

    bool isNew() const { return m_new; }
    const QList<LegalRubricChoice> &rubrics() const { return m_rubrics; }
    const QString &initialTitle() const { return m_document.title; }
    const QString &rubricId() const { return m_rubricId; }
    const QDateTime &start() const { return m_start; }
    bool startsNow() const { return m_now; }
    const QString &duration() const { return m_duration; }
    const std::optional<QDate> &lastDay() const { return m_lastDay; }

    // "Nouveau document" or "Modifier le document"; "Ajouter" or "Enregistrer".
    QString dialogTitle() const;
    QString confirmLabel() const;
    // "✓ 1,2 Mo : pourra être envoyé par e-mail depuis la borne".
    static QString sizeNote(const QString &sizeLabel);
    // The second publication chip: "Programmer le…" while the publication starts now, else
    // "Le 09/03/2026 à 08:05".
    QString scheduleChipLabel() const;

    // The ready-made durations before "until", the rubric's and the current custom durations,
    // then "until" and "none".
    QList<LegalDurationChoice> durationChoices() const;
    // "until" reads "Jusqu'au 30/04/2026" once that day is chosen.
    QString durationChipLabel(const LegalDurationChoice &choice) const;

    // The last-day box and the explanation under it.
    QString lastDayText() const;
    QString explanation() const;
    // A last day before the start day: the document would never be shown. The dialog still saves
    // it, and says so in red.
    std::optional<QString> neverShownWarning() const;

    // Sets the duration and the last day it gives from the start: "none" clears the day, "until"
    // keeps a chosen day (else takes two months), a counted code counts from the start day.
    void applyDuration(const QString &code);
    // "Maintenant": the publication starts at the minute of `now`.
    void startNow(const QDateTime &now);
    // A start picked by the user, at 08:00 when the time picker was cancelled. Counted durations
    // follow the start; a chosen last day stays.
    void setStart(const QDate &day, const std::optional<QTime> &time);
    // A new document takes the rubric's default duration; an edited one keeps its dates.
    void chooseRubric(const QString &rubricId);
    // The day picked for "until".
    void chooseLastDay(const QDate &day);

    // The pickers' bounds and opening days. A stored start or last day outside the bounds opens
    // the picker on the nearest day it allows.
    static QDate startPickerFirst() { return QDate(2020, 1, 1); }
    static QDate pickerLast() { return QDate(2100, 1, 1); }
    QDate lastDayPickerFirst() const { return m_start.date(); }
    // The chosen last day, else the start day plus 30 days; never before the start day.
    QDate lastDayProposal() const;

    // The document to store: the title trimmed, or "Document" when blank; the id, file, kind and
    // size unchanged.
    LegalDocument result(const QString &titleText) const;

  private:
    const LegalRubricChoice *rubric(const QString &id) const;
    bool durationFollowsStart() const;

    LegalDocument m_document;
    QList<LegalRubricChoice> m_rubrics;
    bool m_new;
    QString m_rubricId;
    QDateTime m_start;
    bool m_now;
    QString m_duration;
    std::optional<QDate> m_lastDay;
};

} // namespace vp
