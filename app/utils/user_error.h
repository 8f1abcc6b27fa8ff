#pragma once

#include <QString>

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

} // namespace vp
