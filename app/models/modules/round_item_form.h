#pragma once

#include "models/modules/module_settings.h"

#include <QColor>
#include <QString>

namespace vp {

// The form of the round clock and round weather modules ("round_clock", "round_weather"): what it
// shows when it opens from a settings map, and the keys its save writes. Both forms read every
// key, but the clock writes only the clock's keys and the weather only "city" and "bg", so a map
// keeps what the other form put there.
struct RoundItemForm
{
    bool isClock = true;
    // "analog" (hands) or "digital" (figures).
    QString style = QStringLiteral("analog");
    // One of the dial numerals codes ("all", "quarters", "roman", "none").
    QString numerals = QStringLiteral("all");
    QColor bg;
    QColor ink;
    QColor accent;
    bool showDate = true;
    bool showSeconds = true;
    // The weather's background follows the weather; the colour is then not saved.
    bool autoBg = true;
    QString label;
    QString city;

    static RoundItemForm read(const QString &rawType, const ModuleSettings &settings);
    // The settings to save: the map read at opening with this form's keys written over it.
    Json write(const ModuleSettings &settings) const;

    // Enregistrer is possible: always for the clock, with a city for the weather.
    bool canSave() const;
    bool isDigital() const { return style == QLatin1String("digital"); }

    // The city as saved: trimmed, with ",FR" after a name typed alone.
    static QString cityValue(const QString &typed);
    // The name shown on the preview: the city before its first comma.
    static QString cityName(const QString &typed);

    static QColor defaultBackground(bool isClock);
};

} // namespace vp
