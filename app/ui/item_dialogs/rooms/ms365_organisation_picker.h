#pragma once

#include "models/accounts/ms365_connection.h"
#include "services/accounts/ms365_linking.h"
#include "ui/kit/link_panel.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace vp {

struct AppServices;

// The panel of the room dialogs that decides which linked Microsoft 365 organisation serves the
// room's calendar: it shows the choice that Ms365Linking makes and keeps, lets the user choose
// another, link a new one (consent in the browser, then a 6-digit code) and unlink one, in the
// frame of LinkPanel. It reports the choice through callbacks; it stores nothing in the item.
class Ms365OrganisationPicker : public LinkPanel
{
    Q_OBJECT

  public:
    using Options = Ms365Linking::Options;

    // What the panel uses of the program.
    static Options optionsFrom(AppServices &services);

    // What the dialog gives: the organisation its item names (read with ms365ConnectionIdOf),
    // the room's address as typed, and where the choice goes.
    struct Inputs
    {
        std::optional<QString> initialConnectionId;
        QString address;
        std::function<void(std::optional<Ms365Connection>)> onChanged;
        std::function<void(QString)> onUnlinked = {};
    };

    Ms365OrganisationPicker(Options options, Inputs inputs, QWidget *parent = nullptr);
    ~Ms365OrganisationPicker() override;

    // The room's address as now typed; an automatic choice follows it while nothing else is
    // under way.
    void setAddress(const QString &address);

    Phase phase() const { return m_linking->phase(); }
    // No link is under way.
    bool resting() const { return m_linking->resting(); }
    const std::optional<Ms365Connection> &chosen() const { return m_linking->chosen(); }
    const QList<Ms365Connection> &organisations() const { return m_linking->organisations(); }
    const std::optional<QString> &error() const { return m_linking->error(); }
    const QString &hint() const { return m_linking->hint(); }
    // The period of the running poll, if any.
    std::optional<std::chrono::milliseconds> pollInterval() const
    {
        return m_linking->pollInterval();
    }

  private:
    QCoro::Task<> unlink();

    void render();
    // Linked or not, the panel shows the same choice.
    QWidget *idleBody();
    QWidget *disconnectedBody() override { return idleBody(); }
    QWidget *connectedBody() override { return idleBody(); }
    QWidget *waitingBody() override;
    QWidget *confirmBody() override;

    Inputs m_inputs;
    Ms365Linking *m_linking = nullptr;
};

} // namespace vp
