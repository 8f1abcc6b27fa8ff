#include "ui/kit/preview_tile.h"

#include "ui/kit/picture_reader.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace vp {

namespace {

constexpr int kMaxLines = 2;
constexpr qreal kVeilOpacity = 0.4;
constexpr int kAssumedWidth = 640;

} // namespace

PreviewTile::PreviewTile(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewTile"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A large photo is decoded off the UI thread: the colour stands until it is there.
    connect(&PictureReader::shared(), &PictureReader::ready, this, [this](const QString &path) {
        if (m_photoPath == path && m_photo.isNull()) {
            loadPhoto();
            update();
        }
    });
}

void PreviewTile::setBackground(const QColor &color)
{
    m_background = color;
    update();
}

void PreviewTile::setPhoto(const std::optional<QString> &path)
{
    if (path == m_photoPath) return;
    m_photoPath = path;
    loadPhoto();
    update();
}

void PreviewTile::loadPhoto()
{
    // A tile not laid out yet is taken as wide as the widest dialog, so that showing it decodes
    // nothing again.
    m_photoBounds = QSize(qMax(width(), kAssumedWidth), kHeight);
    m_photo = m_photoPath ? PictureReader::shared()
                                .picture(*m_photoPath, m_photoBounds, PictureShape::cover)
                                .value_or(QImage())
                          : QImage();
}

void PreviewTile::resizeEvent(QResizeEvent *)
{
    if (m_photoPath && width() > m_photoBounds.width()) loadPhoto();
}

void PreviewTile::setLabel(const QString &text)
{
    m_label = text;
    update();
}

void PreviewTile::setLabelColor(const QColor &color)
{
    m_labelColor = color;
    update();
}

void PreviewTile::setLabelFont(const QString &family, int pixelSize)
{
    m_family = family;
    m_pixelSize = pixelSize;
    update();
}

void PreviewTile::setLabelAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QStringList PreviewTile::shownLines(const QString &label, const QFont &font, int width)
{
    // QTextLayout breaks lines only at its own separator, not at a typed "\n".
    const QString text = QString(label).replace(u'\n', QChar::LineSeparator);
    const QFontMetrics metrics(font);
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < kMaxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const bool last = lines.size() == kMaxLines - 1;
        const int end = line.textStart() + line.textLength();
        if (last && !text.mid(end).trimmed().isEmpty()) {
            // Text is left over: what follows is put on this line and cut, and a line that
            // fits whole still shows that more follows.
            const QString rest = text.mid(line.textStart()).simplified();
            QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            if (shown == rest)
                shown = metrics.elidedText(text.mid(line.textStart(), line.textLength()).trimmed() +
                                               QChar(0x2026),
                                           Qt::ElideRight, width);
            lines << shown;
        } else {
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    // A break at the end of the label opens no empty line below it.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void PreviewTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), m_background);
    if (!m_photo.isNull()) {
        const QImage scaled =
            m_photo.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * kVeilOpacity)));
    }

    QFont font = this->font();
    if (!m_family.isEmpty()) font.setFamily(m_family);
    font.setPixelSize(m_pixelSize);
    font.setWeight(QFont::Bold);
    const QRect box = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QFontMetrics metrics(font);

    const QStringList lines = shownLines(m_label, font, box.width());

    painter.setFont(font);
    painter.setPen(m_labelColor);
    const int lineHeight = metrics.lineSpacing();
    const int total = lineHeight * int(lines.size());
    int y = box.top() + (box.height() - total) / 2;
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        painter.drawText(QRect(box.left(), y, box.width(), lineHeight),
                         horizontal | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

} // namespace vp
