/*
 * Holds a search's state (the running flag, the error, the count and the hits version) and emits
 * changed() once after each transition. Derived runners perform the search itself and report back
 * through answered() or failed().
 */
#include "ui/kit/search_runner.h"

namespace vp {

SearchRunner::SearchRunner(QString noHitText, QObject *parent)
    : QObject(parent), m_noHitText(std::move(noHitText))
{}

SearchRunner::~SearchRunner()
{
    // Turns the shared alive flag false, so a search ending later leaves this object alone.
    retire();
}

bool SearchRunner::request(const QString &query)
{
    if (m_searching) return false;
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) return false;
    m_searching = true;
    m_error.reset();
    ++m_count;
    emit changed();
    // Runs on by itself; a search that ends after the runner went finds `alive` false.
    search(trimmed, m_alive);
    return true;
}

void SearchRunner::clearError()
{
    if (!m_error) return;
    m_error.reset();
    emit changed();
}

void SearchRunner::clearHits()
{
    if (hitCount() == 0) return;
    dropHits();
    ++m_hitsVersion;
    emit changed();
}

void SearchRunner::answered()
{
    // The no-hit text becomes the error only when the answer came back empty.
    if (hitCount() == 0) m_error = m_noHitText;
    ++m_hitsVersion;
    m_searching = false;
    emit changed();
}

void SearchRunner::failed(const QString &message)
{
    m_error = message;
    m_searching = false;
    emit changed();
}

} // namespace vp
