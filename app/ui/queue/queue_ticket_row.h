#pragma once

#include "models/queue/ticket_number.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace vp {

class ElidedLabel;

// A waiting ticket's row: its label, its details on two lines at most, and its call.
class QueueTicketRow : public QWidget
{
  public:
    explicit QueueTicketRow(QWidget *parent);

    QLabel *label;
    ElidedLabel *details;
    QPushButton *call;
    // The number of the ticket shown, as the player gave it; none for a ticket without one.
    std::optional<TicketNumber> number;
};

} // namespace vp
