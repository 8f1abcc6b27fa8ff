#pragma once

#include <QString>

#include <stdexcept>

namespace vp {

// A programme file that could not be written or read back. Its text is a French sentence shown
// to the user as it stands.
class ProgramFileError : public std::runtime_error
{
  public:
    explicit ProgramFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace vp
