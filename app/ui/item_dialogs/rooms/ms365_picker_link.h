#pragma once

#include "models/accounts/ms365_account_pair.h"
#include "models/accounts/ms365_connection.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace vp {

// What a room or door-sign dialog keeps of the Microsoft 365 organisation picker across its
// pickers: the picker is shown only while Microsoft 365 is chosen, so switching away drops it and
// switching back makes a new one, while the choice it reported and the organisation the edited
// item names live as long as the dialog. Each report of a picker becomes the chosen organisation;
// an unlink of the organisation the edited item names forgets that item's old credentials.
class Ms365PickerLink : public QObject
{
    Q_OBJECT

  public:
    // `storedCredentials` and `storedKey` are what the edited item carries (empty when adding),
    // the credentials as the dialog keeps them; the organisation they name is read from them.
    Ms365PickerLink(Ms365OrganisationPicker::Options options, QString storedCredentials,
                    QString storedKey, QObject *parent);

    // A new picker for the room's address, starting from the organisation the edited item still
    // names. Its reports reach this link only while the link lives.
    Ms365OrganisationPicker *makePicker(const QString &address, QWidget *parent);

    const std::optional<Ms365Connection> &chosen() const { return m_chosen; }
    const std::optional<QString> &storedConnectionId() const { return m_storedId; }
    // The pair the calendar would be saved with now; none when it cannot be saved.
    std::optional<Ms365AccountPair> account() const;

  signals:
    // After each report of a picker.
    void changed();

  private:
    Ms365OrganisationPicker::Options m_options;
    QString m_storedCredentials;
    QString m_storedKey;
    std::optional<QString> m_storedId;
    std::optional<Ms365Connection> m_chosen;
};

} // namespace vp
