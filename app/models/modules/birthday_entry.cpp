/*
 * Reads, writes, checks and orders the people of a birthday board. fromJson validates each stored
 * person and keeps a photo only when the board's file map and the existence check both confirm it.
 * toJson writes only the fields the player needs. identityKey and sortBirthdays both compare names
 * through foldForSearch, so the import's matching and the board's order use the same folded form.
 */
#include "models/modules/birthday_entry.h"

#include "utils/fold_for_search.h"

#include <algorithm>
#include <array>

namespace vp {

namespace {

QString trimmedText(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    if (!value || !value->is_string()) return {};
    return json::toQString(value->get<std::string>()).trimmed();
}

// Only JSON numbers count, so a day stored as the text "12" reads as absent and the person is
// rejected.
std::optional<int> wholeNumber(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return json::numberToInteger<int>(*value);
}

} // namespace

QString BirthdayEntry::fullName() const
{
    return last.isEmpty() ? name : name + QLatin1Char(' ') + last;
}

Json BirthdayEntry::toJson() const
{
    Json out = Json::object();
    out["name"] = json::toStd(name);
    if (!last.isEmpty()) out["last"] = json::toStd(last);
    if (!team.isEmpty()) out["team"] = json::toStd(team);
    out["day"] = day;
    out["month"] = month;
    if (year) out["year"] = *year;
    if (photo) out["photo"] = json::toStd(*photo);
    return out;
}

QString BirthdayEntry::identityKey() const
{
    return foldForSearch(name) + QLatin1Char('|') + foldForSearch(last) + QLatin1Char('|') +
           QString::number(day) + QLatin1Char('|') + QString::number(month);
}

std::optional<BirthdayEntry> BirthdayEntry::fromJson(const Json &value, const FileMap &files,
                                                     const FileExists &exists)
{
    if (!value.is_object()) return std::nullopt;
    BirthdayEntry person;
    person.day = wholeNumber(value, "day").value_or(0);
    person.month = wholeNumber(value, "month").value_or(0);
    person.name = trimmedText(value, "name");
    // A missing day or month reads as 0, which isValidDate rejects. A person therefore needs a
    // name, a day and a month.
    if (person.name.isEmpty() || !isValidDate(person.day, person.month)) return std::nullopt;

    const std::optional<int> year = wholeNumber(value, "year");
    // A year of 1900 or earlier is dropped while the person is kept; 1901 is kept.
    if (year && *year > 1900) person.year = year;

    const QString photo = trimmedText(value, "photo");
    const auto file = files.constFind(photo);
    // An empty exists callback drops every photo, because the check must be present and must
    // return true.
    if (!photo.isEmpty() && file != files.constEnd() && exists && exists(*file)) {
        person.photo = photo;
        person.photoPath = *file;
    }
    person.team = trimmedText(value, "team");
    person.last = trimmedText(value, "last");
    return person;
}

int BirthdayEntry::daysInMonth(int month)
{
    // February counts 29 days, so a birthday on 29/02 is accepted whatever the year.
    static constexpr std::array<int, 12> days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return days[std::size_t(month - 1)];
}

bool BirthdayEntry::isValidDate(int day, int month)
{
    return day >= 1 && day <= daysInMonth(month);
}

void sortBirthdays(QList<BirthdayEntry> &people)
{
    // Folding once per person keeps a long list cheap to sort.
    QList<std::pair<QString, BirthdayEntry>> keyed;
    keyed.reserve(people.size());
    for (BirthdayEntry &person : people) {
        // Each entry is moved into the keyed list, which leaves the original elements emptied
        // until they are moved back below.
        keyed.append({foldForSearch(person.fullName()), std::move(person)});
    }
    // stable_sort keeps people with the same month, day and folded name in their input order, so
    // two identical entries never swap.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.second.month != b.second.month) return a.second.month < b.second.month;
        if (a.second.day != b.second.day) return a.second.day < b.second.day;
        return a.first < b.first;
    });
    // Clearing drops the moved-from elements before the sorted people are appended back.
    people.clear();
    for (auto &entry : keyed)
        people.append(std::move(entry.second));
}

} // namespace vp
