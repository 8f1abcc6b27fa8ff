#pragma once

#include "models/players/device_status.h"

#include <QColor>
#include <QWidget>

namespace vp {

// Whether a player answers: a coloured dot (a turning arc while it is being asked) and a word.
class StatusBadge : public QWidget
{
    Q_OBJECT

  public:
    explicit StatusBadge(DeviceStatus status, QWidget *parent = nullptr);

    static QColor colorOf(DeviceStatus status);
    static QString labelOf(DeviceStatus status);

    DeviceStatus status() const { return m_status; }

  private:
    DeviceStatus m_status;
};

} // namespace vp
