/*
 * Implements the picture row. m_path is its only state: setPath() stores it, refreshes the labels
 * and thumbnail through update() and emits changed(). Choosing goes through PictureCopy, whose
 * callback calls setPath() only while the row still exists. In the thumbnail and portrait forms,
 * thumbnailOf() draws the square from PictureReader. The row redraws when the reader reports that
 * the current path is ready, so a slow decode first shows the grey ground and later the picture.
 */
#include "ui/item_dialogs/photo_row.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/still_shown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Square sizes in pixels for the thumbnail and portrait forms, and the corner radius both share.
constexpr int kThumbnailSize = 56;
constexpr int kPortraitSize = 72;
constexpr int kThumbnailRadius = 8;

// The picture scaled to cover a square, on a light grey ground with rounded corners.
QPixmap thumbnailOf(const std::optional<QString> &path, int size)
{
    QPixmap pixmap(size, size);
    // Transparent first, so the area outside the rounded corners stays see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(pixmap.rect()), kThumbnailRadius, kThumbnailRadius);
    // The clip is set before any fill, so the grey ground and the picture both get the rounded
    // corners.
    painter.setClipPath(clip);
    painter.fillRect(pixmap.rect(), QColor(0xEE, 0xEE, 0xEE));
    if (path) {
        // picture() can return nothing, for a picture not decoded yet or one it cannot read;
        // value_or yields a null image and only the grey square is drawn.
        const QImage image = PictureReader::shared()
                                 .picture(*path, pixmap.size(), PictureShape::cover)
                                 .value_or(QImage());
        if (!image.isNull()) {
            // Expanding covers the whole square and overflows on one side, and the centring offset
            // goes negative. A 4:3 picture scaled to 75 × 56 in a 56 square is drawn at x = (56 −
            // 75) / 2 = −9, and the clip trims the edges.
            const QImage scaled = image.scaled(pixmap.size(), Qt::KeepAspectRatioByExpanding,
                                               Qt::SmoothTransformation);
            painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
        }
    }
    return pixmap;
}

} // namespace

PhotoRow::PhotoRow(ItemDialog *dialog, const ItemDialogContext &context, QString prefix,
                   std::optional<QString> path, Form form, Texts texts)
    : QWidget(dialog->body()), m_copy(dialog, context, std::move(prefix)), m_path(std::move(path)),
      m_texts(std::move(texts)), m_form(form)
{
    setObjectName(QStringLiteral("photoRow"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("photoStatus"));
    m_status->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    m_status->setWordWrap(true);
    m_choose = new QPushButton(this);
    m_choose->setObjectName(QStringLiteral("choosePhotoButton"));
    m_remove = new QPushButton(QStringLiteral("Retirer"), this);
    m_remove->setObjectName(QStringLiteral("removePhotoButton"));
    applyTextButtonStyle(m_remove);
    connect(m_choose, &QPushButton::clicked, this, [this] { choose(); });
    // "Retirer" only clears the path; the copied file stays where it is.
    connect(m_remove, &QPushButton::clicked, this, [this] { setPath(std::nullopt); });

    // The plain form uses a text-style choose button; the other forms use an outlined one beside
    // the thumbnail.
    if (form == Form::plain) {
        applyTextButtonStyle(m_choose);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_status, 1);
        row->addWidget(m_remove);
        row->addWidget(m_choose);
    } else {
        applyOutlinedButtonStyle(m_choose);
        m_thumbnail = new QToolButton(this);
        m_thumbnail->setObjectName(QStringLiteral("photoThumbnail"));
        const int size = form == Form::portrait ? kPortraitSize : kThumbnailSize;
        m_thumbnail->setFixedSize(size, size);
        m_thumbnail->setIconSize(QSize(size, size));
        m_thumbnail->setAutoRaise(true);
        // A click on the thumbnail opens the picker, just as the choose button does.
        connect(m_thumbnail, &QToolButton::clicked, this, [this] { choose(); });
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_thumbnail);
        auto *side = new QVBoxLayout;
        side->addWidget(m_status);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(m_choose);
        if (form == Form::portrait) {
            // update() also keeps "Retirer" hidden in the portrait form, whatever the path.
            m_remove->hide();
        } else {
            buttons->addWidget(m_remove);
        }
        buttons->addStretch(1);
        side->addLayout(buttons);
        row->addLayout(side, 1);
        // A large photo is decoded off the UI thread: the grey square stands until it is there.
        connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
            // Only the path shown now triggers a redraw; a ready signal for an earlier pick is
            // ignored.
            if (m_path == path) update();
        });
    }
    // This sets the first texts and thumbnail from the path passed in.
    update();
}

void PhotoRow::setPath(std::optional<QString> path)
{
    m_path = std::move(path);
    update();
    // changed() is emitted on every call, even when the path is unchanged or cleared.
    emit changed();
}

QCoro::Task<> PhotoRow::choose()
{
    // The row may be deleted while the file picker or the copy is running, so the callback goes
    // through a guarded pointer.
    QPointer<PhotoRow> self(this);
    std::function<void(const QString &)> apply = [self](const QString &copied) {
        if (stillShown(self)) self->setPath(copied);
    };
    co_await m_copy.pickAndCopy(std::move(apply));
}

void PhotoRow::update()
{
    const bool set = m_path.has_value();
    m_status->setText(set ? m_texts.set : m_texts.none);
    m_choose->setText(set ? m_texts.change : m_texts.choose);
    const bool portrait = m_form == Form::portrait;
    // "Retirer" is shown only when a picture is set and the form is not portrait.
    m_remove->setVisible(set && !portrait);
    if (m_thumbnail) {
        const int size = portrait ? kPortraitSize : kThumbnailSize;
        if (set) {
            m_thumbnail->setIcon(QIcon(thumbnailOf(m_path, size)));
        } else {
            // With no picture, the grey square gets an icon on top: add_a_photo at 28 for the
            // portrait form, image at 24 otherwise.
            QPixmap empty = thumbnailOf(std::nullopt, size);
            QPainter painter(&empty);
            materialIcon(portrait ? QStringLiteral("add_a_photo") : QStringLiteral("image"),
                         QColor(0x75, 0x75, 0x75), portrait ? 28 : 24)
                .paint(&painter, empty.rect());
            // Painting is ended before the pixmap is turned into the button's icon.
            painter.end();
            m_thumbnail->setIcon(QIcon(empty));
        }
    }
}

} // namespace vp
