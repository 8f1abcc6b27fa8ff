#pragma once

#include <QAbstractButton>

class QLabel;

namespace vp {

// One clickable row of a list in a sheet or a dialog: an icon, a title and an optional subtitle,
// both plain text (names often come from players) and cut with "…" when too long.
class ListRow : public QAbstractButton
{
    Q_OBJECT

  public:
    ListRow(const QString &icon, const QString &title, const QString &subtitle,
            QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString m_title;
    QString m_subtitle;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
};

// The look of a row that reacts to a tap as a whole, painted under what it holds: a light veil
// while the pointer is over it, a darker one while pressed, and the focus ring where the keyboard
// is. The pointer's veil is never the focus: a row under the pointer does not look focused.
void paintTapRow(QAbstractButton *row);

} // namespace vp
