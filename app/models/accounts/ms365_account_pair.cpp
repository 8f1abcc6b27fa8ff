/*
 * Chooses the credential text and key a Microsoft 365 calendar is saved with. The organisation
 * picked in the picker comes first; otherwise the edited item's own stored pair is used.
 */
#include "models/accounts/ms365_account_pair.h"

namespace vp {

std::optional<Ms365AccountPair>
Ms365AccountPair::of(const std::optional<Ms365Connection> &chosen,
                     const std::optional<QString> &storedConnectionId,
                     const QString &storedCredentials, const QString &storedKey)
{
    // A chosen organisation without a screen key does not make the call fail: it falls through to
    // the stored pair.
    if (chosen && !chosen->screenKey.isEmpty())
        return Ms365AccountPair{chosen->credentials(), chosen->screenKey};
    if (storedConnectionId && !storedKey.isEmpty())
        return Ms365AccountPair{storedCredentials, storedKey};
    return std::nullopt;
}

} // namespace vp
