#include "app_entry.h"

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

    VitrelPannexApp window(std::move(keys.keys));
    window.show();

    if (!keys.error.isEmpty()) {
        showAlert(&window, QStringLiteral("Réglages"), keys.error);
    }
    return QApplication::exec();
}

} // namespace vp
