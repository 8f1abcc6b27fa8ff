/*
 * Builds and paints the card for one player: a coloured badge, a bold name over a subtitle of
 * screen type and address, then a status badge and a bin button. paintEvent draws the card as a
 * rounded, outlined shape with a status-coloured bar down its left edge, shaded darker while a
 * tappable card is pressed or hovered. setDevice, setStatus and setLastSeenAt change the shown
 * parts in place, replacing a badge widget only when what it shows changes. Each of them then
 * refreshes the status badge's tooltip from the stored last-seen time.
 */
#include "ui/players/device_tile.h"

#include "models/players/screen_type.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/icon_badge.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/text_color.h"
#include "ui/players/status_badge.h"
#include "ui/sending/screen_type_schematic.h"
#include "utils/color_for.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr qreal kRadius = 16;
constexpr int kBarWidth = 6;

// Names come from the players themselves: plain text, and "…" when too long.
ElidedLabel *plainLabel(const QString &text, QWidget *parent)
{
    return new ElidedLabel(text, parent);
}

QString titleOf(const Device &device)
{
    // An empty stored name gets a fixed French title, so the title line is never blank.
    return device.name.isEmpty() ? QStringLiteral("Écran sans nom") : device.name;
}

// The badge in the player's colour, with the drawing of its screen type when known.
IconBadge *iconOf(const Device &device, QWidget *parent)
{
    QWidget *schematic = nullptr;
    if (const std::optional<ScreenType> type = device.screenType) {
        // The schematic is made only for a known screen type; otherwise nullptr goes to the badge
        // along with the "tv" icon name.
        schematic = new ScreenTypeSchematic(*type, 32, QColor(Qt::white));
        schematic->setObjectName(QStringLiteral("deviceTileSchematic"));
    }
    // The badge colour comes from the player's id, not its name.
    auto *badge = new IconBadge(QStringLiteral("tv"), colorFor(device.id), 48, schematic, parent);
    badge->setObjectName(QStringLiteral("deviceTileBadge"));
    return badge;
}

} // namespace

DeviceTile::DeviceTile(const Device &device, DeviceStatus status, QWidget *parent)
    : TappableFrame(parent, int(kRadius)), m_device(device), m_status(status)
{
    setObjectName(QStringLiteral("deviceTile"));
    setAttribute(Qt::WA_Hover);
    const ColorScheme &scheme = appColorScheme();

    auto *row = new QHBoxLayout(this);
    // The left margin adds the bar width to the usual 16 px, so the content starts 22 px in and
    // never covers the 6 px status bar.
    row->setContentsMargins(kBarWidth + 16, 12, 12, 12);
    row->setSpacing(16);

    m_icon = iconOf(device, this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(titleOf(device), this);
    m_title->setObjectName(QStringLiteral("deviceTileName"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    texts->addWidget(m_title);
    m_subtitle = plainLabel(subtitleOf(device), this);
    m_subtitle->setObjectName(QStringLiteral("deviceTileSubtitle"));
    setTextColor(m_subtitle, scheme.onSurfaceVariant);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(8);
    m_badge = new StatusBadge(status, this);
    m_trailing->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("deleteDeviceButton"));
    remove->setIcon(materialIcon(QStringLiteral("delete"), scheme.onSurfaceVariant));
    remove->setIconSize(QSize(24, 24));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Supprimer"));
    remove->setAccessibleName(QStringLiteral("Supprimer"));
    remove->setCursor(Qt::PointingHandCursor);
    connect(remove, &QToolButton::clicked, this, &DeviceTile::deleteRequested);
    m_trailing->addWidget(remove, 0, Qt::AlignVCenter);
    row->addLayout(m_trailing);

    // Every card starts tappable; the list calls setTappable again with its own choice.
    setTappable(true);
    // m_badge exists by now, which matters because updateBadgeTooltip dereferences it.
    updateBadgeTooltip();
}

void DeviceTile::setTappable(bool tappable)
{
    // paintEvent reads hasAction() to decide whether to shade the card under the mouse.
    if (tappable)
        setAction([this] { emit tapped(); });
    else
        setAction({});
}

QColor DeviceTile::statusBarColor(DeviceStatus status)
{
    switch (status) {
    case DeviceStatus::online:
        return QColor::fromRgba(0xFF1F9D55);
    case DeviceStatus::offline:
        return QColor::fromRgba(0xFFD64545);
    // unknown and checking break out of the switch to the grey that follows it.
    case DeviceStatus::unknown:
    case DeviceStatus::checking:
        break;
    }
    return QColor::fromRgba(0xFF9AA5B1);
}

QString DeviceTile::subtitleOf(const Device &device)
{
    const std::optional<ScreenType> type = device.screenType;
    if (!type) return device.ip;
    return screenTypeLabel(*type) + QStringLiteral(" · ") + device.ip;
}

void DeviceTile::setDevice(const Device &device)
{
    // Only the id (which sets the colour) or the screen type (which sets the schematic) needs a
    // new badge; a rename keeps the existing one.
    if (device.id != m_device.id || device.screenType != m_device.screenType) {
        IconBadge *icon = iconOf(device, this);
        // replaceWidget hands back the old layout item, which is deleted here; the old widget
        // itself is deleted on the next line.
        delete layout()->replaceWidget(m_icon, icon);
        delete m_icon;
        m_icon = icon;
    }
    m_device = device;
    m_title->setText(titleOf(device));
    m_subtitle->setText(subtitleOf(device));
    updateBadgeTooltip();
}

void DeviceTile::setStatus(DeviceStatus status)
{
    // An unchanged status keeps the current badge widget instead of building a new one.
    if (status == m_status) return;
    m_status = status;
    auto *badge = new StatusBadge(status, this);
    delete m_trailing->replaceWidget(m_badge, badge);
    delete m_badge;
    m_badge = badge;
    updateBadgeTooltip();
    // Repaints the left bar, whose colour follows m_status.
    update();
}

void DeviceTile::setLastSeenAt(const std::optional<QDateTime> &lastSeenAt)
{
    // Only the stored copy and the tooltip change; the title and subtitle stay as they are.
    m_device.lastSeenAt = lastSeenAt;
    updateBadgeTooltip();
}

void DeviceTile::updateBadgeTooltip()
{
    // With no last-seen time, an empty tooltip replaces any earlier one.
    if (!m_device.lastSeenAt) {
        m_badge->setToolTip(QString());
        return;
    }
    // The date is written as dd/MM/yyyy and the time as 24-hour HH:mm, whatever the system locale
    // is.
    const QLocale french(QLocale::French, QLocale::France);
    m_badge->setToolTip(
        QStringLiteral("Dernière réponse le %1 à %2")
            .arg(french.toString(m_device.lastSeenAt->date(), QStringLiteral("dd/MM/yyyy")),
                 french.toString(m_device.lastSeenAt->time(), QStringLiteral("HH:mm"))));
}

void DeviceTile::paintEvent(QPaintEvent *event)
{
    const ColorScheme &scheme = appColorScheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px outline inside the widget and sharp.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);

    QColor fill = scheme.surfaceContainerLow;
    if (hasAction() && (isPressed() || underMouse())) {
        fill = scheme.surfaceContainer;
    }
    painter.fillPath(shape, fill);
    painter.save();
    // Clipping to the rounded shape makes the bar follow the card's left corners.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(card.left(), card.top(), kBarWidth, card.height()),
                     statusBarColor(m_status));
    painter.restore();
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    // This painter ends before the base class paints its focus ring on the same widget.
    painter.end();
    // The focus ring.
    TappableFrame::paintEvent(event);
}

} // namespace vp
