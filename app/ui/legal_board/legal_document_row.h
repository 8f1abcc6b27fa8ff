#pragma once

#include "models/legal/legal_documents_view.h"
#include "ui/kit/tappable_frame.h"
#include "ui/legal_board/legal_row_fonts.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QToolButton;

namespace vp {

// What a document's row shows.
struct LegalDocumentFace
{
    QString title;
    // Its dates and size, with French no-break spaces.
    QString subtitle;
    bool pdf = false;
    LegalStateChipStyle state;

    bool operator==(const LegalDocumentFace &other) const
    {
        return title == other.title && subtitle == other.subtitle && pdf == other.pdf &&
               state.label == other.state.label && state.background == other.state.background &&
               state.text == other.state.text;
    }
};

// Where the parts of a document's row stand at one width: the icon, the texts (the title on up to
// two lines, the dates and size wrapped under it), the state's chip and the remove button.
struct LegalDocumentPlaces
{
    int height = 0;
    QStringList titleLines;
    QRect icon;
    QRect title;
    QRect subtitle;
    QRect chip;
    QRect button;
};

// The row of a document `width` pixels wide whose remove button is `button` large. Only its
// height when `lines` is false: the title's lines are then not cut, only counted.
LegalDocumentPlaces legalPlaceDocument(const LegalDocumentFace &face, int width,
                                       const LegalRowFonts &fonts, QSize button, bool lines);

QToolButton *makeLegalRemoveButton(const QString &documentId, QWidget *parent);

// A document's row: painted, but for its remove button; a tap or a press key edits it.
class LegalDocumentRow : public TappableFrame
{
  public:
    LegalDocumentRow(const QString &documentId, LegalDocumentFace face, QWidget *parent);

    QToolButton *const removeButton;

    // The row shows `face` from now on.
    void setFace(LegalDocumentFace face);

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    // What assistive tools (its accessible texts) and tests (its properties) read of a row that
    // draws its texts itself.
    void describe();
    void placeParts();

    LegalDocumentFace m_face;
    LegalDocumentPlaces m_places;
};

} // namespace vp
