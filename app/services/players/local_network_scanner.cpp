/*
 * Finds players by probing every host of the computer's private /24 networks over HTTP. `plan`
 * keeps the private IPv4 addresses of interfaces that do not look virtual, and `targets` turns
 * their prefixes into host addresses. `runScan` hands these to a `ScanRun` one batch at a time; it
 * creates an `InfoProbe` per host, counts down as each reports and wakes the scan when the batch
 * is done. After each batch, the scan yields every device parsed by `readInfo`, once per id and
 * address, and a cancel from the listener's destruction ends it between or during batches.
 */
#include "services/players/local_network_scanner.h"

#include "platform/wakeup.h"
#include "services/http/http_transport.h"
#include "utils/json_fields.h"
#include "utils/player_address.h"

#include <QPointer>
#include <QSet>
#include <QStringDecoder>

#include <stdexcept>
#include <vector>

namespace vp {
namespace {

// A player's information is a few kilobytes.
constexpr qint64 maxInfoBytes = 256 * 1024;
// Passed to `json::parse` so that a deeply nested body is refused rather than parsed.
constexpr int maxJsonDepth = 32;

// One GET of /info on a connection of its own, with the time limit on each step. It reports
// once; a probe deleted before cancels its request and reports nothing.
class InfoProbe : public QObject
{
  public:
    InfoProbe(HttpTransport &transport, QString host, quint16 port,
              LocalNetworkScanner::Endpoint connectTo, std::chrono::milliseconds timeout,
              std::function<void()> done, QObject *parent = nullptr)
        : QObject(parent), m_transport(transport), m_host(std::move(host)), m_port(port),
          m_to(std::move(connectTo)), m_timeout(timeout), m_done(std::move(done))
    {}

    // The token is shared with the request, so deleting a probe aborts its transfer; `run` then
    // finds `self` null and reports nothing.
    ~InfoProbe() override { m_cancel.cancel(); }

    void start()
    {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(m_to.host);
        url.setPort(m_to.port);
        url.setPath(QStringLiteral("/info"));
        HttpRequest request{
            .url = url,
            // The address probed, wherever the connection really goes.
            .headers = {{"Host", m_host.toUtf8() + ':' + QByteArray::number(m_port)},
                        {"accept", "application/json"},
                        {"Connection", "close"}},
            .limits = {.connect = m_timeout, .send = m_timeout, .receive = m_timeout},
            .maxAnswerBytes = maxInfoBytes,
            .plainHttpAnywhere = true,
            .cancel = m_cancel};
        // The guarded pointer lets the coroutine, which may outlive the probe, tell whether the
        // probe still exists after the send completes.
        run(m_transport, std::move(request), QPointer<InfoProbe>(this));
    }

    bool finished() const { return m_finished; }
    const std::optional<DiscoveredDevice> &result() const { return m_result; }

  private:
    static QCoro::Task<> run(HttpTransport &transport, HttpRequest request,
                             QPointer<InfoProbe> self)
    {
        QCoro::Task<HttpResponse> sending = transport.send(std::move(request));
        const HttpResponse response = co_await sending;
        // The probe was deleted while waiting, so there is nobody to report to.
        if (!self) co_return;
        // Any other status, redirects included, is not a player's information.
        if (!response.answered() || response.status != 200) {
            self->finish(std::nullopt);
        } else {
            self->finish(LocalNetworkScanner::readInfo(response.body, self->m_host, self->m_port));
        }
    }

    void finish(std::optional<DiscoveredDevice> result)
    {
        // Reporting at most once keeps `ScanRun`'s pending count exact: each probe decrements it a
        // single time.
        if (m_finished) return;
        m_finished = true;
        m_result = std::move(result);
        if (m_done) m_done();
    }

    HttpTransport &m_transport;
    QString m_host;
    quint16 m_port;
    LocalNetworkScanner::Endpoint m_to;
    std::chrono::milliseconds m_timeout;
    std::function<void()> m_done;
    CancelToken m_cancel;
    bool m_finished = false;
    std::optional<DiscoveredDevice> m_result;
};

// The probes of the current batch; a listener that goes away cancels them.
class ScanRun : public QObject
{
  public:
    void startBatch(const QStringList &hosts, const LocalNetworkScanner::Options &options)
    {
        clearProbes();
        // Set, and every probe created, before any probe starts, so the count covers the whole
        // batch whenever the first report comes.
        m_pending = static_cast<int>(hosts.size());
        for (const QString &host : hosts) {
            const auto to = options.route(host, LocalNetworkScanner::playerPort);
            m_probes.push_back(new InfoProbe(
                m_transport, host, LocalNetworkScanner::playerPort, to, options.probeTimeout,
                [this] {
                    // The last probe of the batch to report wakes the scan waiting in `runScan`.
                    if (--m_pending == 0) wakeup.wake();
                },
                this));
        }
        for (InfoProbe *probe : m_probes)
            probe->start();
    }

    void cancel()
    {
        // The flag is set before the wake so the waiting loop sees it. The deleted probes never
        // call back, so `m_pending` cannot go negative from them.
        m_cancelled = true;
        clearProbes();
        wakeup.wake();
    }

    bool cancelled() const { return m_cancelled; }
    // `<= 0` also covers the zero that `clearProbes` writes on cancel.
    bool batchDone() const { return m_pending <= 0; }
    const std::vector<InfoProbe *> &probes() const { return m_probes; }

    Wakeup wakeup;

  private:
    // The probes are also children of this object, but are deleted here at once so a new batch or
    // a cancel never leaves old connections running.
    void clearProbes()
    {
        // Deleting a probe aborts its connection.
        qDeleteAll(m_probes);
        m_probes.clear();
        m_pending = 0;
    }

    HttpTransport m_transport;
    std::vector<InfoProbe *> m_probes;
    int m_pending = 0;
    bool m_cancelled = false;
};

QCoro::AsyncGenerator<DiscoveredDevice> runScan(LocalNetworkScanner::Options options,
                                                QPointer<QObject> listener, bool watchListener)
{
    // A listener was passed but is already destroyed: the stream is empty.
    if (watchListener && !listener) co_return;
    const auto interfaces = options.interfaces ? options.interfaces->list() : std::nullopt;
    // Without an interface list there is nothing to scan, and the stream simply ends.
    if (!interfaces) co_return;
    const QStringList hosts = LocalNetworkScanner::targets(LocalNetworkScanner::plan(*interfaces));

    ScanRun run;
    // `run` is the connection's context, so the connection drops when the generator's frame is
    // destroyed.
    if (watchListener)
        QObject::connect(listener, &QObject::destroyed, &run, [&run] { run.cancel(); });
    QSet<QString> given;
    // For example, two prefixes give up to 508 hosts: eight batches, the last with 508 - 448 = 60
    // probes.
    for (qsizetype start = 0; start < hosts.size(); start += LocalNetworkScanner::batchSize) {
        run.startBatch(hosts.mid(start, LocalNetworkScanner::batchSize), options);
        // Both conditions are checked again after every wake, since a wake comes from either the
        // batch finishing or a cancel.
        while (!run.cancelled() && !run.batchDone())
            co_await run.wakeup.wait(std::chrono::milliseconds(-1));
        if (run.cancelled()) co_return;
        for (const InfoProbe *probe : run.probes()) {
            if (!probe->result()) continue;
            DiscoveredDevice device = *probe->result();
            const QString key = device.id + QLatin1Char('@') + device.host + QLatin1Char(':') +
                                QString::number(device.port);
            if (given.contains(key)) continue;
            given.insert(key);
            co_yield device;
        }
    }
}

} // namespace

LocalNetworkScanner::LocalNetworkScanner(Options options) : m_options(std::move(options))
{
    if (!m_options.interfaces || !m_options.route) {
        throw std::invalid_argument("LocalNetworkScanner: interfaces and route are required");
    }
}

QCoro::AsyncGenerator<DiscoveredDevice> LocalNetworkScanner::scan(QObject *listener) const
{
    // The flag tells "no listener" apart from "listener already gone", which the null pointer
    // alone cannot.
    return runScan(m_options, QPointer<QObject>(listener), listener != nullptr);
}

bool LocalNetworkScanner::looksVirtual(const QString &interfaceName)
{
    // Matched case-insensitively as substrings, so "virtual" alone catches any name containing it.
    static const char *const words[] = {"virtualbox", "vmware", "hyper-v",   "vethernet", "docker",
                                        "loopback",   "tap-",   "tailscale", "zerotier",  "wsl",
                                        "vpn",        "radmin", "virtual"};
    const QString lower = interfaceName.toLower();
    for (const char *word : words) {
        if (lower.contains(QLatin1String(word))) return true;
    }
    return false;
}

bool LocalNetworkScanner::isPrivateIPv4(const QString &address)
{
    const std::optional<QString> decimal = decimalIpv4(address);
    if (!decimal) return false;
    const auto parts = QStringView(*decimal).split(QLatin1Char('.'));
    const int first = parts[0].toInt();
    const int second = parts[1].toInt();
    return first == 10 || (first == 172 && second >= 16 && second <= 31) ||
           (first == 192 && second == 168);
}

LocalNetworkScanner::Plan LocalNetworkScanner::plan(const QList<NetworkInterfaceEntry> &interfaces)
{
    Plan plan;
    for (const NetworkInterfaceEntry &interface : interfaces) {
        // Either the friendly name or the system name looking virtual drops the whole interface.
        if (looksVirtual(interface.name) || looksVirtual(interface.systemName)) continue;
        for (const QString &address : interface.ipv4Addresses) {
            // Loopback and link-local addresses are never private, so they drop out here too.
            if (!isPrivateIPv4(address)) continue;
            // Written the usual way, so that "010" and "10" are the same network.
            QStringList parts;
            for (const auto part : QStringView(address).split(QLatin1Char('.')))
                parts.append(QString::number(part.toInt()));
            const QString canonical = parts.join(QLatin1Char('.'));
            if (!plan.ownAddresses.contains(canonical)) plan.ownAddresses.append(canonical);
            const QString prefix = parts.mid(0, 3).join(QLatin1Char('.'));
            if (!plan.prefixes.contains(prefix)) plan.prefixes.append(prefix);
        }
    }
    return plan;
}

QStringList LocalNetworkScanner::targets(const Plan &plan)
{
    QStringList hosts;
    // Only the first four prefixes in the order met, so at most 4 × 254 = 1016 hosts are probed.
    for (const QString &prefix : plan.prefixes.mid(0, maxPrefixes)) {
        for (int host = 1; host <= 254; ++host) {
            const QString address = prefix + QLatin1Char('.') + QString::number(host);
            // Both sides are canonical, as `plan` stores own addresses that way, so the computer
            // never probes itself.
            if (!plan.ownAddresses.contains(address)) hosts.append(address);
        }
    }
    return hosts;
}

QCoro::Task<std::optional<DiscoveredDevice>>
LocalNetworkScanner::probe(QString host, quint16 port, Endpoint connectTo,
                           std::chrono::milliseconds timeout)
{
    // The transport, wakeup and probe live on this coroutine's frame and stay alive until the
    // probe has reported.
    Wakeup wakeup;
    bool done = false;
    HttpTransport transport;
    InfoProbe probe(transport, host, port, connectTo, timeout, [&] {
        done = true;
        wakeup.wake();
    });
    probe.start();
    while (!done)
        co_await wakeup.wait(std::chrono::milliseconds(-1));
    co_return probe.result();
}

std::optional<DiscoveredDevice> LocalNetworkScanner::readInfo(QByteArrayView body,
                                                              const QString &host, int port)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    // A body that is not valid UTF-8 is refused before any JSON parsing.
    if (utf8.hasError()) return std::nullopt;
    const auto json = json::parse(body, maxJsonDepth);
    if (!json || !json->is_object()) return std::nullopt;

    const Json *id = json::find(*json, "id");
    // A missing, non-string or empty id means the reply does not describe a player.
    if (!id || !id->is_string() || id->get_ref<const std::string &>().empty()) return std::nullopt;
    const Json *name = json::find(*json, "name");
    // A missing name is accepted, but a name of the wrong type refuses the whole reply.
    if (name && !name->is_string()) return std::nullopt;
    auto number = [&json](std::string_view key, int fallback) {
        const Json *value = json::find(*json, key);
        // A missing or non-numeric field takes the fallback.
        return value && value->is_number() ? json::numberToInteger<int>(*value) : fallback;
    };
    const Json *screenType = json::find(*json, "screenType");

    DiscoveredDevice device;
    device.id = json::toQString(id->get<std::string>());
    const QString announcedName = name ? json::toQString(name->get<std::string>()) : QString();
    // A missing or empty announced name falls back to the host address.
    device.name = announcedName.isEmpty() ? host : announcedName;
    device.host = host;
    device.port = port;
    device.width = number("width", 0);
    device.height = number("height", 0);
    // A player that does not say otherwise is taken to have one face.
    device.faceCount = number("faceCount", 1);
    // Unlike the name, a screen type of the wrong type is ignored rather than refusing the reply.
    if (screenType && screenType->is_string())
        device.screenType = json::toQString(screenType->get<std::string>());
    return device;
}

} // namespace vp
