#include "models/legal/kiosk_alert_form.h"

#include "models/legal/kiosk_date_text.h"
#include "utils/whole_number.h"

#include <QRegularExpression>

#include <algorithm>

namespace vp {

namespace {

const QString kAllDayFrom = QStringLiteral("00:00");
const QString kAllDayTo = QStringLiteral("24:00");

std::optional<QString> textAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

QStringList kioskEmailList(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QStringList addresses;
    for (const QString &piece : text.split(separators)) {
        const QString address = piece.trimmed();
        if (!address.isEmpty()) addresses.append(address);
    }
    return addresses;
}

bool isKioskAlertAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^\\s@,;]+@[^\\s@,;]+\\.[A-Za-z]{2,}")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(address).hasMatch();
}

std::optional<QTime> readKioskTime(const Json &value)
{
    if (!value.is_string()) return std::nullopt;
    const QStringList parts = QString::fromStdString(value.get<std::string>()).split(u':');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> hour = readWholeNumber(parts[0]);
    const std::optional<int> minute = readWholeNumber(parts[1]);
    if (!hour || !minute) return std::nullopt;
    return QTime(std::clamp(*hour, 0, 23), std::clamp(*minute, 0, 59));
}

QString kioskClockText(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

Json KioskAlertForm::body(bool enabled) const
{
    Json emails = Json::array();
    for (const QString &address : kioskEmailList(addresses))
        emails.push_back(json::text(address));
    QString dayDigits;
    for (int day : days)
        dayDigits += QString::number(day);
    Json object = Json::object();
    object["enabled"] = enabled;
    object["emails"] = std::move(emails);
    object["group"] = json::text(group.trimmed());
    object["delayMin"] = delayMin;
    object["from"] = json::text(allDay ? kAllDayFrom : kioskClockText(from));
    object["to"] = json::text(allDay ? kAllDayTo : kioskClockText(to));
    object["days"] = json::text(allDay ? QStringLiteral("1234567") : dayDigits);
    object["copyVitrel"] = copy;
    return object;
}

std::optional<QString> KioskAlertForm::problem() const
{
    const QStringList list = kioskEmailList(addresses);
    if (list.isEmpty()) return QStringLiteral("Saisissez au moins une adresse d'alerte.");
    if (list.size() > kMaxAddresses) return QStringLiteral("3 adresses d'alerte au plus.");
    for (const QString &address : list) {
        if (!isKioskAlertAddress(address)) return QStringLiteral("Adresse invalide : ") + address;
    }
    if (!allDay && days.empty())
        return QStringLiteral("Choisissez au moins un jour de surveillance.");
    return std::nullopt;
}

KioskAlertForm KioskAlertForm::prefilled(const Json &state) const
{
    KioskAlertForm form = *this;
    if (!state.is_object()) return form;
    if (const auto it = state.find("emails"); it != state.end() && it->is_array())
        form.addresses = kioskTexts(state, "emails").join(QStringLiteral(", "));
    if (const std::optional<QString> group = textAt(state, "group"); group && !group->isEmpty())
        form.group = kioskCut(*group, kMaxGroupLength);
    if (const auto it = state.find("delayMin"); it != state.end() && it->is_number())
        form.delayMin = json::numberToInteger<int>(*it);
    const std::optional<QString> fromText = textAt(state, "from");
    const std::optional<QString> toText = textAt(state, "to");
    form.allDay = fromText == kAllDayFrom && (toText == kAllDayTo || toText == kAllDayFrom);
    const Json none;
    form.from = readKioskTime(state.value("from", none)).value_or(form.from);
    // "24:00" is the end of the day, which no time of day can hold: the form's time stays.
    if (toText != kAllDayTo) form.to = readKioskTime(state.value("to", none)).value_or(form.to);
    if (const std::optional<QString> days = textAt(state, "days"); days && !days->isEmpty()) {
        form.days.clear();
        for (QChar c : *days) {
            if (c >= u'0' && c <= u'9') form.days.insert(c.digitValue());
        }
    }
    form.copy = kioskFlag(state, "copyVitrel");
    return form;
}

bool kioskAlertsEnabled(const Json &state)
{
    return kioskFlag(state, "enabled");
}

QString kioskAlertStateLine(const Json &state)
{
    if (!kioskAlertsEnabled(state)) return QStringLiteral("Alertes non réglées");
    QStringList parts{QStringLiteral("Alertes vers ") +
                      kioskTexts(state, "emails").join(QStringLiteral(", "))};
    const auto result = state.find("lastResult");
    if (result == state.end() || result->is_null()) {
        parts.append(QStringLiteral("premier signe de vie en cours"));
    } else if (*result == "ok") {
        const auto at = state.find("lastOkAt");
        if (at != state.end()) {
            if (const std::optional<QString> when = kioskDateText(*at)) {
                parts.append(QStringLiteral("dernier signe de vie reçu par le site le ") + *when);
            }
        }
    } else if (*result == "offline") {
        parts.append(QStringLiteral("pas d'Internet au dernier essai"));
    } else {
        const QString word =
            result->is_string() ? QString::fromStdString(result->get<std::string>())
                                : QString::fromStdString(
                                      result->dump(-1, ' ', false, Json::error_handler_t::replace));
        parts.append(QStringLiteral("réponse inattendue du site (") + kioskCut(word) + u')');
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace vp
