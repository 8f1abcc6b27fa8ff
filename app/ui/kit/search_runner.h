#pragma once

// The search behind every online search of the dialogs, without its look:
//
//     std::shared_ptr<WeatherGeocodingApi> client = context.lookups.weather(context.keys);
//     auto *runner = new SearchRunnerOf<CityCandidate>(
//         [client](QString query) { return client->search(std::move(query)); },
//         QStringLiteral("Aucune ville trouvée pour cette recherche."), owner);
//     connect(runner, &SearchRunner::changed, owner, [..] { redraw(); });
//     runner->request(field->text());
//
// One search at a time: a request while one runs, or with a blank query, does nothing at all.
// An empty answer gives the no-hit text as the error; a failure gives its message and keeps the
// hits of the previous search. The answer of a search is applied only while the runner exists,
// so a dialog that closes mid-search is never touched again.
//
// The search function should own the client it calls (capture it by shared pointer): the runner
// then drops the client when it goes, which ends the request, and nothing else can drop the
// client under a running search and have its answer land in a dialog being taken down.

#include "utils/user_error.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vp {

class SearchRunner : public QObject
{
    Q_OBJECT

  public:
    explicit SearchRunner(QString noHitText, QObject *parent = nullptr);
    ~SearchRunner() override;

    bool isSearching() const { return m_searching; }
    // The text shown under the query: the no-hit text or the failure's message.
    const std::optional<QString> &error() const { return m_error; }
    virtual int hitCount() const = 0;

    // Starts a search for `query` trimmed. False, with nothing changed and nothing sent, while a
    // search runs or when the trimmed query is empty.
    bool request(const QString &query);

    void clearError();
    // Empties the hits (a hit was chosen); a search still running fills them again.
    void clearHits();

    // Searches started so far (each one that was not refused).
    int searchCount() const { return m_count; }
    // Changes each time the hits are replaced or emptied.
    int hitsVersion() const { return m_hitsVersion; }

  signals:
    // Any change of searching, error or hits: the view redraws once per signal.
    void changed();

  protected:
    // Runs the search function for `trimmed`, keeps its hits and calls answered() or failed().
    // `alive` turns false when the runner starts to go: nothing may touch it after that.
    virtual QCoro::Task<> search(QString trimmed, std::shared_ptr<const bool> alive) = 0;
    virtual void dropHits() = 0;

    // Called by search() once the answer is in, with the hits already stored.
    void answered();
    void failed(const QString &message);
    // Marks the runner as going; derived destructors call it before their members go, since
    // dropping the search function may end a request and resume the search at once.
    void retire() { *m_alive = false; }

  private:
    QString m_noHitText;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_searching = false;
    std::optional<QString> m_error;
    int m_count = 0;
    int m_hitsVersion = 0;
};

// The runner for one kind of hit.
template <typename Hit> class SearchRunnerOf : public SearchRunner
{
  public:
    using Search = std::function<QCoro::Task<QList<Hit>>(QString trimmedQuery)>;

    SearchRunnerOf(Search search, QString noHitText, QObject *parent = nullptr)
        : SearchRunner(std::move(noHitText), parent), m_search(std::move(search))
    {}
    ~SearchRunnerOf() override { retire(); }

    const QList<Hit> &hits() const { return m_hits; }
    int hitCount() const override { return int(m_hits.size()); }

    // The hit at `index`, taken out of the list with every other hit (a choice empties the list).
    std::optional<Hit> take(int index)
    {
        if (index < 0 || index >= m_hits.size()) return std::nullopt;
        Hit hit = m_hits.at(index);
        clearHits();
        return hit;
    }

  protected:
    QCoro::Task<> search(QString trimmed, std::shared_ptr<const bool> alive) override
    {
        QList<Hit> found;
        try {
            QCoro::Task<QList<Hit>> call = m_search(std::move(trimmed));
            found = co_await std::move(call);
        } catch (const UserError &error) {
            if (*alive) failed(error.message());
            co_return;
        } catch (const std::exception &) {
            if (*alive) failed(QStringLiteral("Recherche impossible."));
            co_return;
        }
        if (!*alive) co_return;
        m_hits = std::move(found);
        answered();
    }

    void dropHits() override { m_hits.clear(); }

  private:
    Search m_search;
    QList<Hit> m_hits;
};

} // namespace vp
