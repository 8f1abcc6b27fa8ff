/*
 * Loads, writes and saves the settings of the birthday board module, flat or round. read opens the
 * item's module config through ModuleSettings, rebuilds the people and checks their photos against
 * the item's "_legalFiles" map, then sorts them. write lays the form's fields over a copy of the
 * opened settings the caller passes, so keys the form does not edit are kept. save collects the
 * photo files and hands them, with the written settings, to ModuleSettings::saveInfo.
 */
#include "models/modules/birthday_board_form.h"

#include "models/item_kind.h"
#include "models/modules/info_item.h"
#include "utils/json_fields.h"

namespace vp {

namespace {

// The stored values of a choice list, used as the set of values oneOf accepts.
QStringList valuesOf(const QList<BirthdayBoardChoice> &choices)
{
    QStringList values;
    for (const BirthdayBoardChoice &choice : choices)
        values.append(choice.value);
    return values;
}

// Player file name to local path, as the item's "_legalFiles" holds them.
BirthdayEntry::FileMap storedFiles(const std::optional<PlaylistItem> &initial)
{
    BirthdayEntry::FileMap files;
    if (!initial) return files;
    const Json *legal = json::find(initial->extra, "_legalFiles");
    if (!legal || !legal->is_object()) return files;
    // An entry whose path is not a text is skipped, so that photo later reads as missing and is
    // dropped from its person.
    for (const auto &entry : legal->items()) {
        if (entry.value().is_string()) {
            files.insert(json::toQString(entry.key()),
                         json::toQString(entry.value().get<std::string>()));
        }
    }
    return files;
}

} // namespace

QString BirthdayBoardForm::defaultMessage()
{
    return QStringLiteral("Toute l'équipe vous souhaite une belle journée");
}

const QList<BirthdayBoardChoice> &BirthdayBoardForm::nameStyles()
{
    static const QList<BirthdayBoardChoice> list{
        {QStringLiteral("first"), QStringLiteral("Prénom")},
        {QStringLiteral("initial"), QStringLiteral("Prénom + initiale")},
        {QStringLiteral("full"), QStringLiteral("Prénom et nom")}};
    return list;
}

const QList<BirthdayBoardChoice> &BirthdayBoardForm::yearStyles()
{
    static const QList<BirthdayBoardChoice> list{
        {QStringLiteral("none"), QStringLiteral("Ne pas l’afficher")},
        {QStringLiteral("age"), QStringLiteral("L’âge (30 ans)")},
        {QStringLiteral("year"), QStringLiteral("L’année (1995)")}};
    return list;
}

BirthdayBoardForm BirthdayBoardForm::read(const std::optional<PlaylistItem> &initial, bool round,
                                          const BirthdayEntry::FileExists &exists)
{
    // A new item starts from an empty map, so every field read below takes its default.
    const ModuleSettings settings(initial ? InfoItem::moduleConfig(*initial) : Json::object());
    BirthdayBoardForm form;
    form.round = round;
    const Json *people = json::find(settings.opened(), "people");
    if (people && people->is_array()) {
        const BirthdayEntry::FileMap files = storedFiles(initial);
        for (const Json &value : *people) {
            if (std::optional<BirthdayEntry> person = BirthdayEntry::fromJson(value, files, exists))
                form.people.append(std::move(*person));
        }
    }
    // Sorting here keeps the birthday order the people field promises, whatever order the stored
    // list had.
    sortBirthdays(form.people);
    form.weekend = settings.boolean("weekend", true);
    form.nameStyle = settings.oneOf("nameStyle", valuesOf(nameStyles()), QStringLiteral("first"));
    // Older boards stored only a showAge switch. It becomes the fallback given to oneOf for
    // yearStyle, so a board with showAge true and no yearStyle shows "age".
    const QString oldAge =
        settings.boolean("showAge", false) ? QStringLiteral("age") : QStringLiteral("none");
    form.yearStyle = settings.oneOf("yearStyle", valuesOf(yearStyles()), oldAge);
    form.message = settings.text("message", defaultMessage());
    form.bg = settings.color("bg", defaultBg());
    return form;
}

QString BirthdayBoardForm::rawType() const
{
    // Flat and round boards share this form; the only difference in what is saved is the item type
    // written.
    return rawTypeOf(round ? KindId::roundBirthdays : KindId::birthdays);
}

Json BirthdayBoardForm::write(const ModuleSettings &opened) const
{
    // Starting from a copy keeps every setting this form does not edit.
    Json settings = opened.copy();
    Json list = Json::array();
    for (const BirthdayEntry &person : people)
        list.push_back(person.toJson());
    settings["people"] = std::move(list);
    const QString typed = message.trimmed();
    // A blank message, such as three spaces, is stored as the default text rather than as an empty
    // one.
    settings["message"] = json::toStd(typed.isEmpty() ? defaultMessage() : typed);
    settings["weekend"] = weekend;
    settings["nameStyle"] = json::toStd(nameStyle);
    settings["yearStyle"] = json::toStd(yearStyle);
    ModuleSettings::setColor(settings, "bg", bg);
    return settings;
}

PlaylistItem BirthdayBoardForm::save(const ApiKeys &keys, const ModuleSettings &opened,
                                     int durationSec,
                                     const std::optional<PlaylistItem> &initial) const
{
    Json files = Json::object();
    for (const BirthdayEntry &person : people) {
        // Only people with both the player name and the local path add a file. Because the map is
        // passed with Files::replace, the item's files become exactly these photos.
        if (person.photo && person.photoPath)
            files[json::toStd(*person.photo)] = json::toStd(*person.photoPath);
    }
    return ModuleSettings::saveInfo(keys, write(opened), durationSec, initial, rawType(),
                                    ModuleSettings::Files::replace, files);
}

} // namespace vp
