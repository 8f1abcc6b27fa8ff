#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// The mailbox a legal-notice kiosk sends documents through, as it is posted to the kiosk.
struct KioskMailSettings
{
    QString host{};
    int port = 0;
    // "starttls" or "ssl".
    QString security{};
    QString fromAddress{};
    QString username{};
    // Exactly as typed; none keeps the one the kiosk has.
    std::optional<QString> password{};
    QString fromName{};
    // Empty: the e-mails ask not to be answered.
    QString replyTo{};
};

// What is asked of a kiosk's mail settings: the body of a mail settings request. The kiosk
// answers with the mail state it keeps then.
class KioskMailRequest
{
  public:
    // The kiosk keeps these settings.
    static KioskMailRequest save(KioskMailSettings settings);
    // The kiosk forgets its settings, and offers no e-mail until it is given new ones.
    static KioskMailRequest clear();

    // The object posted, keys in the order the kiosks have always received them. It holds the
    // password when one is set: it is never written to a log.
    Json toJson() const;

  private:
    explicit KioskMailRequest(std::optional<KioskMailSettings> settings);

    std::optional<KioskMailSettings> m_settings;
};

} // namespace vp
