#include "app_entry.h"

#include "app_services.h"
#include "config/api_keys.h"
#include "screens/vitrel_pannex_app.h"
#include "widgets/alert_dialog.h"

#include <QApplication>

namespace vp {

int runApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vitrel Pannex"));
    QApplication::setOrganizationName(QStringLiteral("Vitrel"));

    ApiKeysLoad keys = ApiKeys::loadOrCreate(ApiKeys::defaultPath());

    VitrelPannexApp window(AppServices::standard(std::move(keys.keys)));
    window.show();

    if (!keys.error.isEmpty()) {
        showAlert(&window, QStringLiteral("Réglages"), keys.error);
    }
    if (!window.services().startupError.isEmpty()) {
        showAlert(&window, QStringLiteral("Données"), window.services().startupError);
    }
    return QApplication::exec();
}

} // namespace vp
