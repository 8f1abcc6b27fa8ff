#include "models/legal/legal_title_folds.h"

#include "models/legal/legal_picto.h"

#include <QDateTime>
#include <QTimeZone>

#include <limits>

namespace vp {

const QString &LegalTitleFolds::of(const QString &title)
{
    // A board holds no more titles than fit in memory twice; past that many, the folds of titles
    // long gone are dropped rather than kept.
    constexpr qsizetype kMostKept = 200'000;
    auto found = m_folded.constFind(title);
    if (found != m_folded.cend()) return *found;
    if (m_folded.size() >= kMostKept) m_folded.clear();
    return *m_folded.insert(title, LegalPicto::plain(title));
}

void LegalTitleFolds::forgetDocuments()
{
    m_instants.clear();
    m_titles.clear();
    m_matched.reset();
}

void LegalTitleFolds::prepare(const QList<LegalDocument> &documents)
{
    foldTitles(documents);
    takeInstants(documents);
}

void LegalTitleFolds::foldTitles(const QList<LegalDocument> &documents)
{
    if (m_titles.size() == documents.size()) return;
    m_titles.clear();
    m_titles.reserve(documents.size());
    for (const LegalDocument &document : documents)
        m_titles.append(of(document.title));
}

void LegalTitleFolds::takeInstants(const QList<LegalDocument> &documents)
{
    // Local times are slow to compare: each document's are turned into instants once.
    if (m_instants.size() == documents.size()) return;
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (zone != m_daysZone) {
        m_days.clear();
        m_daysZone = zone;
    }
    m_instants.clear();
    m_instants.reserve(documents.size());
    for (const LegalDocument &document : documents)
        m_instants.append(instantsOf(document));
}

const LegalTitleFolds::Day &LegalTitleFolds::day(QDate date)
{
    // A board spans a few thousand days at most; past this many, those long gone are dropped.
    constexpr qsizetype kMostDays = 100'000;
    auto found = m_days.constFind(date.toJulianDay());
    if (found != m_days.cend()) return *found;
    if (m_days.size() >= kMostDays) m_days.clear();
    Day day;
    const QDateTime start = date.startOfDay();
    const QDateTime next = date.addDays(1).startOfDay();
    if (start.isValid()) {
        day.start = start.toMSecsSinceEpoch();
        // Time zones change their offset at most once a day: the same offset at both ends of the
        // day holds all through it.
        if (next.isValid() && start.offsetFromUtc() == next.offsetFromUtc())
            day.offsetMs = qint64(start.offsetFromUtc()) * 1000;
    }
    return *m_days.insert(date.toJulianDay(), day);
}

LegalTitleFolds::Instants LegalTitleFolds::instantsOf(const LegalDocument &document)
{
    Instants instants;
    const QDateTime &published = document.publishedAt;
    if (!published.isValid()) return instants;
    instants.removed = std::numeric_limits<qint64>::max();
    if (document.lastDay) {
        const std::optional<qint64> removed = day(document.lastDay->addDays(1)).start;
        if (!removed) return instants;
        instants.removed = *removed;
    }
    const std::optional<qint64> offset =
        published.timeSpec() == Qt::LocalTime ? day(published.date()).offsetMs : std::nullopt;
    if (offset) {
        constexpr qint64 kDayMs = 24 * 3600 * 1000;
        const qint64 local =
            (published.date().toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * kDayMs +
            published.time().msecsSinceStartOfDay();
        instants.published = local - *offset;
    } else {
        instants.published = published.toMSecsSinceEpoch();
    }
    instants.exact = true;
    return instants;
}

} // namespace vp
