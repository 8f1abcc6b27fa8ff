#pragma once

#include <QLabel>

namespace vp {

// A one-line plain-text label that ends with "…" when its text does not fit, instead of cutting a
// letter in half, and shows the whole text as its tooltip then. text() stays the whole text. An
// address is better shortened in its middle, keeping its host and its last part.
class ElidedLabel : public QLabel
{
    Q_OBJECT

  public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The text as drawn at the present width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    void setElideMode(Qt::TextElideMode mode);

    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    Qt::TextElideMode m_mode = Qt::ElideRight;
};

} // namespace vp
