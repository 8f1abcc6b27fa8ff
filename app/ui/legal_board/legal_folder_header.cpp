/*
 * Paints a folder's header row by hand. The rubric tile sits at the left and the open/closed arrow
 * at the right. The post button, the one child widget, is placed by `resizeEvent` just left of the
 * arrow, and the count is drawn just left of that button. The name, with an optional "to remove"
 * line under it, fills the room that remains. `legalFolderHeaderHeight` sizes the row from the
 * same fonts and button so that all parts fit. `setFace` repaints only on a real change, and
 * `describe()` mirrors the face into properties and the accessible name.
 */
#include "ui/legal_board/legal_folder_header.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace vp {

namespace {

// Between the parts of a row.
constexpr int kSpacing = 10;
// The folder's arrow.
constexpr int kArrow = 22;

} // namespace

int legalFolderHeaderHeight(bool sub, bool toRemove, const LegalRowFonts &fonts, QSize button)
{
    const int names = QFontMetrics(sub ? fonts.subName : fonts.name).height() +
                      (toRemove ? QFontMetrics(fonts.toRemove).height() : 0);
    // The row height is the tallest part plus 4 px above and below. For example, a main folder
    // with name and to-remove fonts 16 and 14 px high gives names = 30. With a 36 px button,
    // max(30, 30, count, 36, 22) = 36, so the row is 44 px.
    return 4 +
           std::max({sub ? 26 : 30, names, QFontMetrics(fonts.count).height(), button.height(),
                     kArrow}) +
           4;
}

QPushButton *makeLegalPostButton(const QString &rubricId, QWidget *parent)
{
    auto *post = new QPushButton(QStringLiteral("Déposer"), parent);
    // Suffixed with the rubric id, so each folder's button has its own object name.
    post->setObjectName(QStringLiteral("legalFolderPost_") + rubricId);
    post->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().primary, 18));
    applyTextButtonStyle(post);
    return post;
}

LegalFolderHeader::LegalFolderHeader(const QString &rubricId, LegalFolderFace face, QWidget *parent)
    : TappableFrame(parent), postButton(makeLegalPostButton(rubricId, this)),
      m_face(std::move(face))
{
    setObjectName(QStringLiteral("legalFolderHeader_") + rubricId);
    // The properties are set at construction, so they exist before any `setFace` call.
    describe();
    // Passes the member itself, so a tile changed later by `setFace` is still the one compared
    // against decoded paths.
    LegalIconTile::repaintWhenDecoded(this, m_face.tile);
}

void LegalFolderHeader::setFace(LegalFolderFace face)
{
    // The comparison covers every field through the defaulted `operator==`, so an identical face
    // skips both the property writes and the repaint.
    if (face == m_face) return;
    m_face = std::move(face);
    describe();
    update();
}

void LegalFolderHeader::resizeEvent(QResizeEvent *event)
{
    TappableFrame::resizeEvent(event);
    const QSize button = postButton->sizeHint();
    // x = width − 4 margin − arrow − spacing − button width, centred vertically. For example,
    // width 400 and button width 90 give 400 − 4 − 22 − 10 − 90 = 274.
    postButton->setGeometry(width() - 4 - kArrow - kSpacing - button.width(),
                            (height() - button.height()) / 2, button.width(), button.height());
}

void LegalFolderHeader::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const LegalRowFonts fonts(font());
        const ColorScheme &scheme = appColorScheme();
        const int tile = m_face.sub ? 26 : 30;
        LegalIconTile::paint(painter, QRectF(4, (height() - tile) / 2.0, tile, tile), m_face.tile);
        const int arrowLeft = width() - 4 - kArrow;
        materialIcon(m_face.open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                     scheme.onSurfaceVariant, kArrow)
            .paint(&painter, QRect(arrowLeft, (height() - kArrow) / 2, kArrow, kArrow));
        // The count is placed from the button's geometry, which `resizeEvent` set.
        const int buttonLeft = postButton->geometry().left();
        const QFontMetrics countMetrics(fonts.count);
        const int countWidth = countMetrics.horizontalAdvance(m_face.count);
        const int countLeft = buttonLeft - kSpacing - countWidth;
        painter.setFont(fonts.count);
        painter.setPen(scheme.onSurfaceVariant);
        painter.drawText(QRect(countLeft, 0, countWidth, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_face.count);
        // The name, and the documents to remove under it, in the room left.
        const int namesLeft = 4 + tile + kSpacing;
        // Clamped so that a narrow row, where count and button take all the room, never gets a
        // negative width.
        const int namesWidth = std::max(0, countLeft - kSpacing - namesLeft);
        const QFont &nameFont = m_face.sub ? fonts.subName : fonts.name;
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics lateMetrics(fonts.toRemove);
        const int namesHeight = nameMetrics.height() + (m_face.toRemove ? lateMetrics.height() : 0);
        // The name and the to-remove line are centred together as one block, not each line alone.
        int top = (height() - namesHeight) / 2;
        painter.setFont(nameFont);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(namesLeft, top, namesWidth, nameMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(m_face.name, Qt::ElideRight, namesWidth));
        if (m_face.toRemove) {
            top += nameMetrics.height();
            painter.setFont(fonts.toRemove);
            painter.setPen(QColor(0x9A, 0x4A, 0x00));
            painter.drawText(QRect(namesLeft, top, namesWidth, lateMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             lateMetrics.elidedText(*m_face.toRemove, Qt::ElideRight, namesWidth));
        }
    }
    TappableFrame::paintEvent(event);
}

void LegalFolderHeader::describe()
{
    setProperty("name", m_face.name);
    setProperty("count", m_face.count);
    setProperty("toRemove", m_face.toRemove.value_or(QString()));
    setProperty("open", m_face.open);
    setProperty("sub", m_face.sub);
    // For example, a name "Arrêtés" with count "3" reads "Arrêtés, 3".
    setAccessibleName(m_face.name + QStringLiteral(", ") + m_face.count);
}

} // namespace vp
