/*
 * Draws one selectable design card for the Canva grid: a picture area, a bold elided title, and a
 * small line with the page count and the day of the last change. The constructor builds the child
 * labels and makes them ignore the mouse so that every click reaches the button itself. It then
 * either shows a placeholder icon, or asks the shared PhotoThumbnails for the image and swaps the
 * image in when the matching ready signal arrives. setChosen only marks the card and repaints it.
 * paintEvent draws the frame and picture backdrop beneath the children, with a thicker dark border
 * when the card is chosen.
 */
#include "ui/item_dialogs/social/canva_design_card.h"

#include "ui/item_dialogs/slides/photo_thumbnails.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/text_color.h"
#include "utils/french_number.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vp {

namespace {

// Border colour of a chosen card; cards that are not chosen use a light grey.
const QColor kChosenBorder(0x0B, 0x3D, 0x5C);

// The number of pages, and the day of the last change.
QString designInfo(const CanvaDesign &design)
{
    // A design of 12 pages reads frenchInteger(12) + " pages". Counts of one, and also of zero or
    // less, fall to "1 page".
    QString info = design.pages > 1 ? frenchInteger(design.pages) + QStringLiteral(" pages")
                                    : QStringLiteral("1 page");
    // A timestamp of zero or less means no date is known, so only the page count is shown.
    if (design.updatedAt <= 0) return info;
    // A moment beyond the dates that can be written has no day to show.
    const QDateTime updated = QDateTime::fromSecsSinceEpoch(design.updatedAt).toLocalTime();
    // Only the day and month are shown, in local time.
    if (updated.isValid()) info += QStringLiteral(" · modifié le ") + updated.toString(u"dd/MM");
    return info;
}

} // namespace

CanvaDesignCard::CanvaDesignCard(const CanvaDesign &design, PhotoThumbnails *thumbnails,
                                 QWidget *parent)
    : QAbstractButton(parent), m_id(design.id), m_url(design.thumbnail), m_thumbnails(thumbnails)
{
    // The object name carries the design id, so each card can be found by its design.
    setObjectName(QStringLiteral("canvaDesign_") + design.id);
    const QString title = shownName(design.title);
    setAccessibleName(title);
    // A fixed size keeps the grid's layout from asking every card again as it grows.
    setFixedSize(width - spacing, height);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("canvaDesignPicture"));
    m_picture->setFixedHeight(pictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture);
    auto *titleLine = new ElidedLabel(title, this);
    titleLine->setObjectName(QStringLiteral("canvaDesignTitle"));
    QFont bold = titleLine->font();
    bold.setBold(true);
    titleLine->setFont(bold);
    layout->addWidget(titleLine);
    auto *info = new QLabel(designInfo(design), this);
    info->setObjectName(QStringLiteral("canvaDesignInfo"));
    info->setTextFormat(Qt::PlainText);
    QFont small = info->font();
    small.setPixelSize(12);
    info->setFont(small);
    setTextColor(info, appColorScheme().onSurfaceVariant);
    layout->addWidget(info);
    // The children ignore the mouse, so a click anywhere on the card reaches QAbstractButton and
    // emits clicked.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no thumbnail URL nothing is requested, and the icon stands in at once.
    if (m_url.isEmpty()) {
        showIcon();
    } else {
        // Every card listens to the same ready signal, so each one compares the URL with its own
        // before updating.
        connect(thumbnails, &PhotoThumbnails::ready, this, [this](const QString &url) {
            if (url == m_url) showPicture(true);
        });
        thumbnails->request(m_url);
        // Shows a picture the cache already holds. If there is none yet, arrived is false, so the
        // label stays blank rather than showing the icon until ready fires.
        showPicture(false);
    }
}

void CanvaDesignCard::setChosen(bool chosen)
{
    // Skips the property write and the repaint when the state does not change.
    if (m_chosen == chosen) return;
    m_chosen = chosen;
    setProperty("chosen", chosen);
    update();
}

void CanvaDesignCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so the rectangle is inset by half the pen width to keep the
    // whole border inside the widget. That inset is 1.5 pixels for a chosen card and 0.5
    // otherwise.
    const qreal border = m_chosen ? 3 : 1;
    painter.setPen(QPen(m_chosen ? kChosenBorder : QColor(0xBD, 0xBD, 0xBD), border));
    painter.setBrush(Qt::white);
    const qreal inset = border / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    // A grey rounded backdrop fills the picture area wherever the scaled image or the icon leaves
    // it uncovered.
    painter.drawRoundedRect(m_picture->geometry(), 6, 6);
    if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 10);
}

void CanvaDesignCard::showIcon()
{
    m_picture->setPixmap(
        materialIcon(QStringLiteral("image"), QColor(0x75, 0x75, 0x75), 40).pixmap(40, 40));
}

void CanvaDesignCard::showPicture(bool arrived)
{
    // m_thumbnails is a QPointer, so a cache that has already been destroyed yields a null image
    // instead of a dangling call.
    const QImage image = m_thumbnails ? m_thumbnails->image(m_url) : QImage();
    if (!image.isNull()) {
        // The image is scaled to fit within width by pictureHeight with its ratio kept, so a wide
        // image is bounded by the 220-pixel width and a tall one by the 110-pixel height.
        m_picture->setPixmap(QPixmap::fromImage(image).scaled(
            QSize(width, pictureHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (arrived) {
        showIcon();
    }
}

} // namespace vp
