#pragma once

#include "utils/json_fields.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <initializer_list>
#include <optional>

namespace vp {

// What the answer to a "start" call hands over: the new connection's identifier and secret, and
// the address where the user grants access in the browser.
struct LinkStart
{
    QString connection;
    QString secret;
    QUrl authorizeUrl;
};

// The pieces of the linking of an account through the maker's web service that every screen
// running it shares, and the failure texts common to the clients.
class LinkFlow
{
  public:
    // How often a pending link is asked about, and how long the wait lasts.
    static constexpr std::chrono::seconds pollInterval{3};
    static constexpr std::chrono::minutes waitLimit{30};

    // The start answer when it can be followed: status 200 and the three texts, the address
    // beginning with "https://". An address that then does not parse, or names no host, comes
    // back empty.
    static std::optional<LinkStart> acceptStart(int status, const Json &body);

    // The digits of what the user typed, when there are exactly 6 of them.
    static std::optional<QString> codeDigits(const QString &typed);

    // {"connection": id, "secret": secret}: how every call names its link.
    static Json credentials(const QString &id, const QString &secret);

    // The answer says the link is over for good: a 403 whose error names a connection that is
    // unknown, revoked or not connected, or a 200 whose "state" is among `goneStates`.
    static bool isGone(int status, const QString &error, const Json &body,
                       std::initializer_list<const char *> goneStates);
    // The error codes of a link that the service no longer holds.
    static bool isUnlinked(const QString &error);
    static bool isOneOf(const QString &text, std::initializer_list<const char *> words);

    // The text of a status-0 result, of "bad_code" and "not_waiting", and of any code the
    // client has no text of its own for, or none when the result is a client's own case.
    static std::optional<QString> commonText(int status, const QString &error, const Json &body,
                                             const QString &baseUrl);

    // Why the link is kept after a disconnect answered with `status`; none when it may be
    // forgotten. With no answer, or a failure of the service itself, the access may still be
    // open there, and the secret is what a later try needs to withdraw it.
    static std::optional<QString> disconnectKept(int status);
    // Whether more than `limit` has passed from `since` to `now`.
    static bool waitedTooLong(const QDateTime &since, const QDateTime &now,
                              std::chrono::milliseconds limit);

    // "Pas de connexion Internet (ou site <host> injoignable)."
    static QString noAnswerText(const QString &baseUrl);
    // The text of a call that came back with status 0: no answer, or an answer cut (see
    // ServiceAnswer::cut).
    static QString noAnswerText(const QString &baseUrl, bool cut);
    // The wrong-code text with the tries left (the body's "left").
    static QString badCodeText(const Json &body);
    // "Erreur du site (<status>)."
    static QString siteErrorText(int status);
    // Said when the service has forgotten a link after too many wrong codes.
    static QString tooManyTriesText();
    // "Cette connexion n’attend plus de code : recommencez la connexion."
    static QString notWaitingText();
};

} // namespace vp
