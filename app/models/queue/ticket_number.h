#pragma once

#include "utils/json_fields.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vp {

// A ticket's number as a player's queue gives it and takes it back: a whole number, a number
// with decimals or a text, written back exactly as it was read (7 as 7, 2.5 as 2.5, "8" as "8").
class TicketNumber
{
  public:
    explicit TicketNumber(qint64 whole) : m_whole(whole) {}

    // None for anything but a number or a text: absent, null, true, a list, a map, or a whole
    // number beyond what a qint64 holds.
    static std::optional<TicketNumber> fromJson(const Json &value);
    Json toJson() const;

    bool operator==(const TicketNumber &) const = default;

  private:
    enum class Form { whole, decimal, text };

    TicketNumber() = default;

    Form m_form = Form::whole;
    qint64 m_whole = 0;
    double m_decimal = 0;
    QString m_text;
};

} // namespace vp
