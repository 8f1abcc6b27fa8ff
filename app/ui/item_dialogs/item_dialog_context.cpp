/*
 * Assembles the services every item dialog may use from the program's AppServices. It copies keys,
 * lookup and printer options, and takes pointers to the store, media folder, clock, file picker
 * and clipboard. The two picture copiers are lambdas holding only the media store's address, so
 * that store must outlive any copy they start.
 */
#include "ui/item_dialogs/item_dialog_context.h"

#include "app_services.h"
#include "services/storage/portrait_picture.h"

namespace vp {

namespace {

// A portrait larger than a player shows is scaled down and written as a JPEG; any other is copied
// as it is.
QCoro::Task<QString> persistPortraitInto(const MediaStore *media, QString sourcePath,
                                         QString baseName)
{
    QCoro::Task<std::optional<QString>> shrinking =
        PortraitPicture::storeShrunk(*media, sourcePath, baseName);
    // storeShrunk gives nothing when the portrait needs no shrinking, and the file is then copied
    // unchanged.
    const std::optional<QString> shrunk = co_await std::move(shrinking);
    if (shrunk) co_return *shrunk;
    QCoro::Task<QString> copying = media->persist(std::move(sourcePath), std::move(baseName));
    co_return co_await std::move(copying);
}

} // namespace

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
    // The picker's options are derived from the services by the picker itself.
    context.ms365 = Ms365OrganisationPicker::optionsFrom(services);
    context.printers = services.printers;
    const MediaStore *media = &services.media;
    context.persistPicture = [media](QString sourcePath, QString baseName) {
        return media->persist(std::move(sourcePath), std::move(baseName));
    };
    context.persistPortrait = [media](QString sourcePath, QString baseName) {
        return persistPortraitInto(media, std::move(sourcePath), std::move(baseName));
    };
    return context;
}

} // namespace vp
