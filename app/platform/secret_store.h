#pragma once

#include "utils/user_error.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace vp {

// The protected store cannot be used: no secret service on this computer, a locked keyring, a
// refusal. Its text is a French sentence for the user.
class SecretStoreError : public UserError
{
  public:
    using UserError::UserError;
};

// The computer's protected store for secrets (the credential store on Windows, the Secret
// Service on Linux), one named entry per secret. Every operation is asynchronous and fails with
// a SecretStoreError when the store cannot be used; an entry that is not there is not a failure.
class SecretStore
{
  public:
    virtual ~SecretStore() = default;

    // None when there is no such entry.
    virtual QCoro::Task<std::optional<QString>> read(QString name) = 0;
    virtual QCoro::Task<> write(QString name, QString secret) = 0;
    // Removing an entry that is not there does nothing.
    virtual QCoro::Task<> remove(QString name) = 0;
};

} // namespace vp
