/*
 * Wires the Canva dialog to the app's services and opens it. optionsFrom copies the account store,
 * clock, browser and maker clients into the linking options, and binds the photo client factory to
 * the API keys so that each call yields a fresh UnsplashClient. show builds an ItemDialog with the
 * Canva titles and size limits, attaches a CanvaDialogState that runs the form, and awaits the
 * dialog's result.
 */
#include "ui/item_dialogs/social/canva_dialog.h"

#include "app_services.h"
#include "services/http/unsplash_client.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/social/canva_dialog_state.h"

namespace vp {

CanvaDialog::Options CanvaDialog::optionsFrom(AppServices &services)
{
    Options options;
    options.accounts.store = &services.connectionStore;
    options.accounts.clock = services.clock.get();
    options.accounts.browser = services.browser.get();
    options.accounts.clients = services.makerClients;
    options.keys = services.apiKeys;
    LookupClients::Make<UnsplashClient> photos = services.lookups.photos;
    ApiKeys keys = services.apiKeys;
    // The factory and keys are captured by value, so the function does not depend on services
    // outliving it.
    options.pictures = [photos, keys] { return photos(keys); };
    return options;
}

QCoro::Task<std::optional<PlaylistItem>> CanvaDialog::show(QWidget *parent, Options options,
                                                           std::optional<PlaylistItem> initial)
{
    ItemDialogConfig config;
    config.objectName = QStringLiteral("canvaDialog");
    config.addTitle = QStringLiteral("Design Canva");
    config.editTitle = QStringLiteral("Modifier le design Canva");
    auto *dialog = new ItemDialog(parent, std::move(config), initial.has_value());
    dialog->setMaximumPanelWidth(kMaxWidth);
    dialog->panel()->setMaximumHeight(kMaxHeight);
    // The state takes the dialog as its QObject parent, so it is deleted with the dialog and needs
    // no owner here.
    new CanvaDialogState(dialog, std::move(options), std::move(initial));
    QCoro::Task<std::optional<PlaylistItem>> result = dialog->result();
    co_return co_await std::move(result);
}

} // namespace vp
