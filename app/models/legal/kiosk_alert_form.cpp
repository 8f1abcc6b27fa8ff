/*
 * Turns the typed alert form into the settings posted to kiosks, checks it before the alerts are
 * turned on, and fills it again from a kiosk's reported state. Both settings and problem split the
 * typed addresses through kioskEmailList, so the list that is checked is the same list that is
 * posted. prefilled starts from a copy of the current form, so each field the kiosk does not
 * report keeps its current value.
 */
#include "models/legal/kiosk_alert_form.h"

#include "models/legal/kiosk_date_text.h"

#include <QRegularExpression>

#include <utility>

namespace vp {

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

KioskAlertSettings KioskAlertForm::settings(bool enabled) const
{
    KioskAlertSettings settings{.enabled = enabled,
                                .emails = kioskEmailList(addresses),
                                .group = group.trimmed(),
                                .delayMin = delayMin,
                                .copy = copy};
    // With all day on, watch stays empty and toJson writes the whole day and week. The form's
    // from, to and days are kept but not sent.
    if (!allDay) settings.watch = KioskAlertSettings::Watch{from, to, days};
    return settings;
}

std::optional<QString> KioskAlertForm::problem() const
{
    const QStringList list = kioskEmailList(addresses);
    // The count is checked before validity, so four addresses with one bad one show the count
    // message. Only the first invalid address is named.
    if (list.isEmpty()) return QStringLiteral("Saisissez au moins une adresse d'alerte.");
    if (list.size() > kMaxAddresses) return QStringLiteral("3 adresses d'alerte au plus.");
    for (const QString &address : list) {
        if (!isKioskAlertAddress(address)) return QStringLiteral("Adresse invalide : ") + address;
    }
    if (!allDay && days.empty())
        return QStringLiteral("Choisissez au moins un jour de surveillance.");
    return std::nullopt;
}

KioskAlertForm KioskAlertForm::prefilled(const KioskAlertState &state) const
{
    KioskAlertForm form = *this;
    if (const std::optional<QStringList> emails = state.emails())
        form.addresses = emails->join(QStringLiteral(", "));
    if (const std::optional<QString> group = state.group())
        form.group = kioskCut(*group, kMaxGroupLength);
    // Fields the state reports as none keep the copied form's value. allDay and copy always take
    // the kiosk's value, because the state returns plain booleans for them.
    form.delayMin = state.delayMin().value_or(form.delayMin);
    form.allDay = state.allDay();
    form.from = state.from().value_or(form.from);
    form.to = state.to().value_or(form.to);
    if (std::optional<std::set<int>> days = state.days()) form.days = std::move(*days);
    form.copy = state.copy();
    return form;
}

} // namespace vp
