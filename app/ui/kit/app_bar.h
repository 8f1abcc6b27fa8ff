#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace vp {

// The bar at the top of a pushed screen: a back arrow, the screen's title and, at the right,
// the screen's icon buttons.
class AppBar : public QWidget
{
    Q_OBJECT

  public:
    AppBar(const QString &title, QWidget *parent = nullptr);

    // Adds an icon button at the right end, with `tooltip` as its tooltip and accessible name.
    QToolButton *addAction(const QString &icon, const QString &tooltip);

    QLabel *titleLabel() const { return m_title; }

  signals:
    void backRequested();

  private:
    QHBoxLayout *m_layout = nullptr;
    QLabel *m_title = nullptr;
};

} // namespace vp
