#pragma once

// The settings map of a module item (the map under "round", "world", "day", "birthdays",
// "finance", "door" or "availability" in the item's `extra`), read and written the same way by
// every module dialog and by the door sign and availability dialogs:
//
//     const ModuleSettings cfg(RoundItem::roundConfig(*initial));   // read once, at opening
//     bool showDate = cfg.boolean("showDate", true);                // wrong type: the default
//     QColor bg = cfg.color("bg", QColor(0xFF0E2740));              // unreadable: the fallback
//     QString style = cfg.oneOf("style", {u"analog"_s, u"digital"_s}, u"analog"_s);
//
//     Json out = cfg.copy();                 // the save starts from the map read at opening,
//     ModuleSettings::setColor(out, "bg", bg);            // so keys this dialog does not know
//     ModuleSettings::setOrRemoveText(out, "label", label); // survive; emptied texts and
//     ModuleSettings::setOrRemove(out, "bg", std::nullopt); // "automatic" values are removed
//     return ModuleSettings::saveRound(keys, out, seconds, initial, rawType);
//
// Nothing here reports a value of the wrong type: a dialog opens on its defaults instead.

#include "models/item_kind.h"
#include "models/playlist_item.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace vp {

struct ApiKeys;

class ModuleSettings
{
  public:
    // What the files of a module (under "_legalFiles" of `extra`) become on save.
    enum class Files {
        // The dialog carries no file: the edited item's files stay as they are.
        keepEdited,
        // The dialog carries files: the edited item's are dropped and the dialog's own, when it
        // has any, take their place.
        replace,
    };

    static constexpr int kLowestDuration = 3;

    // `opened` is the map read when the dialog opened; anything but an object reads as empty.
    explicit ModuleSettings(Json opened = Json::object());

    // The stored value when it has the expected type, else `fallback`.
    bool boolean(std::string_view key, bool fallback) const;
    QString text(std::string_view key, const QString &fallback = {}) const;
    // The stored text when it is one of `values` (case matters), else `fallback`.
    QString oneOf(std::string_view key, const QStringList &values, const QString &fallback) const;
    // colorFromHex of the stored text; no text or an unreadable one gives `fallback`.
    QColor color(std::string_view key, const QColor &fallback) const;
    // Whether a text is stored under `key` (an empty one counts).
    bool hasText(std::string_view key) const;

    const Json &opened() const { return m_opened; }
    // Where a save starts: the map read at opening, unknown keys included.
    Json copy() const { return m_opened; }

    // Sets the trimmed text, or removes the key when nothing is left of it.
    static void setOrRemoveText(Json &settings, std::string_view key, const QString &text);
    // Sets the value, or removes the key for none (a value that means "automatic").
    static void setOrRemove(Json &settings, std::string_view key, const std::optional<Json> &value);
    // Sets the colour as colorToHex writes it.
    static void setColor(Json &settings, std::string_view key, const QColor &color);

    // The duration field's values for a module of `rawType`.
    static ModuleDuration durationFor(const QString &rawType);
    // The seconds to save for the typed `text`.
    static int durationSec(const QString &text, const QString &rawType);

    // The item of a round dialog. A new module is built by `roundItem` with the identifier "".
    // An edited one keeps its identifier, raw type, fields and `extra`, with the new duration and
    // "round" replaced by the built settings (with the service key `roundItem` adds).
    static PlaylistItem saveRound(const ApiKeys &keys, const Json &settings, int durationSec,
                                  const std::optional<PlaylistItem> &initial,
                                  const QString &rawType, Files files = Files::keepEdited,
                                  const Json &fileMap = Json::object());
    // The item of an info dialog, through `infoModuleItem` (which keeps the edited item itself);
    // `rawType` is already the round form's when the dialog edits a round module.
    static PlaylistItem saveInfo(const ApiKeys &keys, const Json &settings, int durationSec,
                                 const std::optional<PlaylistItem> &initial, const QString &rawType,
                                 Files files = Files::keepEdited,
                                 const Json &fileMap = Json::object());
    // The "_legalFiles" rule alone: with `replace`, any files of `item` are dropped and
    // `fileMap` (name on the player → local path) set when it holds at least one file.
    static void applyFiles(PlaylistItem &item, Files files, const Json &fileMap);

  private:
    const Json *find(std::string_view key) const;

    Json m_opened;
};

} // namespace vp
