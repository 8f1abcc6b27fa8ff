#pragma once

#include "models/legal/kiosk_mail_request.h"
#include "models/legal/kiosk_mail_state.h"

#include <QList>
#include <QString>

#include <optional>

namespace vp {

// A provider's usual mailbox settings, offered as one chip.
struct KioskMailPreset
{
    QString label;
    QString host;
    int port;
    QString security;
    std::optional<QString> note;
};

// The mailbox through which the legal-notice kiosks send documents to the public, as the user
// fills it once for all the ticked kiosks. The password lives only here, between its typing and
// the save: it is never read from a kiosk, never stored and never written to a log.
struct KioskMailForm
{
    static inline const QString kStartTls = QStringLiteral("starttls");
    static inline const QString kSsl = QStringLiteral("ssl");
    // The display name field's limit.
    static constexpr int kMaxNameLength = 80;

    QString host{};
    QString port = QStringLiteral("587");
    QString security = kStartTls;
    QString fromAddress{};
    QString username{};
    QString password{};
    QString fromName{};
    QString replyTo{};

    // The settings posted to each kiosk, texts trimmed and a blank user name standing for the
    // sender. The password goes exactly as typed, and only when one was typed: without it the
    // kiosk keeps the one it has.
    KioskMailRequest request() const;
    // The form filled from a kiosk's state, texts beyond what a kiosk keeps cut with "…". The
    // password is never reported and stays as it is.
    KioskMailForm prefilled(const KioskMailState &state) const;

    bool operator==(const KioskMailForm &) const = default;
};

// The six providers, in the order of their chips.
const QList<KioskMailPreset> &kioskMailPresets();

// Whether `address` is an e-mail address for the mail settings.
bool isKioskMailAddress(const QString &address);

// The port text after choosing `security`: the usual port of the other security follows the
// choice (587 for STARTTLS, 465 for SSL/TLS); any other port is the user's and stays.
QString portForSecurity(const QString &security, const QString &port);

// The field rules, checked on save; each gives the message shown under its field.
// The fields that end up in the kiosk's mail commands and headers (server, user name, display
// name) take no line break nor any other control character: "Mairie\r\nBcc: …" would add a header
// to every e-mail the kiosk sends.
std::optional<QString> kioskOneLineProblem(const QString &text);
std::optional<QString> kioskServerProblem(const QString &host);
std::optional<QString> kioskPortProblem(const QString &port);
std::optional<QString> kioskSenderProblem(const QString &sender);
std::optional<QString> kioskReplyToProblem(const QString &replyTo);

} // namespace vp
