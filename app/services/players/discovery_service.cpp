/*
 * Finds players on the local network with DNS service discovery over multicast DNS and yields each
 * one as a DiscoveredDevice. A search is a chain of lookups: the service's PTR records name
 * instances, each instance's SRV records give a host and port, its TXT records give facts, and the
 * host's A records give addresses. Socket signals push answers into per-lookup queues, and the
 * generator reads them through next, which gives up after an idle period, so each level ends once
 * its lookup goes quiet. The whole search ends early when the socket fails or the watched listener
 * is destroyed.
 */
#include "services/players/discovery_service.h"

#include "platform/mdns_socket.h"
#include "platform/wakeup.h"
#include "utils/mdns_packet.h"

#include <QDeadlineTimer>
#include <QPointer>

#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

#include <qcoro/qcorotask.h>

#include <deque>
#include <map>
#include <optional>

namespace vp {
namespace {

// Browsed under ".local", and stripped from instance names by instanceName.
const QString serviceType = QStringLiteral("_vitrelpan._tcp");

// One search: the socket and the answers heard for each open lookup, waiting to be read.
class DiscoveryController : public QObject
{
  public:
    explicit DiscoveryController(std::unique_ptr<MdnsSocket> socket) : m_socket(std::move(socket))
    {
        connect(m_socket.get(), &MdnsSocket::answered, this,
                [this](int lookupId, const MdnsRecord &record) {
                    // Answers for a lookup that is not open, never opened or already closed, are
                    // dropped, so a late answer cannot regrow a closed queue.
                    const auto found = m_pending.find(lookupId);
                    if (found == m_pending.end()) return;
                    found->second.push_back(record);
                    m_wakeup.wake();
                });
        // A failed socket ends every wait at once; the search is not restarted.
        connect(m_socket.get(), &MdnsSocket::failed, this, [this] {
            m_broken = true;
            m_wakeup.wake();
        });
    }

    // The controller lives in the generator's frame, so finishing or destroying the generator
    // stops the socket.
    ~DiscoveryController() override { m_socket->stop(); }

    static QCoro::AsyncGenerator<DiscoveredDevice>
    run(DiscoveryService::Options options, QPointer<QObject> listener, bool watchListener);

  private:
    void cancel()
    {
        // Waking lets a pending next see the flag and return nothing, which unwinds every loop in
        // run.
        m_cancelled = true;
        m_wakeup.wake();
    }
    bool ended() const { return m_broken || m_cancelled; }

    int open(const QByteArrayList &name, quint16 type)
    {
        const int id = m_socket->lookup(name, type);
        // Creating the empty queue here is what lets the answered handler accept records for this
        // id.
        m_pending[id];
        return id;
    }
    void close(int lookupId)
    {
        // Answers still queued and unread are discarded with the queue.
        m_socket->endLookup(lookupId);
        m_pending.erase(lookupId);
    }

    // The lookup's next answer, or nothing once `idle` passed without one or the search ended.
    QCoro::Task<std::optional<MdnsRecord>> next(int lookupId, std::chrono::milliseconds idle)
    {
        // The deadline is set once per call, so the whole wait is bounded by `idle`, however many
        // wakes come in between.
        QDeadlineTimer deadline(idle, Qt::PreciseTimer);
        while (!ended()) {
            auto &pending = m_pending[lookupId];
            if (!pending.empty()) {
                MdnsRecord record = std::move(pending.front());
                pending.pop_front();
                co_return record;
            }
            const auto left = std::chrono::milliseconds(deadline.remainingTime());
            // Another lookup's answer wakes us too; it does not restart our wait.
            if (left.count() <= 0 || !co_await m_wakeup.wait(left)) break;
        }
        co_return std::nullopt;
    }

    std::unique_ptr<MdnsSocket> m_socket;
    Wakeup m_wakeup;
    std::map<int, std::deque<MdnsRecord>> m_pending;
    bool m_broken = false;
    bool m_cancelled = false;
};

int readInt(const QMap<QString, QString> &facts, const QString &key, int fallback)
{
    bool ok = false;
    // A missing or non-decimal value falls back: "1920" gives 1920, while "1920px" or an absent
    // key gives `fallback`.
    const int value = facts.value(key).toInt(&ok, 10);
    return ok ? value : fallback;
}

QCoro::AsyncGenerator<DiscoveredDevice> DiscoveryController::run(DiscoveryService::Options options,
                                                                 QPointer<QObject> listener,
                                                                 bool watchListener)
{
    // A listener already gone means nothing is yielded.
    if (watchListener && !listener) co_return;
    std::unique_ptr<MdnsSocket> socket = options.makeSocket();
    // A missing factory result or a socket that will not start gives an empty sequence, not an
    // error.
    if (!socket || !socket->start()) co_return;
    DiscoveryController search(std::move(socket));
    if (watchListener) {
        // `search` is the connection's context, so the connection goes with the controller and
        // cannot reach it afterwards.
        QObject::connect(listener, &QObject::destroyed, &search, [&search] { search.cancel(); });
    }

    QSet<QString> given;
    const int browse = search.open(dnsName(serviceType + QStringLiteral(".local")), dnsType::Ptr);
    while (auto pointer = co_await search.next(browse, options.browseIdle)) {
        const QByteArrayList instance = pointer->target;
        // An empty target is the root name, which names no instance.
        if (instance.isEmpty()) continue;
        const QString name = DiscoveryService::instanceName(dnsNameText(instance));

        const int services = search.open(instance, dnsType::Srv);
        while (auto service = co_await search.next(services, options.resolveIdle)) {
            QMap<QString, QString> facts;
            std::optional<QString> announcedId;
            // Facts from every TXT answer are merged; a later answer overwrites an earlier one's
            // key.
            const int texts = search.open(instance, dnsType::Txt);
            while (auto text = co_await search.next(texts, options.resolveIdle)) {
                const auto parsed = DiscoveryService::parseTxt(text->txt);
                for (auto it = parsed.cbegin(); it != parsed.cend(); ++it)
                    facts.insert(it.key(), it.value());
                if (parsed.contains(QStringLiteral("id")))
                    announcedId = parsed.value(QStringLiteral("id"));
            }
            search.close(texts);
            // Port 0 or the root name as target say the service is not offered there; a port
            // like that must never be proposed to the user.
            if (search.ended() || service->port == 0 || service->target.isEmpty()) continue;

            const int addresses = search.open(service->target, dnsType::A);
            while (auto address = co_await search.next(addresses, options.resolveIdle)) {
                const QString host = ipv4Text(address->ipv4);
                const QString id = announcedId.value_or(dnsNameText(service->target));
                const QString key = id + QLatin1Char('@') + host + QLatin1Char(':') +
                                    QString::number(service->port);
                // Repeated answers from the same player, or a second SRV with the same port, are
                // given only once per search.
                if (given.contains(key)) continue;
                given.insert(key);
                // Built apart from the co_yield: temporaries inside a co_yield expression are
                // not reliably handled by every compiler.
                DiscoveredDevice device;
                // An empty id stays empty: an identifier made here would change with every search,
                // so the same player would look new each time. The one who adds it makes one.
                device.id = id;
                device.name = name;
                device.host = host;
                device.port = service->port;
                device.width = readInt(facts, QStringLiteral("w"), 0);
                device.height = readInt(facts, QStringLiteral("h"), 0);
                // A missing or unreadable face count means one face.
                device.faceCount = readInt(facts, QStringLiteral("f"), 1);
                if (const auto type = facts.constFind(QStringLiteral("t"));
                    type != facts.constEnd())
                    device.screenType = *type;
                co_yield device;
            }
            search.close(addresses);
        }
        search.close(services);
    }
}

} // namespace

DiscoveryService::DiscoveryService(Options options) : m_options(std::move(options))
{
    // Checked here so that run can call the factory without testing it.
    if (!m_options.makeSocket) throw std::invalid_argument("DiscoveryService: no socket factory");
}

QCoro::AsyncGenerator<DiscoveredDevice> DiscoveryService::discover(QObject *listener) const
{
    // Only a non-null listener is watched; the QPointer lets run tell whether it was destroyed
    // before the search began.
    return DiscoveryController::run(m_options, QPointer<QObject>(listener), listener != nullptr);
}

QString DiscoveryService::instanceName(const QString &instance)
{
    const QString suffix = QLatin1Char('.') + serviceType + QStringLiteral(".local");
    // The suffix is matched case-insensitively: "Hall._vitrelpan._tcp.local" gives "Hall".
    if (instance.endsWith(suffix, Qt::CaseInsensitive)) return instance.chopped(suffix.size());
    QString name = instance;
    // Otherwise every ".local" is removed, case-sensitively: "Hall.local" gives "Hall".
    return name.remove(QStringLiteral(".local"));
}

QMap<QString, QString> DiscoveryService::parseTxt(const QByteArrayList &strings)
{
    // A string may still hold several facts on lines of their own; a tab is part of a value.
    static const QRegularExpression separators(QStringLiteral("[\\r\\n\\x00-\\x08\\x0B-\\x1F]+"));
    QMap<QString, QString> facts;
    for (const QByteArray &string : strings) {
        // For example "w=1920\nh=1080" in one string yields w and h as two facts.
        for (const QString &rawPiece : QString::fromUtf8(string).split(separators)) {
            const QString piece = rawPiece.trimmed();
            const qsizetype equals = piece.indexOf(QLatin1Char('='));
            // A piece without '=' (-1) or with an empty key (0) is skipped; a value may be empty
            // or contain further '='.
            if (equals < 1) continue;
            facts.insert(piece.left(equals), piece.mid(equals + 1));
        }
    }
    return facts;
}

} // namespace vp
