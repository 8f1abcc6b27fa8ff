#include "app_entry.h"

#include "app_services.h"
#include "platform/api_keys_file.h"
#include "ui/home/vitrel_pannex_app.h"
#include "ui/kit/alert_dialog.h"

#include <QApplication>

namespace vp {

int runApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vitrel Pannex"));
    QApplication::setOrganizationName(QStringLiteral("Vitrel"));

    // The palette must be in place before the window is constructed: a widget keeps the roles
    // of the application palette it was created under, even after that palette is replaced.
    VitrelPannexApp::applyApplicationSettings();

    ApiKeysLoad keys = ApiKeysFile::loadOrCreate(ApiKeys::defaultPath());

    VitrelPannexApp window(AppServices::standard(std::move(keys.keys)));
    window.show();

    if (!keys.error.isEmpty()) {
        showAlert(&window, QStringLiteral("Réglages"), keys.error);
    }
    window.checkStoredData();
    return QApplication::exec();
}

} // namespace vp
