#pragma once

#include "config/api_keys.h"
#include "services/http/lookup_clients.h"
#include "services/queue/network_printer.h"
#include "ui/item_dialogs/rooms/ms365_organisation_picker.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>

namespace vp {

struct AppServices;
class Clipboard;
class Clock;
class FilePicker;
class LocalStore;
class MediaStore;

// What every item dialog may use, handed to `show` in one piece so that no dialog reaches for a
// service of its own. Tests replace any part, the picture copy included (to make one slow).
struct ItemDialogContext
{
    // Copies a picked file into the media folder as `baseName` plus its extension; completes with
    // the new path or throws.
    using PersistPicture =
        std::function<QCoro::Task<QString>(QString sourcePath, QString baseName)>;

    ApiKeys keys{};
    LocalStore *store = nullptr;
    const MediaStore *media = nullptr;
    // Every "now" of a dialog comes from here; always set.
    const Clock *clock = nullptr;
    FilePicker *files = nullptr;
    Clipboard *clipboard = nullptr;
    PersistPicture persistPicture{};
    // Copies a person's portrait the same way, but for one larger than a portrait needs, scaled
    // down and written as `baseName` + ".jpg" (PortraitPicture).
    PersistPicture persistPortrait{};
    // Where a dialog gets its lookup clients, each its own
    // (`context.lookups.weather(context.keys)`); tests point them at their own hosts.
    LookupClients lookups{};
    // What the Microsoft 365 organisation picker of the room dialogs uses; tests point it at
    // their own maker's service.
    Ms365OrganisationPicker::Options ms365{};
    // Where a test ticket for a network printer goes; tests give their own sockets and limits.
    NetworkPrinter::Options printers{};

    // Everything from the program's services; the picture copies go through its media folder.
    static ItemDialogContext from(AppServices &services);
};

} // namespace vp
