#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace vp {

// A room's or a desk's direction in a list: a dark blue disc with the white arrow, or an empty
// grey ring when the code names no direction.
class ArrowBadge : public QWidget
{
    Q_OBJECT

  public:
    explicit ArrowBadge(const std::optional<QString> &arrow, QWidget *parent = nullptr);

    // The icon drawn, or nothing for the empty ring.
    std::optional<QString> icon() const { return m_icon; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    std::optional<QString> m_icon;
};

} // namespace vp
