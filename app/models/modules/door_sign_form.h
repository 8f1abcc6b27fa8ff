#pragma once

#include "models/accounts/ms365_account_pair.h"
#include "models/modules/module_settings.h"

#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// The form of the door sign: the person, the look, the calendar it may follow, the code that
// guards its buttons, and the item the save builds.
struct DoorSignForm
{
    static QString none() { return QStringLiteral("none"); }
    static QString ms365() { return QStringLiteral("ms365"); }
    static QString google() { return QStringLiteral("google"); }
    static QString feminine() { return QStringLiteral("Occupée"); }
    static QString masculine() { return QStringLiteral("Occupé"); }
    static constexpr int kCodeLength = 8;

    ModuleSettings opened;
    QString name;
    QString role;
    QString service;
    bool showLogo = true;
    bool buttons = true;
    // "Occupée" or "Occupé".
    QString busyLabel = feminine();
    // "light" or "dark".
    QString theme = QStringLiteral("light");
    // "none", "ms365" or "google".
    QString provider = none();
    QString calendarId;
    bool presence = false;
    bool useCode = false;
    QString code;
    // The stored Microsoft 365 credential text, trimmed, and key.
    QString storedEmail;
    QString storedKey;
    // The Microsoft 365 organisation the calendar is read with; none until one is known.
    std::optional<Ms365AccountPair> account;

    static DoorSignForm read(const std::optional<PlaylistItem> &initial);

    // 4 to 8 digits, blanks around them aside.
    bool codeValid() const;
    // A name, a calendar when a provider is chosen (and its organisation with Microsoft 365), and
    // a valid code when one is asked.
    bool canSave() const;

    Json write() const;
    PlaylistItem save(const ApiKeys &keys, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;
};

} // namespace vp
