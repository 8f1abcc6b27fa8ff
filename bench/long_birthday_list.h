#pragma once

// The largest real birthday list: people whose names, last names and teams are as long as the
// people list allows, their birthdays spread over the year.
#include "models/modules/birthday_entry.h"
#include "models/modules/birthday_import.h"

namespace vp::bench {

// The players' form of `count` such people.
inline Json longBirthdayPeople(int count)
{
    Json people = Json::array();
    const QString longName(kMaxBirthdayCellChars, u'é');
    for (int p = 0; p < count; ++p) {
        BirthdayEntry person;
        person.name = longName;
        person.last = longName;
        person.team = longName;
        person.day = 1 + p % 28;
        person.month = 1 + p % 12;
        people.push_back(person.toJson());
    }
    return people;
}

} // namespace vp::bench
