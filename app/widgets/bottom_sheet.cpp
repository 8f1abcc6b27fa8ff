/*
 * A frameless modal dialog that covers its parent's top-level window, or the primary screen's
 * available area without a parent. It paints a snapshot of that window under a 32 % black scrim
 * and keeps a rounded panel anchored at its bottom centre. showEvent and the filter on the window
 * redo the cover on each show, move and resize of the window. resizeEvent and the filter on the
 * panel re-place the panel when the sheet's size or the panel's content changes. A press outside
 * the panel rejects the dialog.
 */
#include "widgets/bottom_sheet.h"

#include "utils/app_theme.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr qreal kScrimOpacity = 0.32;
constexpr qreal kMaxHeightRatio = 0.9;

} // namespace

BottomSheet::BottomSheet(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_window(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setModal(true);
    if (m_window) setWindowTitle(m_window->windowTitle());

    const ColorScheme &scheme = appColorScheme();
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#bottomSheetPanel { background: %1;"
                                          " border-top-left-radius: 28px;"
                                          " border-top-right-radius: 28px; }")
                               .arg(scheme.surfaceContainerLow.name()));

    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(24, 12, 24, 24);
    panelLayout->setSpacing(0);
    auto *handle = new QFrame(m_panel);
    handle->setObjectName(QStringLiteral("bottomSheetHandle"));
    handle->setFixedSize(32, 4);
    QColor handleColor = scheme.onSurfaceVariant;
    handleColor.setAlphaF(0.4f);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                              .arg(handleColor.name(QColor::HexArgb)));
    panelLayout->addWidget(handle, 0, Qt::AlignHCenter);
    panelLayout->addSpacing(16);
    m_content = new QVBoxLayout;
    m_content->setSpacing(12);
    panelLayout->addLayout(m_content);

    // Both filters feed eventFilter(): window moves and resizes re-cover it, and panel layout
    // requests re-place the panel when callers add content after construction.
    if (m_window) m_window->installEventFilter(this);
    m_panel->installEventFilter(this);
}

QLabel *BottomSheet::addTitle(const QString &text)
{
    auto *title = new QLabel(text, m_panel);
    QFont font = title->font();
    font.setPixelSize(16);
    font.setBold(true);
    title->setFont(font);
    m_content->addWidget(title);
    return title;
}

void BottomSheet::showEvent(QShowEvent *event)
{
    coverWindow();
    QDialog::showEvent(event);
}

void BottomSheet::coverWindow()
{
    QRect area;
    if (m_window) {
        // grab() renders the window's widgets into a pixmap that paintEvent draws as the backdrop,
        // so the sheet looks like an overlay on the window; each re-cover takes a fresh snapshot.
        m_backdrop = m_window->grab();
        area = QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) setGeometry(area);
    placePanel();
}

void BottomSheet::placePanel()
{
    // Example: a sheet 1000 px wide gives a 640 px panel at x = (1000 − 640) / 2 = 180; a sheet
    // 500 px wide gives a 500 px panel at x = 0.
    const int width = qMin(this->width(), kMaxWidth);
    m_panel->setFixedWidth(width);
    const int needed = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(width)
                                                    : m_panel->sizeHint().height();
    // Example: a sheet 800 px tall caps the panel at 720 px; a panel needing 300 px gets 300 and
    // its top sits at y = 500.
    const int maxHeight = qRound(height() * kMaxHeightRatio);
    const int panelHeight = qMin(needed, maxHeight);
    m_panel->setGeometry((this->width() - width) / 2, height() - panelHeight, width, panelHeight);
}

void BottomSheet::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placePanel();
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_backdrop.isNull()) {
        painter.drawPixmap(rect(), m_backdrop);
    } else {
        painter.fillRect(rect(), palette().window());
    }
    QColor scrim(Qt::black);
    scrim.setAlphaF(kScrimOpacity);
    painter.fillRect(rect(), scrim);
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    // The press position is in sheet coordinates, the same frame as the panel's geometry, since
    // the panel is a direct child.
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        coverWindow();
    }
    if (watched == m_panel && event->type() == QEvent::LayoutRequest) placePanel();
    return QDialog::eventFilter(watched, event);
}

} // namespace vp
