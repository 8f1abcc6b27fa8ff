/*
 * Reads the mail object a kiosk reports. Text accessors answer empty for a missing or mistyped
 * value, and flags count only when JSON true. line() builds the status text from the configured
 * flag, the sender, the last success, the pending count and the last error.
 */
#include "models/legal/kiosk_mail_state.h"

#include "models/legal/kiosk_date_text.h"
#include "utils/french_number.h"
#include "utils/iso_date.h"

#include <QStringList>

#include <utility>

namespace vp {

namespace {

// None when the key is missing, is not text, or parseIsoDateTime cannot read it.
std::optional<PreciseDateTime> dateAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return parseIsoDateTime(QString::fromStdString(it->get<std::string>()));
}

} // namespace

KioskMailState::KioskMailState(Json report)
    : m_report(report.is_object() ? std::move(report) : Json::object())
{}

QString KioskMailState::textOf(const char *key) const
{
    const auto it = m_report.find(key);
    if (it == m_report.end() || !it->is_string()) return {};
    return QString::fromStdString(it->get<std::string>());
}

bool KioskMailState::configured() const
{
    return kioskFlag(m_report, "configured");
}

bool KioskMailState::hasPassword() const
{
    return kioskFlag(m_report, "hasPassword");
}

QString KioskMailState::host() const
{
    return textOf("host");
}

QString KioskMailState::security() const
{
    return textOf("security");
}

QString KioskMailState::fromAddress() const
{
    return textOf("fromAddress");
}

QString KioskMailState::username() const
{
    return textOf("username");
}

QString KioskMailState::fromName() const
{
    return textOf("fromName");
}

QString KioskMailState::replyTo() const
{
    return textOf("replyTo");
}

std::optional<int> KioskMailState::port() const
{
    const auto it = m_report.find("port");
    if (it == m_report.end() || !it->is_number()) return std::nullopt;
    return json::numberToInteger<int>(*it);
}

QString KioskMailState::line() const
{
    if (!configured()) return QStringLiteral("Envoi par e-mail non réglé");
    QStringList parts{QStringLiteral("Réglée : ") + kioskCut(fromAddress())};
    const std::optional<PreciseDateTime> success = dateAt(m_report, "lastSuccessAt");
    // kioskDateText parses the same string that dateAt just parsed, so the dereference below finds
    // a value.
    if (success) {
        parts.append(QStringLiteral("dernier envoi réussi le ") +
                     *kioskDateText(m_report.at("lastSuccessAt")));
    }
    const auto pending = m_report.find("pending");
    // A missing or non-number count reads as 0. Zero or a negative count adds nothing, and 3 adds
    // frenchInteger(3) followed by " en attente".
    const int waiting = pending != m_report.end() && pending->is_number()
                            ? json::numberToInteger<int>(*pending)
                            : 0;
    if (waiting > 0) parts.append(frenchInteger(waiting) + QStringLiteral(" en attente"));
    const auto error = m_report.find("lastError");
    const std::optional<PreciseDateTime> failedAt = dateAt(m_report, "lastErrorAt");
    // An error is shown only with a readable date that is later than the last success, or when
    // there is no success. With a success at 10:00 and an error at 09:00, the error is hidden. The
    // two times are compared in microseconds.
    if (error != m_report.end() && error->is_string() && failedAt &&
        (!success || failedAt->toMicrosSinceEpoch() > success->toMicrosSinceEpoch())) {
        parts.append(QStringLiteral("dernière erreur (") +
                     *kioskDateText(m_report.at("lastErrorAt")) + QStringLiteral(") : ") +
                     kioskCut(textOf("lastError")));
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace vp
