// Takes the README's screenshots: drives the real program on fake services, with players
// answering on loopback, and saves each screen as a PNG in the folder given as argument.
// scripts/screenshots runs it under xvfb-run in a network namespace that has loopback only.

#include "app_services.h"
#include "models/players/device.h"
#include "models/playlist_item.h"
#include "services/storage/local_store.h"
#include "support/fake_services.h"
#include "support/players_checked.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/players/add_device_screen.h"
#include "ui/players/devices_tab.h"
#include "ui/shell/dialog_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

using namespace vp;

// A player that answers every request with its information, enough to be seen as "En ligne".
class InfoOnlyPlayer : public QObject
{
  public:
    InfoOnlyPlayer(const QString &address, const QByteArray &info)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this, info] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, info, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n")) return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Connection: close\r\nContent-Length: " +
                                  QByteArray::number(info.size()) + "\r\n\r\n" + info);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!m_server.listen(QHostAddress(address), defaultDevicePort)) {
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(address));
        }
    }

  private:
    QTcpServer m_server;
};

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget *window, const QString &folder, const QString &name)
{
    settle(300);
    const QString path = QDir(folder).filePath(name);
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

template <typename T> T *find(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Opens the dialog of `kind` over the window, takes its picture and closes it with "Annuler".
bool saveDialog(VitrelPannexApp &app, const QString &folder, KindId kind,
                DialogRegistry::Initial initial, const QString &name)
{
    QCoro::Task<DialogRegistry::ItemResult> shown =
        app.dialogs().open(&app, kind, std::move(initial));
    OverlayDialog *dialog = OverlayDialog::topmost();
    if (!dialog) {
        std::fprintf(stderr, "no dialog opened for %s\n", qPrintable(name));
        return false;
    }
    const bool saved = save(&app, folder, name);
    find<QAbstractButton>(dialog, "cancelButton")->click();
    QCoro::waitFor(std::move(shown));
    return saved;
}

Device device(const char *id, const char *name, const char *ip, const char *screenType)
{
    Device d;
    d.id = QString::fromLatin1(id);
    d.name = QString::fromUtf8(name);
    d.ip = QString::fromLatin1(ip);
    d.setScreenTypeWire(QString::fromLatin1(screenType));
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the PNG files>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Nothing of the user's: the services are fakes, and Qt's own files go to test folders.
    QStandardPaths::setTestModeEnabled(true);
    VitrelPannexApp::applyApplicationSettings();
    bool ok = true;

    InfoOnlyPlayer hall(QStringLiteral("127.0.0.2"),
                        R"({"id":"hall","width":1920,"height":1080,"screenType":"landscape",)"
                        R"("orientationMode":"auto","faceCount":1,"appVersion":"1.0.0"})");
    InfoOnlyPlayer window(QStringLiteral("127.0.0.3"),
                          R"({"id":"window","width":1080,"height":1920,"screenType":"portrait",)"
                          R"("orientationMode":"auto","faceCount":1,"appVersion":"1.0.0"})");

    {
        // The first start: nobody added yet.
        VitrelPannexApp app(test::fakeServices());
        app.show();
        settle(500);
        ok &= save(&app, folder, QStringLiteral("screenshot-home.png"));
    }

    std::unique_ptr<AppServices> services = test::fakeServices();
    // The meeting room dialog shows the address its calendars are shared with.
    services->apiKeys.calendarServiceAccountEmail = QStringLiteral("affichage@agendas.example");
    services->apiKeys.calendarServiceAccountKey = QStringLiteral("DUMMY-PRIVATE-KEY");
    QCoro::waitFor(services->store.saveDevices(
        {device("hall", "Hall d'accueil", "127.0.0.2", "landscape"),
         device("window", "Vitrine rue", "127.0.0.3", "portrait"),
         // Nobody listens there: the player is switched off.
         device("waiting", "Salle d'attente", "127.0.0.4", "banner_horizontal")}));
    VitrelPannexApp app(std::move(services));
    app.show();
    auto *tab = app.findChild<DevicesTab *>();
    // The picture is taken once the tab shows its checks over, or after ten seconds.
    QDeadlineTimer checking(10000);
    while (!test::checksShownOver(tab) && !checking.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ok &= save(&app, folder, QStringLiteral("screenshot-players.png"));

    ok &= saveDialog(
        app, folder, KindId::text,
        PlaylistItem::textSlide({.durationSec = 10,
                                 .text = QStringLiteral("Soldes d'hiver : -30 % sur tout le rayon"),
                                 .bgColor = QStringLiteral("#0B3D5C"),
                                 .textColor = QStringLiteral("#FFFFFF"),
                                 .fontSize = 56,
                                 .textAlign = QStringLiteral("center")}),
        QStringLiteral("screenshot-text-slide.png"));
    ok &= saveDialog(app, folder, KindId::meetingRoom, std::nullopt,
                     QStringLiteral("screenshot-meeting-room.png"));

    find<QAbstractButton>(&app, "addDeviceButton")->click();
    settle(300);
    auto *add = app.findChild<AddDeviceScreen *>();
    add->setCurrentTab(AddDeviceScreen::ManualTab);
    settle(100);
    find<QLineEdit>(&app, "manualName")->setText(QStringLiteral("Vitrine"));
    find<QLineEdit>(&app, "manualIp")->setFocus();
    ok &= save(&app, folder, QStringLiteral("screenshot-add.png"));

    find<QLineEdit>(&app, "manualIp")->setText(QStringLiteral("127.0.0.3"));
    // The sheet may hold its own event loop until it is answered: the picture is taken from a
    // timer inside it, and the run ends there without answering.
    QTimer::singleShot(1500, &app, [&app, &folder, ok] {
        const bool saved = save(&app, folder, QStringLiteral("screenshot-confirm.png"));
        std::fflush(stdout);
        std::_Exit(ok && saved ? 0 : 1);
    });
    find<QAbstractButton>(&app, "manualContinue")->click();
    settle(10000);
    std::fprintf(stderr, "the confirmation sheet did not open\n");
    return 1;
}
