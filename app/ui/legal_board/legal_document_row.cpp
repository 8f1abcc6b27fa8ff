/*
 * Lays out and paints one document row: a type icon, a title of up to two lines, a subtitle, a
 * state chip and a remove button. legalPlaceDocument computes every part's rectangle and the row's
 * height for a given width and fonts. The row keeps those places and recomputes them on resize and
 * when its face changes. It paints the texts and chip itself and only moves the real remove button
 * into place. describe exposes the face as properties and accessible text.
 */
#include "ui/legal_board/legal_document_row.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/rounded_surface.h"
#include "ui/kit/row_buttons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace vp {

namespace {

// Between the parts of a row.
constexpr int kSpacing = 10;
// The document's icon.
constexpr int kDocumentIcon = 24;
// Above and below a document's texts: room for the focus ring.
constexpr int kDocumentMargin = 6;

} // namespace

// Parts run left to right: icon at x 8, texts, chip, then the button flush right. For example,
// with width 400, a 60 px chip and a 32 px button: textLeft = 8 + 24 + 10 = 42, textWidth = 400 −
// 42 − 10 − 60 − 10 − 32 = 246, the chip starts at 42 + 246 + 10 = 298 and the button at 368.
LegalDocumentPlaces legalPlaceDocument(const LegalDocumentFace &face, int width,
                                       const LegalRowFonts &fonts, QSize button, bool lines)
{
    const QFontMetrics title(fonts.title);
    const QFontMetrics subtitle(fonts.subtitle);
    const QFontMetrics chip(fonts.chip);
    // The chip's label is padded by 16 px across and 4 px down.
    const QSize chipSize(chip.horizontalAdvance(face.state.label) + 16, chip.height() + 4);
    const int textLeft = 8 + kDocumentIcon + kSpacing;
    // Clamped to 1 so that a row too narrow for its fixed parts still gets a positive text width.
    const int textWidth =
        std::max(1, width - textLeft - kSpacing - chipSize.width() - kSpacing - button.width());
    // Most titles and dates stand on one line: they are only measured, not laid out.
    const bool oneLineTitle =
        !face.title.contains(QLatin1Char('\n')) && title.horizontalAdvance(face.title) <= textWidth;
    LegalDocumentPlaces places;
    int titleLines = 1;
    // With lines false and a title that fits, titleLines stays empty and one line is counted,
    // which is enough when only the height is needed. Otherwise the title is cut into at most two
    // elided lines.
    if (!oneLineTitle || lines) {
        places.titleLines = oneLineTitle ? QStringList{face.title}
                                         : elidedLines(face.title, fonts.title, textWidth, 2);
        // At least one line is counted even if elidedLines gives none.
        titleLines = std::max<int>(1, int(places.titleLines.size()));
    }
    const int titleHeight = titleLines * title.lineSpacing();
    // A subtitle too wide for one line is measured wrapped, inside a box tall enough never to clip
    // it.
    const int subtitleHeight =
        subtitle.horizontalAdvance(face.subtitle) <= textWidth
            ? subtitle.height()
            : subtitle
                  .boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::AlignLeft | Qt::TextWordWrap,
                                face.subtitle)
                  .height();
    const int texts = titleHeight + 2 + subtitleHeight;
    // The row is as tall as its tallest part, and every part is centred vertically within that
    // height.
    const int inner = std::max({kDocumentIcon, texts, chipSize.height(), button.height()});
    places.height = kDocumentMargin + inner + kDocumentMargin;
    const auto centred = [&](int x, QSize size) {
        return QRect(QPoint(x, kDocumentMargin + (inner - size.height()) / 2), size);
    };
    places.icon = centred(8, QSize(kDocumentIcon, kDocumentIcon));
    const QRect textBox = centred(textLeft, QSize(textWidth, texts));
    places.title = QRect(textBox.topLeft(), QSize(textWidth, titleHeight));
    places.subtitle =
        QRect(textBox.left(), places.title.bottom() + 1 + 2, textWidth, subtitleHeight);
    places.chip = centred(textLeft + textWidth + kSpacing, chipSize);
    places.button = centred(width - button.width(), button);
    return places;
}

QToolButton *makeLegalRemoveButton(const QString &documentId, QWidget *parent)
{
    return makeRowIconButton(QStringLiteral("legalDocumentRemove_") + documentId,
                             QStringLiteral("delete_outline"), QStringLiteral("Retirer"), parent);
}

LegalDocumentRow::LegalDocumentRow(const QString &documentId, LegalDocumentFace face,
                                   QWidget *parent)
    : TappableFrame(parent), removeButton(makeLegalRemoveButton(documentId, this)),
      m_face(std::move(face))
{
    setObjectName(QStringLiteral("legalDocument_") + documentId);
    describe();
}

void LegalDocumentRow::setFace(LegalDocumentFace face)
{
    // An unchanged face skips the new properties, layout and repaint.
    if (face == m_face) return;
    m_face = std::move(face);
    describe();
    placeParts();
    update();
}

void LegalDocumentRow::resizeEvent(QResizeEvent *event)
{
    TappableFrame::resizeEvent(event);
    placeParts();
}

void LegalDocumentRow::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const LegalRowFonts fonts(font());
        const ColorScheme &scheme = appColorScheme();
        materialIcon(m_face.pdf ? QStringLiteral("picture_as_pdf") : QStringLiteral("image"),
                     scheme.onSurfaceVariant, kDocumentIcon)
            .paint(&painter, m_places.icon);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(fonts.title);
        const int lineSpacing = QFontMetrics(fonts.title).lineSpacing();
        QRect line(m_places.title.topLeft(), QSize(m_places.title.width(), lineSpacing));
        // Only titleLines are drawn; placeParts always asks for them, so they are filled.
        for (const QString &text : std::as_const(m_places.titleLines)) {
            painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            line.translate(0, lineSpacing);
        }
        painter.setPen(scheme.onSurfaceVariant);
        painter.setFont(fonts.subtitle);
        painter.drawText(m_places.subtitle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         m_face.subtitle);
        // The chip's background and text colours come from the face's state.
        paintRoundedSurface(painter, m_places.chip, QColor(m_face.state.background), 6);
        painter.setPen(QColor(m_face.state.text));
        painter.setFont(fonts.chip);
        painter.drawText(m_places.chip, Qt::AlignCenter, m_face.state.label);
    }
    TappableFrame::paintEvent(event);
}

void LegalDocumentRow::describe()
{
    setProperty("title", m_face.title);
    setProperty("subtitle", m_face.subtitle);
    setProperty("state", m_face.state.label);
    setProperty("stateBackground", m_face.state.background);
    setAccessibleName(m_face.title);
    setAccessibleDescription(m_face.subtitle + QStringLiteral(" · ") + m_face.state.label);
}

void LegalDocumentRow::placeParts()
{
    m_places =
        legalPlaceDocument(m_face, width(), LegalRowFonts(font()), removeButton->sizeHint(), true);
    removeButton->setGeometry(m_places.button);
    // A title cut short is read whole in its tooltip.
    const bool cut = m_places.titleLines.join(QLatin1Char(' ')) != m_face.title;
    setToolTip(cut ? m_face.title : QString());
}

} // namespace vp
