#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace vp::test {

// Sets the process's local time zone (an IANA name such as "America/New_York") and puts the
// previous one back when it goes. Qt reads the zone from the C library at each conversion, so the
// change shows at once in every local QDateTime made afterwards.
class ScopedTimeZone
{
  public:
    explicit ScopedTimeZone(const char *zone) : m_previous(qgetenv("TZ"))
    {
        setZone(QByteArray(zone));
    }
    ~ScopedTimeZone() { setZone(m_previous); }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

    // Used by the test main too, before any test runs.
    static void setZone(const QByteArray &zone)
    {
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
#ifdef Q_OS_WIN
        _tzset();
#else
        tzset();
#endif
    }

  private:
    QByteArray m_previous;
};

// The zones the date tables run under: the one the test main pins, whose daylight-saving rules
// change at 02:00 and 03:00, one that changes at 02:00 on other dates and lies behind UTC, and one
// whose clocks move by half an hour.
inline constexpr const char *pinnedTimeZone = "Europe/Paris";
inline constexpr const char *dateTableZones[] = {"Europe/Paris", "America/New_York",
                                                 "Australia/Lord_Howe"};

} // namespace vp::test
