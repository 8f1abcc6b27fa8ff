/*
 * Sets up an OverlayDialog anchored at the bottom. It names the dialog and its panel, caps the
 * panel width at kMaxWidth, and puts a drag handle first in the panel.
 */
#include "ui/kit/bottom_sheet.h"

#include "ui/kit/app_theme.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace vp {

BottomSheet::BottomSheet(QWidget *context) : OverlayDialog(context, Placement::bottom)
{
    setObjectName(QStringLiteral("bottomSheet"));
    panel()->setObjectName(QStringLiteral("bottomSheetPanel"));
    setMaximumPanelWidth(kMaxWidth);

    auto *handle = new QFrame(panel());
    handle->setObjectName(QStringLiteral("bottomSheetHandle"));
    handle->setFixedSize(32, 4);
    QColor handleColor = appColorScheme().onSurfaceVariant;
    // The handle is onSurfaceVariant at 40% opacity, so its colour is written with HexArgb to keep
    // the alpha in the style sheet.
    handleColor.setAlphaF(0.4f);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                              .arg(handleColor.name(QColor::HexArgb)));
    // Index 0 puts the handle above whatever the base class already placed in the panel's layout.
    panelLayout()->insertWidget(0, handle, 0, Qt::AlignHCenter);
}

QLabel *BottomSheet::addTitle(const QString &text)
{
    auto *title = new QLabel(text, body());
    QFont font = title->font();
    font.setPixelSize(16);
    font.setBold(true);
    title->setFont(font);
    contentLayout()->addWidget(title);
    return title;
}

} // namespace vp
