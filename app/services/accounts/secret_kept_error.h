#pragma once

#include "platform/secret_store.h"

#include <QString>

namespace vp {

// The protected store could not remove the entry of a linked account's record that was to go or
// be replaced: the record stays as it was, so an entry is never left behind without a record that
// names it. message() says what stayed, then why the store failed.
class SecretKeptError : public SecretStoreError
{
  public:
    // `kept` names what stayed ("Le compte relié reste enregistré sur cet ordinateur"); `cause`
    // is the protected store's own text.
    SecretKeptError(const QString &kept, const QString &cause)
        : SecretStoreError(kept +
                           QStringLiteral(" : sa clé n’a pas pu être effacée du trousseau des "
                                          "mots de passe. ") +
                           cause),
          m_cause(cause)
    {}

    const QString &cause() const { return m_cause; }

  private:
    QString m_cause;
};

} // namespace vp
