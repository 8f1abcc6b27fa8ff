/*
 * Draws a plain-text label cut with an ellipsis to the width it has. A single line goes through
 * QFontMetrics::elidedText, and several lines go through elidedLines(), which lays the text out
 * with QTextLayout and cuts only its last line. paintEvent draws shownText(), and isElided()
 * checks against the same layout, so what is drawn, the tooltip and the elision test agree at each
 * width. With several lines, heightForWidth() counts the lines elidedLines() gives at the inner
 * width, so the layout asks for as many text lines as will be drawn. event() shows the whole
 * text() as the tooltip only while it is cut and no tooltip of its own was set.
 */
#include "ui/kit/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

namespace vp {

QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    // QTextLayout breaks lines only at its own separator, not at a typed "\n".
    const QString laid = QString(text).replace(u'\n', QChar::LineSeparator);
    const QFontMetrics metrics(font);
    QStringList lines;
    QTextLayout layout(laid, font);
    layout.beginLayout();
    // The loop stops at maxLines lines or when the layout has no text left for another line; a
    // maxLines of 0 or less gives no lines at all.
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // Only the line at index maxLines - 1 can be cut: with maxLines 2, that is the second
        // line.
        const bool last = lines.size() == maxLines - 1;
        const int end = line.textStart() + line.textLength();
        if (last && !laid.mid(end).trimmed().isEmpty()) {
            // Text is left over: what follows is put on this line and cut, and a line that
            // fits whole still shows that more follows.
            const QString rest = laid.mid(line.textStart()).simplified();
            // simplified() turns the later line breaks into single spaces, so the rest is cut as
            // one line.
            QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            if (shown == rest)
                shown = metrics.elidedText(laid.mid(line.textStart(), line.textLength()).trimmed() +
                                               QChar(0x2026),
                                           Qt::ElideRight, width);
            lines << shown;
        } else {
            lines << laid.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    // A break at the end of the text opens no empty line below it.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::shownText() const
{
    const int width = qMax(0, contentsRect().width());
    if (m_maxLines > 1)
        return elidedLines(text(), font(), width, m_maxLines).join(QLatin1Char('\n'));
    return fontMetrics().elidedText(text(), m_mode, width);
}

bool ElidedLabel::isElided() const
{
    // On one line the label is cut exactly when the drawn text differs from text().
    if (m_maxLines == 1) return shownText() != text();
    const QStringList lines =
        elidedLines(text(), font(), qMax(0, contentsRect().width()), m_maxLines);
    // On several lines the label is cut when the last line ends with "…" and the text itself does
    // not, so a text ending in its own "…" is not reported as cut.
    return !lines.isEmpty() && lines.last().endsWith(QChar(0x2026)) &&
           !text().trimmed().endsWith(QChar(0x2026));
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    update();
}

void ElidedLabel::setMaximumLines(int lines)
{
    m_maxLines = qMax(1, lines);
    updateGeometry();
    update();
}

bool ElidedLabel::hasHeightForWidth() const
{
    return m_maxLines > 1;
}

int ElidedLabel::heightForWidth(int width) const
{
    // The margins are taken off the width because shownText() lays the text out in the contents
    // rect, and the height must match that layout.
    if (m_maxLines == 1) return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int inner = qMax(0, width - margins.left() - margins.right());
    const qsizetype lines =
        qMax<qsizetype>(1, elidedLines(text(), font(), inner, m_maxLines).size());
    // For example, 3 lines at a line spacing of 18 with top and bottom margins of 2 give 58.
    return int(lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

// Room for a letter and the ellipsis: the layout may give the rest to the neighbours.
QSize ElidedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    return {qMin(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…"))),
            full.height()};
}

bool ElidedLabel::event(QEvent *event)
{
    // This only applies when no tooltip was set; a set tooltip is left to QLabel. Returning true
    // ends the event either way, so an old tooltip is hidden once the text fits.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (isElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // TextSingleLine is set only for one line; with several, the "\n" that shownText() joins with
    // start the lines.
    const int lines = m_maxLines > 1 ? 0 : int(Qt::TextSingleLine);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()) | lines,
                          palette(), isEnabled(), shownText(), foregroundRole());
}

} // namespace vp
