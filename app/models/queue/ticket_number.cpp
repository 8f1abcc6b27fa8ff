/*
 * fromJson picks a form from the JSON kind of the value and keeps only that form's field, and
 * toJson writes the same kind back, so a number read from a reply goes out unchanged.
 */
#include "models/queue/ticket_number.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace vp {

std::optional<TicketNumber> TicketNumber::fromJson(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto whole = value.get<std::uint64_t>();
        // An unsigned value past qint64's range, such as 2^63, is refused rather than turned
        // negative by the cast.
        if (std::cmp_greater(whole, std::numeric_limits<qint64>::max())) return std::nullopt;
        return TicketNumber(qint64(whole));
    }
    if (value.is_number_integer()) return TicketNumber(qint64(value.get<std::int64_t>()));
    // The fields of the other forms keep their defaults, so the defaulted == finds two numbers
    // equal only when both form and value match.
    TicketNumber number;
    if (value.is_number_float()) {
        number.m_form = Form::decimal;
        number.m_decimal = value.get<double>();
    } else if (value.is_string()) {
        number.m_form = Form::text;
        number.m_text = json::toQString(value.get_ref<const std::string &>());
    } else {
        return std::nullopt;
    }
    return number;
}

Json TicketNumber::toJson() const
{
    switch (m_form) {
    case Form::whole:
        return m_whole;
    case Form::decimal:
        return m_decimal;
    case Form::text:
        return json::text(m_text);
    }
    // Gives JSON null for a form outside the three.
    return nullptr;
}

} // namespace vp
