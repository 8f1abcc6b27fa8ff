#pragma once

#include <QLabel>

namespace vp {

// A one-line plain-text label that ends with "…" when its text does not fit, instead of cutting a
// letter in half, and shows the whole text as its tooltip then. text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

  public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // The text as drawn at the present width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vp
