#pragma once

#include "models/legal/legal_document_draft.h"
#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QList>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vp {

class Clock;

// Completes a document just posted, or edits one of the board: its title, rubric, start of
// publication, display duration and last day. It changes nothing of the board itself: it closes
// with the document made, or nothing when cancelled or dismissed.
class LegalDocumentDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    LegalDocumentDialog(QWidget *context, LegalDocument document, QList<LegalRubricChoice> rubrics,
                        bool isNew, const Clock &clock);

    static QCoro::Task<std::optional<LegalDocument>> show(QWidget *context, LegalDocument document,
                                                          QList<LegalRubricChoice> rubrics,
                                                          bool isNew, const Clock &clock);

    const LegalDocumentDraft &draft() const { return m_draft; }
    LegalDocument result() const;

    // The two pickers; each changes the draft only when a day is chosen.
    QCoro::Task<> pickStart();
    QCoro::Task<> pickLastDay();

  private:
    void redraw();
    QWidget *buildDates();

    LegalDocumentDraft m_draft;
    const Clock &m_clock;
    QLineEdit *m_title = nullptr;
    QComboBox *m_rubric = nullptr;
    QVBoxLayout *m_datesLayout = nullptr;
};

} // namespace vp
