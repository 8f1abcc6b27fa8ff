#pragma once

#include "utils/json_fields.h"

#include <QString>

#include <optional>

namespace vp {

// The mailbox settings a legal-notice kiosk reports (its "legalMail" object), read as the mail
// screen shows them and fills its form from them. A part of an unexpected type counts as missing;
// the kiosk's flags count only when they are true. The password is never reported.
class KioskMailState
{
  public:
    // Anything but an object reads as a kiosk without settings.
    explicit KioskMailState(Json report = Json::object());

    // Settings are in place.
    bool configured() const;
    // A password is kept on the kiosk.
    bool hasPassword() const;

    // The texts as the kiosk reports them, empty when it reports none; a screen cuts them to its
    // fields (kioskCut).
    QString host() const;
    QString security() const;
    QString fromAddress() const;
    QString username() const;
    QString fromName() const;
    QString replyTo() const;
    // The port, whole.
    std::optional<int> port() const;

    // The line under the kiosk on the mail screen.
    QString line() const;

  private:
    QString textOf(const char *key) const;

    Json m_report;
};

} // namespace vp
