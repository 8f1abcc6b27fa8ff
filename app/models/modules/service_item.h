#pragma once

#include "models/playlist_item.h"

#include <optional>

namespace vp {

struct ApiKeys;

// The key of `extra` that holds the documents and pictures travelling with a module: an object
// from the file's name on the player to its path on this computer.
inline constexpr const char *kLegalFilesKey = "_legalFiles";

// Service modules: room availability, door sign, queue display, ticket kiosk, Canva design and
// social feed.
struct ServiceItem
{
    static bool isServiceModule(const PlaylistItem &item);
    // A copy of the settings object under the module's key; empty when none.
    static Json serviceConfig(const PlaylistItem &item);
};

// The key of `extra` under which a service module of `rawType` keeps its settings (its kind's
// settings key); the queue's for any other raw type.
QString serviceConfigKey(const QString &rawType);

// A new service module, or `existing` updated. `files` (name on the player → local path)
// replaces the files of the previous version; without files the module carries none.
PlaylistItem serviceModuleItem(const ApiKeys &keys, const Json &settings, int durationSec,
                               const std::optional<PlaylistItem> &existing, const QString &rawType,
                               const std::optional<Json> &files = {});

// Keeps "calendarId", "provider", "email" and "key" of one calendar's settings consistent: a
// Google calendar gets the service account of the settings, a Microsoft 365 calendar keeps its
// own credentials when they are complete, and settings without a calendar lose all four keys.
void applyCalendarCredentials(const ApiKeys &keys, Json &settings);

} // namespace vp
