#pragma once

#include "models/modules/birthday_entry.h"
#include "models/modules/module_settings.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace vp {

struct ApiKeys;

// One way the birthday board shows a name or a birth year: the stored value and its French label.
struct BirthdayBoardChoice
{
    QString value;
    QString label;
};

// The form of the birthday board module, flat or round (both kinds in the table of item kinds): the
// people, how their names and birth years show, the message, the weekend rule, the background,
// and the item the save builds.
struct BirthdayBoardForm
{
    static QString defaultMessage();
    static QColor defaultBg() { return QColor(0xEF, 0xE7, 0xFF); }
    // The ways to show a name ("first", "initial", "full") and a birth year ("none", "age",
    // "year"), in the order the dialog offers them.
    static const QList<BirthdayBoardChoice> &nameStyles();
    static const QList<BirthdayBoardChoice> &yearStyles();

    bool round = false;
    // In birthday order (sortBirthdays).
    QList<BirthdayEntry> people;
    // As typed: the save trims it and writes the default message in place of a blank one.
    QString message = defaultMessage();
    bool weekend = true;
    QString nameStyle = QStringLiteral("first");
    QString yearStyle = QStringLiteral("none");
    QColor bg = defaultBg();

    // The people stored in `initial`, sorted; a photo stays only when the item's file map lists
    // it and `exists` finds its file. A board that stores no year style but the older "showAge"
    // switch, on, shows ages.
    static BirthdayBoardForm read(const std::optional<PlaylistItem> &initial, bool round,
                                  const BirthdayEntry::FileExists &exists);

    QString rawType() const;
    bool canSave() const { return !people.isEmpty(); }

    Json write(const ModuleSettings &opened) const;
    // The item, whose files ("_legalFiles") become the people's photos, none when no one has one.
    PlaylistItem save(const ApiKeys &keys, const ModuleSettings &opened, int durationSec,
                      const std::optional<PlaylistItem> &initial) const;
};

} // namespace vp
