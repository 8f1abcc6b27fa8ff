/*
 * Runs a camera scan for a player's pairing code. Each camera frame is painted by CameraView and
 * offered to the QrFrameDecoder, whose decoded texts reach onDetect(). The first text that parses
 * ends the scan: later frames are ignored, the camera stops, scanned() is emitted and the screen
 * pops itself. A text that fails to parse only shows an error, and frames keep flowing. With no
 * camera, or when it fails, a message replaces the aiming square and the torch button is disabled.
 */
#include "ui/players/qr_scan_screen.h"

#include "platform/camera_frames.h"
#include "services/players/qr_pairing.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/screen_stack.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

const QString kNoCamera = QStringLiteral(
    "Aucune caméra n'est disponible sur cet ordinateur. Utilisez la recherche ou la saisie "
    "manuelle de l'adresse.");
const QString kCameraStopped = QStringLiteral(
    "La caméra a cessé de fonctionner. Utilisez la recherche ou la saisie manuelle de "
    "l'adresse.");

constexpr int kAimSide = 240;

} // namespace

// The latest camera picture, scaled to cover the whole area, under the aiming square.
class QrScanScreen::CameraView : public QWidget
{
  public:
    explicit CameraView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("qrCameraView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setFrame(const QImage &frame)
    {
        m_frame = frame;
        update();
    }

    // Without a camera there is nothing to aim at, and the square would sit under the text
    // that says so.
    void setAimShown(bool shown)
    {
        m_aimShown = shown;
        update();
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!m_frame.isNull()) {
            // Scales the frame to cover the whole view and centres it, cropping the overflow; e.g.
            // a 640×480 frame in a 400×600 view becomes 800×600, drawn at x = −200.
            const QSize covering = m_frame.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(
                QPoint((width() - covering.width()) / 2, (height() - covering.height()) / 2),
                covering);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, m_frame);
        }
        if (!m_aimShown) return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        const QRectF aim((width() - kAimSide) / 2.0, (height() - kAimSide) / 2.0, kAimSide,
                         kAimSide);
        // The 1-pixel inset keeps the 2-pixel pen, which straddles the path, inside the 240-pixel
        // square.
        painter.drawRoundedRect(aim.adjusted(1, 1, -1, -1), 16, 16);
    }

  private:
    QImage m_frame;
    bool m_aimShown = true;
};

QrScanScreen::QrScanScreen(std::unique_ptr<CameraFrames> camera, QrFrameDecoder::Options decoding,
                           QWidget *parent)
    : QWidget(parent), m_camera(std::move(camera))
{
    setObjectName(QStringLiteral("qrScanScreen"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(QStringLiteral("Scanner le QR code"), this);
    connect(bar, &AppBar::backRequested, this, &QrScanScreen::leave);
    m_torch = bar->addAction(QStringLiteral("flash_on"), QStringLiteral("Flash"));
    m_torch->setObjectName(QStringLiteral("qrTorch"));
    layout->addWidget(bar);

    m_view = new CameraView(this);
    layout->addWidget(m_view, 1);
    auto *overlay = new QVBoxLayout(m_view);
    overlay->setContentsMargins(16, 16, 16, 32);

    m_problem = new QLabel(m_view);
    m_problem->setObjectName(QStringLiteral("qrNoCamera"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_problem->setMaximumWidth(kReadableWidth);
    m_problem->hide();
    overlay->addWidget(m_problem, 1, Qt::AlignHCenter);

    m_error = new QLabel(m_view);
    m_error->setObjectName(QStringLiteral("qrError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 222);"
                                          " border-radius: 12px; padding: 12px;"));
    m_error->hide();
    overlay->addStretch();
    overlay->addWidget(m_error);

    m_decoder = new QrFrameDecoder(decoding, this);
    connect(m_decoder, &QrFrameDecoder::decoded, this, &QrScanScreen::onDetect);

    // Without a camera, or when start() fails, no frame handler is connected, so the decoder never
    // sees a frame.
    if (!m_camera || !m_camera->start()) {
        showCameraProblem(kNoCamera);
        m_torch->setEnabled(false);
        return;
    }
    connect(m_camera.get(), &CameraFrames::frameReady, this, [this](const QImage &frame) {
        // Frames arriving after a valid code are neither shown nor decoded.
        if (m_handled) return;
        m_view->setFrame(frame);
        m_decoder->offer(frame);
    });
    connect(m_camera.get(), &CameraFrames::failed, this, [this] {
        showCameraProblem(kCameraStopped);
        m_torch->setEnabled(false);
    });
    // The torch button is enabled only when the camera reports support; each click flips the
    // torch's current state.
    m_torch->setEnabled(m_camera->torchSupported());
    connect(m_torch, &QToolButton::clicked, this,
            [this] { m_camera->setTorch(!m_camera->torch()); });
}

QrScanScreen::~QrScanScreen()
{
    // Stops the camera whether or not a code was found.
    if (m_camera) m_camera->stop();
}

QString QrScanScreen::errorText() const
{
    // Empty until an invalid code has been shown.
    return m_error->isHidden() ? QString() : m_error->text();
}

void QrScanScreen::showCameraProblem(const QString &text)
{
    m_problem->setText(text);
    m_problem->show();
    m_view->setAimShown(false);
}

void QrScanScreen::onDetect(const QStringList &texts)
{
    // Only the first decoded text is parsed. An empty list or an empty text is ignored, and so is
    // anything after a valid code.
    if (m_handled || texts.isEmpty() || texts.first().isEmpty()) return;
    const std::optional<QrDeviceResult> result = parseQrPayload(texts.first());
    if (!result) {
        m_error->setText(kInvalidQrCodeMessage);
        m_error->show();
        return;
    }
    // Set before emitting, so frames and decoder results that arrive during or after the scanned()
    // handlers are ignored.
    m_handled = true;
    m_result = result;
    if (m_camera) m_camera->stop();
    emit scanned(*result);
    leave();
}

void QrScanScreen::leave()
{
    // Does nothing when the screen is not on a ScreenStack.
    if (ScreenStack *stack = ScreenStack::of(this)) stack->pop(this);
}

} // namespace vp
