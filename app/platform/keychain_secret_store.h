#pragma once

#include "platform/secret_store.h"

namespace vp {

// The protected store through qtkeychain. Entries live under one service name; nothing ever
// falls back to a file in the clear.
class KeychainSecretStore final : public SecretStore
{
  public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Vitrel Pannex"));

    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<> write(QString name, QString secret) override;
    QCoro::Task<> remove(QString name) override;

  private:
    QString m_service;
};

} // namespace vp
