#pragma once

#include <QLabel>

namespace vp {

// The lines `text` is drawn on in a box `width` wide: a line break in the text starts a new line;
// at most `maxLines` lines, the last ending with "…" when text is left over.
QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines);

// A plain-text label, one line unless told otherwise, that ends with "…" when its text does not
// fit, instead of cutting a letter in half, and shows the whole text as its tooltip then. text()
// stays the whole text. An address is better shortened in its middle, keeping its host and its last
// part.
class ElidedLabel : public QLabel
{
    Q_OBJECT

  public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The text as drawn at the present width.
    QString shownText() const;
    bool isElided() const;

    void setElideMode(Qt::TextElideMode mode);
    // Up to `lines` lines, wrapped at word boundaries, the last one cut with "…" (1 by default).
    void setMaximumLines(int lines);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    Qt::TextElideMode m_mode = Qt::ElideRight;
    int m_maxLines = 1;
};

} // namespace vp
