#pragma once

#include <QString>

#include <new>
#include <stdexcept>

namespace vp {

// Every failure that reaches the user derives from this: its message is a French sentence that a
// screen shows as it stands. Callers that only need to tell the user catch this one type.
class UserError : public std::runtime_error
{
  public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}

    const QString &message() const { return m_message; }

  private:
    QString m_message;
};

// What to tell the user of a failure that is not a UserError (a library's own exception, whose
// text is English and means nothing to them): "mémoire insuffisante" or "erreur inattendue".
inline QString unexpectedFailureReason(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error)) return QStringLiteral("mémoire insuffisante");
    return QStringLiteral("erreur inattendue");
}

} // namespace vp
