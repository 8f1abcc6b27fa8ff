#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace vp {

// A programme that cannot become a manifest; `message` is French text ready to be shown.
class ManifestBuildError : public std::exception
{
  public:
    explicit ManifestBuildError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

  private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace vp
