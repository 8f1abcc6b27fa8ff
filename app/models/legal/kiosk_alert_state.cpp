/*
 * Reads the alert object a kiosk reports. Each accessor looks up its own key on every call and
 * answers none or false for a missing or mistyped value. readKioskTime parses the window times,
 * and allDay and to() handle the "00:00"–"24:00" pair, which has no QTime form. line() builds the
 * status text from enabled, emails and the last-result keys.
 */
#include "models/legal/kiosk_alert_state.h"

#include "models/legal/kiosk_date_text.h"
#include "utils/whole_number.h"

#include <algorithm>
#include <utility>

namespace vp {

namespace {

const QString kAllDayFrom = QStringLiteral("00:00");
const QString kAllDayTo = QStringLiteral("24:00");

} // namespace

std::optional<QTime> readKioskTime(const Json &value)
{
    // Out-of-range parts are clamped, not refused: "25:70" gives 23:59, "7:5" gives 07:05, and
    // "07:00:00" has three parts and gives none.
    if (!value.is_string()) return std::nullopt;
    const QStringList parts = QString::fromStdString(value.get<std::string>()).split(u':');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> hour = readWholeNumber(parts[0]);
    const std::optional<int> minute = readWholeNumber(parts[1]);
    if (!hour || !minute) return std::nullopt;
    return QTime(std::clamp(*hour, 0, 23), std::clamp(*minute, 0, 59));
}

// A non-object report is replaced by an empty object, so every find below runs on an object.
KioskAlertState::KioskAlertState(Json report)
    : m_report(report.is_object() ? std::move(report) : Json::object())
{}

std::optional<QString> KioskAlertState::textOf(const char *key) const
{
    const auto it = m_report.find(key);
    if (it == m_report.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool KioskAlertState::enabled() const
{
    return kioskFlag(m_report, "enabled");
}

std::optional<QStringList> KioskAlertState::emails() const
{
    // A missing or mistyped list answers none here, not kioskTexts' empty list, so prefilled keeps
    // the form's addresses instead of blanking them.
    const auto it = m_report.find("emails");
    if (it == m_report.end() || !it->is_array()) return std::nullopt;
    return kioskTexts(m_report, "emails");
}

std::optional<QString> KioskAlertState::group() const
{
    std::optional<QString> group = textOf("group");
    // An empty name counts as missing, so prefilled keeps the form's group.
    if (!group || group->isEmpty()) return std::nullopt;
    return group;
}

std::optional<int> KioskAlertState::delayMin() const
{
    const auto it = m_report.find("delayMin");
    if (it == m_report.end() || !it->is_number()) return std::nullopt;
    return json::numberToInteger<int>(*it);
}

bool KioskAlertState::allDay() const
{
    const std::optional<QString> to = textOf("to");
    // A missing "to" is none, which equals neither text. "00:00"–"24:00" and "00:00"–"00:00" are
    // all day; "00:00"–"23:59" is not.
    return textOf("from") == kAllDayFrom && (to == kAllDayTo || to == kAllDayFrom);
}

std::optional<QTime> KioskAlertState::from() const
{
    const auto it = m_report.find("from");
    return it == m_report.end() ? std::nullopt : readKioskTime(*it);
}

std::optional<QTime> KioskAlertState::to() const
{
    const auto it = m_report.find("to");
    // "24:00" is answered as none because readKioskTime would clamp its hour and give 23:00.
    // prefilled then keeps the form's own end.
    if (it == m_report.end() || textOf("to") == kAllDayTo) return std::nullopt;
    return readKioskTime(*it);
}

std::optional<std::set<int>> KioskAlertState::days() const
{
    const std::optional<QString> text = textOf("days");
    if (!text || text->isEmpty()) return std::nullopt;
    std::set<int> days;
    // Non-digits are skipped, so "1,3,5" gives {1, 3, 5}. A non-empty text without digits gives an
    // empty set, not none.
    for (QChar c : *text) {
        if (c >= u'0' && c <= u'9') days.insert(c.digitValue());
    }
    return days;
}

bool KioskAlertState::copy() const
{
    return kioskFlag(m_report, "copyVitrel");
}

QString KioskAlertState::line() const
{
    if (!enabled()) return QStringLiteral("Alertes non réglées");
    QStringList parts{QStringLiteral("Alertes vers ") +
                      emails().value_or(QStringList()).join(QStringLiteral(", "))};
    // With no result yet, either absent or null, the first sign of life is still awaited.
    const auto result = m_report.find("lastResult");
    if (result == m_report.end() || result->is_null()) {
        parts.append(QStringLiteral("premier signe de vie en cours"));
    } else if (*result == "ok") {
        const auto at = m_report.find("lastOkAt");
        // An "ok" with a missing or unreadable date adds nothing to the line.
        if (at != m_report.end()) {
            if (const std::optional<QString> when = kioskDateText(*at)) {
                parts.append(QStringLiteral("dernier signe de vie reçu par le site le ") + *when);
            }
        }
    } else if (*result == "offline") {
        parts.append(QStringLiteral("pas d'Internet au dernier essai"));
    } else {
        // A string result is shown as it is. Any other type is shown as compact JSON, with invalid
        // UTF-8 replaced, and then cut: a result of 500 reads "réponse inattendue du site (500)".
        const QString word =
            result->is_string() ? QString::fromStdString(result->get<std::string>())
                                : QString::fromStdString(
                                      result->dump(-1, ' ', false, Json::error_handler_t::replace));
        parts.append(QStringLiteral("réponse inattendue du site (") + kioskCut(word) + u')');
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace vp
