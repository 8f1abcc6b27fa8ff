/*
 * Mail form helpers: the provider presets, the field checks, and the conversion between the form
 * and a kiosk's mail settings. request() trims the typed texts and builds a save request.
 * prefilled copies a kiosk's reported texts back, cut to the field limits, and leaves the password
 * as it was typed. Each *Problem function checks one field and answers the message for it, or
 * none.
 */
#include "models/legal/kiosk_mail_form.h"

#include "models/legal/kiosk_date_text.h"
#include "utils/whole_number.h"

#include <QRegularExpression>

#include <algorithm>

namespace vp {

namespace {

// Other_Control covers characters such as CR, LF and tab. U+2028 and U+2029 are in another
// category, so they are added here by hand.
bool isControl(QChar c)
{
    // Line and paragraph separators end a line as a line feed does.
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

} // namespace

const QList<KioskMailPreset> &kioskMailPresets()
{
    // Built once, on the first call. Callers get a reference to the same list each time.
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
    // Unlike isKioskAlertAddress, this allows commas and semicolons in the address.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^\\s@]+@[^\\s@]+\\.[A-Za-z]{2,}")),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(address).hasMatch();
}

QString portForSecurity(const QString &security, const QString &port)
{
    const QString typed = port.trimmed();
    // Only the two usual ports swap. SSL with " 587 " gives "465", because the text is trimmed
    // before comparing. SSL with "2525" is returned as typed, spaces included.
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
    // The port must be a whole number from 1 to 65535: 0 and 65536 give "Invalide".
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
    // The reply-to field is optional: left blank, it passes.
    if (address.isEmpty() || isKioskMailAddress(address)) return std::nullopt;
    return QStringLiteral("Adresse e-mail invalide");
}

KioskMailRequest KioskMailForm::request() const
{
    const QString sender = fromAddress.trimmed();
    const QString login = username.trimmed();
    // A port that readWholeNumber refuses is sent as 0. A blank user name becomes the sender. An
    // empty password becomes none, so the kiosk keeps the password it has.
    return KioskMailRequest::save(
        {.host = host.trimmed(),
         .port = readWholeNumber(port.trimmed()).value_or(0),
         .security = security,
         .fromAddress = sender,
         .username = login.isEmpty() ? sender : login,
         .password = password.isEmpty() ? std::nullopt : std::optional<QString>(password),
         .fromName = fromName.trimmed(),
         .replyTo = replyTo.trimmed()});
}

KioskMailForm KioskMailForm::prefilled(const KioskMailState &state) const
{
    KioskMailForm form = *this;
    // Cut at kKioskTextLimit (256 characters), except the display name, which is cut at 80.
    form.host = kioskCut(state.host());
    form.fromAddress = kioskCut(state.fromAddress());
    form.fromName = kioskCut(state.fromName(), kMaxNameLength);
    form.replyTo = kioskCut(state.replyTo());
    const std::optional<int> reportedPort = state.port();
    // A missing or mistyped port falls back to 587, the form's STARTTLS default.
    form.port = reportedPort ? QString::number(*reportedPort) : QStringLiteral("587");
    // Anything but "ssl" is read as STARTTLS, including an empty or unknown value.
    form.security = state.security() == kSsl ? kSsl : kStartTls;
    // A login equal to the sender is the usual case, which the blank field already means.
    const QString login = kioskCut(state.username());
    // The cut login is compared with the cut sender. This reverses request(), where a blank user
    // name is sent as the sender.
    form.username = login == form.fromAddress ? QString() : login;
    return form;
}

} // namespace vp
