#include "models/legal/kiosk_mail_form.h"

#include "models/legal/kiosk_date_text.h"
#include "utils/french_number.h"
#include "utils/iso_date.h"
#include "utils/whole_number.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace vp {

namespace {

// A text the kiosk reports, cut by kioskCut.
QString textOr(const Json &object, const char *key, qsizetype maxLength = kKioskTextLimit)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return kioskCut(QString::fromStdString(it->get<std::string>()), maxLength);
}

bool isControl(QChar c)
{
    // Line and paragraph separators end a line as a line feed does.
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

std::optional<PreciseDateTime> dateAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return parseIsoDateTime(QString::fromStdString(it->get<std::string>()));
}

} // namespace

const QList<KioskMailPreset> &kioskMailPresets()
{
    static const QList<KioskMailPreset> presets = {
        {QStringLiteral("Microsoft 365"), QStringLiteral("smtp.office365.com"), 587,
         KioskMailForm::kStartTls,
         QStringLiteral("L'envoi SMTP authentifié doit être activé pour cette boîte (centre "
                        "d'administration Microsoft 365). Microsoft prévoit de supprimer ce mode "
                        "d'envoi : à terme, une boîte chez un autre fournisseur sera nécessaire.")},
        {QStringLiteral("Gmail / Google Workspace"), QStringLiteral("smtp.gmail.com"), 465,
         KioskMailForm::kSsl,
         QStringLiteral("Utilisez un « mot de passe d'application » (compte Google avec "
                        "validation en deux étapes), pas le mot de passe habituel.")},
        {QStringLiteral("OVH"), QStringLiteral("ssl0.ovh.net"), 465, KioskMailForm::kSsl,
         std::nullopt},
        {QStringLiteral("IONOS"), QStringLiteral("smtp.ionos.fr"), 587, KioskMailForm::kStartTls,
         std::nullopt},
        {QStringLiteral("Orange"), QStringLiteral("smtp.orange.fr"), 465, KioskMailForm::kSsl,
         std::nullopt},
        {QStringLiteral("Infomaniak"), QStringLiteral("mail.infomaniak.com"), 465,
         KioskMailForm::kSsl, std::nullopt},
    };
    return presets;
}

bool isKioskMailAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^\\s@]+@[^\\s@]+\\.[A-Za-z]{2,}")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(address).hasMatch();
}

QString portForSecurity(const QString &security, const QString &port)
{
    const QString typed = port.trimmed();
    if (security == KioskMailForm::kSsl && typed == QLatin1String("587"))
        return QStringLiteral("465");
    if (security == KioskMailForm::kStartTls && typed == QLatin1String("465"))
        return QStringLiteral("587");
    return port;
}

std::optional<QString> kioskOneLineProblem(const QString &text)
{
    if (std::any_of(text.begin(), text.end(), isControl))
        return QStringLiteral("Sans retour à la ligne ni caractère de contrôle");
    return std::nullopt;
}

std::optional<QString> kioskServerProblem(const QString &host)
{
    if (host.trimmed().isEmpty()) return QStringLiteral("À remplir");
    return kioskOneLineProblem(host);
}

std::optional<QString> kioskPortProblem(const QString &port)
{
    const std::optional<int> number = readWholeNumber(port.trimmed());
    if (!number || *number < 1 || *number > 65535) return QStringLiteral("Invalide");
    return std::nullopt;
}

std::optional<QString> kioskSenderProblem(const QString &sender)
{
    const QString address = sender.trimmed();
    if (address.isEmpty()) return QStringLiteral("À remplir");
    if (!isKioskMailAddress(address)) return QStringLiteral("Adresse e-mail invalide");
    return std::nullopt;
}

std::optional<QString> kioskReplyToProblem(const QString &replyTo)
{
    const QString address = replyTo.trimmed();
    if (address.isEmpty() || isKioskMailAddress(address)) return std::nullopt;
    return QStringLiteral("Adresse e-mail invalide");
}

bool kioskMailConfigured(const std::optional<Json> &state)
{
    return state && kioskFlag(*state, "configured");
}

bool kioskMailHasPassword(const std::optional<Json> &state)
{
    return state && kioskFlag(*state, "hasPassword");
}

Json KioskMailForm::body() const
{
    const QString sender = fromAddress.trimmed();
    const QString login = username.trimmed();
    Json object = Json::object();
    object["host"] = json::text(host.trimmed());
    object["port"] = readWholeNumber(port.trimmed()).value_or(0);
    object["security"] = json::text(security);
    object["fromAddress"] = json::text(sender);
    object["username"] = json::text(login.isEmpty() ? sender : login);
    if (!password.isEmpty()) object["password"] = json::text(password);
    object["fromName"] = json::text(fromName.trimmed());
    object["replyTo"] = json::text(replyTo.trimmed());
    return object;
}

KioskMailForm KioskMailForm::prefilled(const Json &state) const
{
    KioskMailForm form = *this;
    if (!state.is_object()) return form;
    form.host = textOr(state, "host");
    form.fromAddress = textOr(state, "fromAddress");
    form.fromName = textOr(state, "fromName", kMaxNameLength);
    form.replyTo = textOr(state, "replyTo");
    const auto port = state.find("port");
    form.port = port != state.end() && port->is_number()
                    ? QString::number(json::numberToInteger<int>(*port))
                    : QStringLiteral("587");
    form.security = textOr(state, "security") == kSsl ? kSsl : kStartTls;
    // A login equal to the sender is the usual case, which the blank field already means.
    const QString login = textOr(state, "username");
    form.username = login == form.fromAddress ? QString() : login;
    return form;
}

QString kioskMailStateLine(const Json &state)
{
    if (!kioskFlag(state, "configured")) return QStringLiteral("Envoi par e-mail non réglé");
    QStringList parts{QStringLiteral("Réglée : ") + textOr(state, "fromAddress")};
    const std::optional<PreciseDateTime> success = dateAt(state, "lastSuccessAt");
    if (success) {
        parts.append(QStringLiteral("dernier envoi réussi le ") +
                     *kioskDateText(state.at("lastSuccessAt")));
    }
    const auto pending = state.find("pending");
    const int waiting =
        pending != state.end() && pending->is_number() ? json::numberToInteger<int>(*pending) : 0;
    if (waiting > 0) parts.append(frenchInteger(waiting) + QStringLiteral(" en attente"));
    const auto error = state.find("lastError");
    const std::optional<PreciseDateTime> failedAt = dateAt(state, "lastErrorAt");
    if (error != state.end() && error->is_string() && failedAt &&
        (!success || failedAt->toMicrosSinceEpoch() > success->toMicrosSinceEpoch())) {
        parts.append(QStringLiteral("dernière erreur (") + *kioskDateText(state.at("lastErrorAt")) +
                     QStringLiteral(") : ") + textOr(state, "lastError"));
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace vp
