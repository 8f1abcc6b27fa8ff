/*
 * Shows and edits the logo of a brand item inside an item dialog: a thumbnail, a line of help, a
 * pick or change button and a remove button. The row holds two strings: the path of the local
 * copy, used to draw the thumbnail, and the name the player gets. Picking copies a file through
 * m_copy, sets both strings, redraws and emits changed; removing clears both. Every change passes
 * through showLogo, which derives the thumbnail, texts and buttons from those two strings alone,
 * so callers read the result back through name() and path().
 */
#include "ui/item_dialogs/brand_logo_row.h"

#include "services/storage/media_store.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/rounded_picture.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/still_shown.h"
#include "utils/player_file_name.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// The label is fixed at this size and the rounded picture is drawn at the same size, so the
// picture fills the label exactly.
constexpr int kThumbnailSize = 44;
constexpr int kThumbnailRadius = 6;

} // namespace

// Either string may arrive empty, meaning the item has no logo yet; showLogo at the end brings the
// widgets in line with them.
BrandLogoRow::BrandLogoRow(ItemDialog *dialog, const ItemDialogContext &context,
                           const QString &name, const QString &path, QWidget *parent)
    : QWidget(parent), m_copy(dialog, context, QStringLiteral("brand_")), m_name(name), m_path(path)
{
    setObjectName(QStringLiteral("brandLogoRow"));
    const ColorScheme &scheme = appColorScheme();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName(QStringLiteral("logoThumbnail"));
    m_thumbnail->setFixedSize(kThumbnailSize, kThumbnailSize);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    row->addWidget(m_thumbnail);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new QLabel(QStringLiteral("Logo au centre"), this));
    m_subtitle = makeSecondaryLabel(QString(), this, 12);
    m_subtitle->setObjectName(QStringLiteral("logoSubtitle"));
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_pick = new QPushButton(this);
    m_pick->setObjectName(QStringLiteral("logoPickButton"));
    applyTextButtonStyle(m_pick);
    connect(m_pick, &QPushButton::clicked, this, [this] { pick(); });
    row->addWidget(m_pick);

    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("logoRemoveButton"));
    m_remove->setToolTip(QStringLiteral("Retirer le logo"));
    m_remove->setIcon(materialIcon(QStringLiteral("delete_outline"), scheme.onSurfaceVariant));
    m_remove->setAutoRaise(true);
    connect(m_remove, &QToolButton::clicked, this, [this] {
        // The copy stays in the media folder: another item may still use it.
        m_name.clear();
        m_path.clear();
        showLogo();
        emit changed();
    });
    row->addWidget(m_remove);

    // A large logo is decoded off the UI thread: the placeholder stands until it is there.
    connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
        // Only a decoded picture for the logo held now redraws the row; one for a path replaced in
        // the meantime is ignored.
        if (path == m_path) showLogo();
    });
    showLogo();
}

QString BrandLogoRow::name() const
{
    return m_name;
}

QString BrandLogoRow::path() const
{
    return m_path;
}

void BrandLogoRow::pick()
{
    // The copy finishes later, so the callback holds a guarded pointer and drops the result if the
    // row or its dialog is gone by then.
    QPointer<BrandLogoRow> self(this);
    std::function<void(const QString &)> apply = [self](const QString &copied) {
        if (!stillShown(self)) return;
        // The copy is "brand_" + the time + the picked file's extension; the player gets the
        // same name with a plain extension only.
        self->m_path = copied;
        self->m_name = playerFileNameOf(copied, QStringLiteral(".png"), true);
        self->showLogo();
        emit self->changed();
    };
    // Runs on by itself; PictureCopy applies the copy only while the dialog is open.
    m_copy.pickAndCopy(std::move(apply));
}

void BrandLogoRow::showLogo()
{
    // A null picture, for a missing file or one not decoded yet, falls back to the placeholder
    // icon below.
    const bool exists = MediaStore::hasFile(m_path);
    const QPixmap picture =
        exists ? roundedPicture(m_path, QSize(kThumbnailSize, kThumbnailSize), kThumbnailRadius)
               : QPixmap();
    if (picture.isNull()) {
        m_thumbnail->setPixmap(
            materialIcon(QStringLiteral("image"), appColorScheme().onSurfaceVariant, 28)
                .pixmap(28, 28));
    } else {
        m_thumbnail->setPixmap(picture);
    }
    m_subtitle->setText(exists ? QStringLiteral("Touchez « Changer » pour en prendre un autre")
                               : QStringLiteral("Sans logo, le texte ci-dessous"));
    m_pick->setText(exists ? QStringLiteral("Changer") : QStringLiteral("Choisir"));
    // Either string being set is enough to offer removal, so a logo whose file has vanished can
    // still be cleared.
    m_remove->setVisible(!m_name.isEmpty() || !m_path.isEmpty());
}

} // namespace vp
