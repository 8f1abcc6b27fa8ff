/*
 * Draws a still picture of the clock slide being edited. The owner passes colours through
 * setColors() and content through showDigital() or showAnalog(); the widget never reads the time
 * itself. A horizontal row holds the digital text, a dial widget and a details column, and the
 * show methods switch which of them are visible and set the height. recolor() turns the ink into
 * stylesheet rules on the labels and the dial, while paintEvent fills the rounded box behind them
 * with the background colour.
 */
#include "ui/item_dialogs/info/clock_preview.h"

#include "ui/item_dialogs/mini_dial_painter.h"
#include "ui/kit/elided_label.h"
#include "utils/french_dates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vp {

namespace {

// Corner radius, in pixels, of the background box.
constexpr int kRadius = 12;

// The dial of the analog preview, drawn without a face so the box's colour shows through.
class PreviewDial : public QWidget
{
  public:
    // Its size is fixed at kDialSize square, and seconds are always drawn.
    explicit PreviewDial(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("clockPreviewDial"));
        setFixedSize(ClockPreview::kDialSize, ClockPreview::kDialSize);
        m_painter.accent = QColor::fromRgba(ClockPreview::kAccent);
        m_painter.showSeconds = true;
    }

    // Edits a copy of the painter and hands it to apply(), so a repaint happens only when
    // something actually changed.
    void setInk(const QColor &ink)
    {
        MiniDialPainter next = m_painter;
        next.ink = ink;
        apply(next);
    }

    void setNumerals(const QString &numerals)
    {
        MiniDialPainter next = m_painter;
        next.numerals = numerals;
        apply(next);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_painter.paint(painter, QSizeF(size()));
    }

  private:
    // Relies on MiniDialPainter::shouldRepaint to compare the new values with the current ones.
    void apply(const MiniDialPainter &next)
    {
        if (!next.shouldRepaint(m_painter)) return;
        m_painter = next;
        update();
    }

    MiniDialPainter m_painter;
};

QFont sizedFont(const QFont &base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Alpha is written as a fraction. For example, white at alphaF 0.8 gives "color: rgba(255, 255,
// 255, 0.8);".
QString colorRule(const QColor &color)
{
    return QStringLiteral("color: rgba(%1, %2, %3, %4);")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

} // namespace

ClockPreview::ClockPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clockPreview"));
    // Opens at the digital height; showAnalog switches it to kAnalogHeight.
    setFixedHeight(kDigitalHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(16);
    // Together with the stretch added last, this keeps the text, or the dial and details, centred
    // in the box.
    row->addStretch(1);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("clockPreviewText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(sizedFont(font(), 28, QFont::Bold));
    row->addWidget(m_text);

    m_dial = new PreviewDial(this);
    row->addWidget(m_dial);

    m_details = new QWidget(this);
    m_details->setObjectName(QStringLiteral("clockPreviewDetails"));
    auto *column = new QVBoxLayout(m_details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch(1);
    m_title = new ElidedLabel(QString(), m_details);
    m_title->setObjectName(QStringLiteral("clockPreviewTitle"));
    QFont titleFont = sizedFont(font(), 10, QFont::ExtraBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_title->setFont(titleFont);
    m_time = new QLabel(m_details);
    m_time->setObjectName(QStringLiteral("clockPreviewTime"));
    m_time->setFont(sizedFont(font(), 30, QFont::ExtraBold));
    m_date = new QLabel(m_details);
    m_date->setObjectName(QStringLiteral("clockPreviewDate"));
    m_date->setFont(sizedFont(font(), 11, QFont::Normal));
    m_message = new QLabel(m_details);
    m_message->setObjectName(QStringLiteral("clockPreviewMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(sizedFont(font(), 10, QFont::Normal));
    // The cast gives the braced list a single element type, QLabel *.
    for (QLabel *label : {static_cast<QLabel *>(m_title), m_time, m_date, m_message})
        column->addWidget(label);
    column->addStretch(1);
    // Stretch factor 1 lets the details column take the width the dial leaves free.
    row->addWidget(m_details, 1);
    row->addStretch(1);
    // Colours the labels and the dial with the default white ink before any setColors call.
    recolor();
}

void ClockPreview::setColors(const QColor &background, const QColor &ink)
{
    m_background = background;
    m_ink = ink;
    // recolor() updates the labels and the dial, and update() repaints the box fill drawn in
    // paintEvent.
    recolor();
    update();
}

void ClockPreview::showDigital(const std::optional<QString> &text)
{
    setFixedHeight(kDigitalHeight);
    // Remembered so that a later setColors keeps showing the invalid text in red.
    m_invalid = !text.has_value();
    m_text->setText(text.value_or(QStringLiteral("Format invalide")));
    m_text->show();
    m_dial->hide();
    m_details->hide();
    recolor();
}

void ClockPreview::showAnalog(const QString &numerals, bool details, const QString &title,
                              const QString &message, const QDateTime &now)
{
    setFixedHeight(kAnalogHeight);
    m_text->hide();
    // m_dial is created as a PreviewDial in the constructor.
    static_cast<PreviewDial *>(m_dial)->setNumerals(numerals);
    m_dial->show();
    m_details->setVisible(details);
    m_title->setText(title.toUpper());
    m_title->setVisible(!title.isEmpty());
    // Always "HH:mm", whatever pattern the digital mode has.
    m_time->setText(now.toString(QStringLiteral("HH:mm")));
    m_date->setText(frenchLongDate(now.date()));
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void ClockPreview::recolor()
{
    m_text->setStyleSheet(colorRule(m_invalid ? QColor(Qt::red) : m_ink));
    static_cast<PreviewDial *>(m_dial)->setInk(m_ink);
    m_title->setStyleSheet(colorRule(QColor::fromRgba(kAccent)));
    m_time->setStyleSheet(colorRule(m_ink));
    m_date->setStyleSheet(colorRule(m_ink));
    QColor faded = m_ink;
    // Sets the alpha outright to 0.8, so a translucent ink is made more opaque rather than
    // fainter.
    faded.setAlphaF(0.8f);
    m_message->setStyleSheet(colorRule(faded));
}

// Paints only the rounded background; the child widgets draw the text and the dial over it.
void ClockPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(box, m_background);
}

} // namespace vp
