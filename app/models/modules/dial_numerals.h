#pragma once

#include "utils/json_fields.h"

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// How numbers appear on the dial of an analog clock item: the stored code and its French label,
// in the order the clock dialogs offer them.
struct DialNumeralsChoice
{
    QString code;
    QString label;
};

const QList<DialNumeralsChoice> &dialNumeralsChoices();

// The stored value when it is one of the codes ("all", "quarters", "roman", "none"; case
// matters), else "all".
QString normalizeDialNumerals(const std::optional<QString> &value);
// The same for a value read from an item's JSON, where anything may stand (none: absent).
QString normalizeDialNumerals(const Json *value);

} // namespace vp
