#include "ui/item_dialogs/item_dialog_context.h"

#include "app_services.h"

namespace vp {

ItemDialogContext ItemDialogContext::from(AppServices &services)
{
    ItemDialogContext context;
    context.keys = services.apiKeys;
    context.store = &services.store;
    context.media = &services.media;
    context.clock = services.clock.get();
    context.files = services.files.get();
    context.clipboard = services.clipboard.get();
    context.lookups = services.lookups;
    context.ms365 = Ms365OrganisationPicker::optionsFrom(services);
    context.printers = services.printers;
    const MediaStore *media = &services.media;
    context.persistPicture = [media](QString sourcePath, QString baseName) {
        return media->persist(std::move(sourcePath), std::move(baseName));
    };
    return context;
}

} // namespace vp
