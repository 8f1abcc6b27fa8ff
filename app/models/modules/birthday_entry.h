#pragma once

#include "utils/json_fields.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vp {

// One person of a birthday board. The photo travels to the player under `photo`; `photoPath` is
// its copy in the media folder, and the two are set together or not at all.
struct BirthdayEntry
{
    QString name{};
    QString last{};
    QString team{};
    int day = 1;
    int month = 1;
    std::optional<int> year{};
    std::optional<QString> photo{};
    std::optional<QString> photoPath{};

    // Whether a file exists at a local path (the media folder's check, replaced in tests).
    using FileExists = std::function<bool(const QString &path)>;
    // Player file name to local path, as "_legalFiles" holds them.
    using FileMap = QHash<QString, QString>;

    // The first name, then the last name after a blank when there is one.
    QString fullName() const;
    // "name", "last" and "team" when not empty, "day", "month", "year" when known, "photo" when
    // set. The local path stays on this computer.
    Json toJson() const;
    // What the import compares to recognise a person already listed: folded first and last
    // names, day and month. Team and year may change between two lists of the same person.
    QString identityKey() const;

    // A stored person, or none when it has no name or an impossible date. A photo is kept only
    // when the item's file map lists it and its file is still there.
    static std::optional<BirthdayEntry> fromJson(const Json &value, const FileMap &files,
                                                 const FileExists &exists);

    // Days of `month` (1..12), February always counting 29; 0 for any other month.
    static int daysInMonth(int month);
    static bool isValidDate(int day, int month);

    bool operator==(const BirthdayEntry &) const = default;
};

// By month, then day, then folded full name (code-unit order); equal people keep their order.
void sortBirthdays(QList<BirthdayEntry> &people);

} // namespace vp
