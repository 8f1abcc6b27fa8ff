#pragma once

#include "models/players/device.h"
#include "models/programme_summary.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace vp {

struct AppServices;
struct ZoneTemplateOption;
class CardList;
class DeviceApi;
class DialogRegistry;
class LazyColumn;
class LoadingBody;
class Spinner;

// Splits the screen of one player into zones, each looping a saved programme or left black, and
// sends that layout. Nothing is stored: every opening starts from the full-screen layout with one
// empty zone. A successful send closes the screen.
class ZoneEditorScreen : public QWidget
{
    Q_OBJECT

  public:
    // `services` must outlive the screen; the screen talks to the player through a client of its
    // own.
    ZoneEditorScreen(AppServices &services, Device device, QWidget *parent = nullptr);
    ~ZoneEditorScreen() override;

    // Makes `dialogs` open the screen.
    static void serve(DialogRegistry &dialogs, AppServices &services);

    bool isLoading() const { return m_loading; }
    bool isSending() const { return m_sending; }
    // One entry per zone, in zone order; none for an empty zone.
    const QList<std::optional<ProgrammeSummary>> &zones() const { return m_zones; }

    // Makes `option` the layout: zone i keeps what it had, new zones start empty.
    void selectTemplate(const ZoneTemplateOption &option);

  private:
    class TemplateCard;

    QCoro::Task<> load();
    // Builds the page once the programmes are read; it then follows each change.
    void buildContent();
    // Shows the layout chosen and the zones' programmes.
    void showZones();
    void refreshSendButton();
    QCoro::Task<> assignZone(int index);
    QCoro::Task<> send();

    AppServices &m_services;
    Device m_device;
    std::unique_ptr<DeviceApi> m_api;
    bool m_loading = true;
    bool m_sending = false;
    bool m_choosing = false;
    // What the screen shows of every stored programme; a send reads those of the zones.
    QList<ProgrammeSummary> m_programmes;
    const ZoneTemplateOption *m_template = nullptr;
    QList<std::optional<ProgrammeSummary>> m_zones;

    LoadingBody *m_body = nullptr;
    QList<TemplateCard *> m_templateCards;
    QLabel *m_zoneHeading = nullptr;
    LazyColumn *m_zoneList = nullptr;
    CardList *m_zoneCards = nullptr;
    QPushButton *m_send = nullptr;
    Spinner *m_sendSpinner = nullptr;
};

} // namespace vp
