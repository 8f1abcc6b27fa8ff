#include "services/http/http_transport.h"

#include <curl/curl.h>
#include <sys/socket.h>
#if defined(__linux__)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace vp {

namespace {

using std::chrono::milliseconds;

// Bytes of an upload that libcurl reads ahead of the socket: memory stays flat whatever the
// body's size, and the pieces are large enough for a fast link.
constexpr long kUploadBuffer = 512 * 1024;

// Bytes of answers taken in by one turn of the event loop, all transfers together. libcurl goes
// on reading a socket that stays readable, and reads the others that are ready in the same call:
// left alone, answers of megabytes arriving together would all be read in one turn, and the
// window would stand still meanwhile. Past this, a transfer pauses until the next turn.
constexpr qint64 kBytesPerTurn = 1024 * 1024;

// How often the system's send queue is looked at once the whole request is written, until the
// peer has taken it.
constexpr milliseconds kDrainPoll{20};

// libcurl, and with it the TLS, Kerberos, LDAP and SSH libraries it needs, is loaded by the first
// request rather than when the program starts: its first window needs none of them.
struct CurlLibrary
{
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_pause) easyPause = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_setopt) multiSetopt = nullptr;
    decltype(&::curl_multi_socket_action) multiSocketAction = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
    bool loaded = false;
};

// Points `function` at the library's symbol `name`; false when the library lacks it.
template <typename Function> bool resolve(QLibrary &library, Function &function, const char *name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

const CurlLibrary &curl()
{
    static const CurlLibrary loaded = [] {
        CurlLibrary api;
        QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load()) return api;
        api.loaded = resolve(library, api.easyCleanup, "curl_easy_cleanup") &&
                     resolve(library, api.easyGetinfo, "curl_easy_getinfo") &&
                     resolve(library, api.easyInit, "curl_easy_init") &&
                     resolve(library, api.easyPause, "curl_easy_pause") &&
                     resolve(library, api.easySetopt, "curl_easy_setopt") &&
                     resolve(library, api.globalInit, "curl_global_init") &&
                     resolve(library, api.multiAddHandle, "curl_multi_add_handle") &&
                     resolve(library, api.multiCleanup, "curl_multi_cleanup") &&
                     resolve(library, api.multiInfoRead, "curl_multi_info_read") &&
                     resolve(library, api.multiInit, "curl_multi_init") &&
                     resolve(library, api.multiRemoveHandle, "curl_multi_remove_handle") &&
                     resolve(library, api.multiSetopt, "curl_multi_setopt") &&
                     resolve(library, api.multiSocketAction, "curl_multi_socket_action") &&
                     resolve(library, api.slistAppend, "curl_slist_append") &&
                     resolve(library, api.slistFreeAll, "curl_slist_free_all") &&
                     api.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return api;
    }();
    return loaded;
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size() &&
           qstrnicmp(text.data(), prefix.size(), prefix.data(), prefix.size()) == 0;
}

bool hasHeader(const QList<QPair<QByteArray, QByteArray>> &headers, QByteArrayView name)
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// The multi handle, and the socket notifiers and timer through which the Qt event loop drives it.
class HttpTransport::Engine : public QObject
{
  public:
    explicit Engine(const QByteArray &trustedAuthorities);
    ~Engine() override;

    CURLM *multi() const { return m_multi; }
    // Loads libcurl and makes the multi handle, on the first request; false when libcurl cannot
    // be loaded.
    bool ready();
    const QByteArray &authorities() const { return m_authorities; }
    // True while libcurl runs: nothing may be removed from the multi handle then.
    bool busy() const { return m_busy > 0; }

    // An exchange is known from its start to its end; it runs once added.
    void attach(Exchange *exchange) { m_known.insert(exchange); }
    void add(Exchange *exchange);
    void remove(Exchange *exchange);
    // Makes the coming close of `easy`'s connection a reset.
    void reset(CURL *easy);
    // The socket libcurl watches for `easy`, CURL_SOCKET_BAD when none.
    curl_socket_t socketOf(CURL *easy) const;
    // Whether `bytes` more of an answer may be taken in this turn; when not, `exchange` pauses
    // and goes on at the next turn.
    bool take(Exchange *exchange, qint64 bytes);

  private:
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
        // The transfer the socket is for.
        CURL *easy = nullptr;
    };

    static int onSocket(CURL *easy, curl_socket_t socket, int what, void *engine, void *);
    static int onTimer(CURLM *, long timeoutMs, void *engine);
    void watch(CURL *easy, curl_socket_t socket, int what);
    void setWatch(QSocketNotifier *&notifier, curl_socket_t socket, QSocketNotifier::Type type,
                  bool wanted);
    void act(curl_socket_t socket, int events);
    void resume();
    void collect();

    CURLM *m_multi = nullptr;
    QByteArray m_authorities;
    QTimer m_timer;
    std::map<curl_socket_t, Watch> m_sockets;
    std::set<Exchange *> m_known;
    std::set<Exchange *> m_running;
    int m_busy = 0;
    // Bytes of answers taken in since the turn began, and the transfers paused for the next.
    qint64 m_turnBytes = 0;
    std::set<Exchange *> m_paused;
    QTimer m_resume;
};

// One request on its own easy handle, awaited by the coroutine of HttpTransport::send. It
// resumes the coroutine from the event loop, never from inside libcurl, so the coroutine may drop
// it at once.
class HttpTransport::Exchange : public QObject
{
  public:
    Exchange(Engine &engine, HttpRequest request);
    ~Exchange() override;

    struct Awaiter
    {
        Exchange *exchange;
        bool await_ready() const noexcept { return exchange->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) { exchange->m_waiter = waiter; }
        HttpResponse await_resume() { return std::move(exchange->m_response); }
    };

    CURL *easy() const { return m_easy; }
    // libcurl is done with the transfer.
    void complete(CURLcode code);
    // Ends the exchange; from inside libcurl, as soon as libcurl lets go.
    void finish(HttpFailure failure);

  private:
    // `draining`: the whole request is written, part of it still in the system's send queue.
    enum class Phase { connecting, sending, draining, receiving };

    bool configure(const HttpRequest &request);
    void arm(milliseconds limit);
    void onConnected();
    void noteReceived();
    // libcurl has written the whole request: the peer may not have taken it yet.
    void noteWritten();
    // Looks whether the peer has taken the request, and whether it is still taking it.
    void checkTaken();
    // Bytes of the request in the system's send queue that the peer has not acknowledged; 0
    // where the system does not tell.
    qint64 untakenBytes() const;
    // The peer has taken the request, or the answer has begun: from now on the peer is
    // answering.
    void awaitAnswer();
    // Makes the coming close of the connection a reset: closed the usual way, the system would
    // go on sending the rest of a body to a peer that is not reading it, and the peer would not
    // hear of the end until it had read all that.
    void resetConnection();
    void release();

    static size_t onRead(char *buffer, size_t size, size_t count, void *exchange);
    static size_t onWrite(char *data, size_t size, size_t count, void *exchange);
    static size_t onHeader(char *data, size_t size, size_t count, void *exchange);
    static int onProgress(void *exchange, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);
    static int onPrerequest(void *exchange, char *, char *, int, int);
    static curl_socket_t onOpenSocket(void *exchange, curlsocktype purpose, curl_sockaddr *address);
    size_t read(char *buffer, size_t room);

    Engine *m_engine;
    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    QByteArray m_url;

    HttpTimeLimits m_limits;
    qint64 m_maxAnswer;
    std::function<void(qint64, qint64)> m_onProgress;
    std::optional<CancelToken> m_cancel;
    int m_cancelId = 0;
    QTimer m_idle;
    QTimer m_total;
    // The whole answer's limit, started once.
    QTimer m_answer;
    // Looks at the send queue while the phase is `draining`.
    QTimer m_drain;
    qint64 m_untaken = 0;
    Phase m_phase = Phase::connecting;

    std::vector<HttpBodyPart> m_body;
    qint64 m_bodyTotal = 0;
    size_t m_part = 0;
    qint64 m_partOffset = 0;
    QFile m_file;
    qint64 m_reported = 0;

    // Set from inside libcurl: the callbacks abort the transfer and this is the outcome.
    std::optional<HttpFailure> m_stop;
    HttpPeers m_peers = HttpPeers::any;
    bool m_refusedPeer = false;
    bool m_acceptedPeer = false;
    bool m_tooLarge = false;
    int m_unreadablePart = -1;

    bool m_done = false;
    HttpResponse m_response;
    std::coroutine_handle<> m_waiter;
};

HttpTransport::Engine::Engine(const QByteArray &trustedAuthorities)
    : m_authorities(trustedAuthorities)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    m_resume.setSingleShot(true);
    m_resume.setInterval(0);
    connect(&m_resume, &QTimer::timeout, this, [this] { resume(); });
}

HttpTransport::Engine::~Engine()
{
    // The client goes: whoever still waits hears that its request was cancelled.
    const std::set<Exchange *> known = m_known;
    for (Exchange *exchange : known)
        exchange->finish(HttpFailure::cancelled);
    for (auto &[socket, watch] : m_sockets) {
        delete watch.read;
        delete watch.write;
    }
    m_sockets.clear();
    if (m_multi) curl().multiCleanup(m_multi);
}

bool HttpTransport::Engine::ready()
{
    if (m_multi || !curl().loaded) return m_multi != nullptr;
    m_multi = curl().multiInit();
    if (!m_multi) return false;
    curl().multiSetopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Engine::onSocket);
    curl().multiSetopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl().multiSetopt(m_multi, CURLMOPT_TIMERFUNCTION, &Engine::onTimer);
    curl().multiSetopt(m_multi, CURLMOPT_TIMERDATA, this);
    return true;
}

void HttpTransport::Engine::add(Exchange *exchange)
{
    m_running.insert(exchange);
    curl().multiAddHandle(m_multi, exchange->easy());
}

void HttpTransport::Engine::remove(Exchange *exchange)
{
    m_known.erase(exchange);
    m_paused.erase(exchange);
    if (m_running.erase(exchange) == 0) return;
    curl().multiRemoveHandle(m_multi, exchange->easy());
}

int HttpTransport::Engine::onSocket(CURL *easy, curl_socket_t socket, int what, void *engine,
                                    void *)
{
    static_cast<Engine *>(engine)->watch(easy, socket, what);
    return 0;
}

// libcurl stops watching a socket before it closes it: the sockets watched are open.
void HttpTransport::Engine::reset(CURL *easy)
{
    for (const auto &[socket, watch] : m_sockets) {
        if (watch.easy != easy) continue;
        const linger now{1, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
}

curl_socket_t HttpTransport::Engine::socketOf(CURL *easy) const
{
    for (const auto &[socket, watch] : m_sockets) {
        if (watch.easy == easy) return socket;
    }
    return CURL_SOCKET_BAD;
}

int HttpTransport::Engine::onTimer(CURLM *, long timeoutMs, void *engine)
{
    auto *self = static_cast<Engine *>(engine);
    if (timeoutMs < 0) {
        self->m_timer.stop();
    } else {
        self->m_timer.start(int(std::min<long>(timeoutMs, std::numeric_limits<int>::max())));
    }
    return 0;
}

void HttpTransport::Engine::watch(CURL *easy, curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        const auto found = m_sockets.find(socket);
        if (found == m_sockets.end()) return;
        // We may be inside one of these notifiers' signals.
        for (QSocketNotifier *notifier : {found->second.read, found->second.write}) {
            if (!notifier) continue;
            notifier->setEnabled(false);
            notifier->disconnect(this);
            notifier->deleteLater();
        }
        m_sockets.erase(found);
        return;
    }
    Watch &watch = m_sockets[socket];
    watch.easy = easy;
    setWatch(watch.read, socket, QSocketNotifier::Read, what & CURL_POLL_IN);
    setWatch(watch.write, socket, QSocketNotifier::Write, what & CURL_POLL_OUT);
}

void HttpTransport::Engine::setWatch(QSocketNotifier *&notifier, curl_socket_t socket,
                                     QSocketNotifier::Type type, bool wanted)
{
    if (!notifier) {
        if (!wanted) return;
        notifier = new QSocketNotifier(qintptr(socket), type, this);
        // A writable socket is handed over without saying so: libcurl then looks for itself and
        // reads first, so that an answer the peer sent before it closed (refusing an upload it
        // will not read) is taken before a write fails on the closed connection.
        const int events = type == QSocketNotifier::Read ? CURL_CSELECT_IN : 0;
        connect(notifier, &QSocketNotifier::activated, this,
                [this, socket, events] { act(socket, events); });
    }
    notifier->setEnabled(wanted);
}

bool HttpTransport::Engine::take(Exchange *exchange, qint64 bytes)
{
    // The count starts again at the next turn.
    if (!m_resume.isActive()) m_resume.start();
    if (m_turnBytes > 0 && m_turnBytes + bytes > kBytesPerTurn) {
        m_paused.insert(exchange);
        return false;
    }
    m_turnBytes += bytes;
    return true;
}

void HttpTransport::Engine::act(curl_socket_t socket, int events)
{
    int running = 0;
    ++m_busy;
    curl().multiSocketAction(m_multi, socket, events, &running);
    --m_busy;
    collect();
}

// Hands libcurl back the transfers paused, with the bytes it kept for them; it then reads on.
void HttpTransport::Engine::resume()
{
    m_turnBytes = 0;
    const std::set<Exchange *> paused = std::exchange(m_paused, {});
    ++m_busy;
    for (Exchange *exchange : paused) {
        if (m_running.contains(exchange)) curl().easyPause(exchange->easy(), CURLPAUSE_CONT);
    }
    --m_busy;
    collect();
}

void HttpTransport::Engine::collect()
{
    int left = 0;
    while (CURLMsg *message = curl().multiInfoRead(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message goes with the handle: read it first.
        const CURLcode code = message->data.result;
        Exchange *exchange = nullptr;
        curl().easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &exchange);
        if (exchange && m_running.contains(exchange)) exchange->complete(code);
    }
}

HttpTransport::Exchange::Exchange(Engine &engine, HttpRequest request)
    : m_engine(&engine), m_limits(request.limits), m_maxAnswer(request.maxAnswerBytes),
      m_onProgress(std::move(request.onProgress)), m_cancel(std::move(request.cancel))
{
    m_idle.setSingleShot(true);
    // A coarse timer may fire a few percent early and cut a peer that is within its limit.
    m_idle.setTimerType(Qt::PreciseTimer);
    connect(&m_idle, &QTimer::timeout, this, [this] { finish(HttpFailure::timeout); });
    m_total.setSingleShot(true);
    connect(&m_total, &QTimer::timeout, this, [this] { finish(HttpFailure::timeout); });
    m_answer.setSingleShot(true);
    m_answer.setTimerType(Qt::PreciseTimer);
    connect(&m_answer, &QTimer::timeout, this, [this] { finish(HttpFailure::timeout); });
    m_drain.setInterval(kDrainPoll);
    connect(&m_drain, &QTimer::timeout, this, [this] { checkTaken(); });
    m_engine->attach(this);

    if (m_cancel) {
        if (m_cancel->isCancelled()) {
            finish(HttpFailure::cancelled);
            return;
        }
        m_cancelId = m_cancel->subscribe([this] { finish(HttpFailure::cancelled); });
    }

    const QUrl &url = request.url;
    const QString scheme = url.scheme().toLower();
    const bool plainAllowed = request.plainHttpAnywhere || isLoopbackHost(url.host());
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        !(scheme == QLatin1String("https") || (scheme == QLatin1String("http") && plainAllowed))) {
        finish(HttpFailure::badAddress);
        return;
    }
    m_body = std::move(request.body);
    for (const HttpBodyPart &part : m_body) {
        m_bodyTotal += part.filePath.isEmpty() ? part.bytes.size() : part.fileSize;
    }
    if (!configure(request)) {
        finish(HttpFailure::network);
        return;
    }
    arm(m_limits.connect);
    if (m_limits.total) m_total.start(*m_limits.total);
    m_engine->add(this);
}

HttpTransport::Exchange::~Exchange()
{
    if (m_cancel) m_cancel->unsubscribe(m_cancelId);
    // Dropped by its caller before its end.
    if (!m_done) resetConnection();
    release();
}

bool HttpTransport::Exchange::configure(const HttpRequest &request)
{
    if (!m_engine->ready()) return false;
    m_easy = curl().easyInit();
    if (!m_easy) return false;
    m_url = request.url.toString(QUrl::FullyEncoded).toUtf8();
    const bool plainAllowed = request.plainHttpAnywhere || isLoopbackHost(request.url.host());

    curl().easySetopt(m_easy, CURLOPT_PRIVATE, this);
    curl().easySetopt(m_easy, CURLOPT_URL, m_url.constData());
    curl().easySetopt(m_easy, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    curl().easySetopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    // No proxy from the environment, the program never used one.
    curl().easySetopt(m_easy, CURLOPT_PROXY, "");
    curl().easySetopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
    // A fresh connection for every request, closed after it: a request is never replayed on
    // another connection.
    curl().easySetopt(m_easy, CURLOPT_FRESH_CONNECT, 1L);
    curl().easySetopt(m_easy, CURLOPT_FORBID_REUSE, 1L);
    curl().easySetopt(m_easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl().easySetopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easySetopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_engine->authorities().isEmpty()) {
        curl_blob authorities{const_cast<char *>(m_engine->authorities().constData()),
                              size_t(m_engine->authorities().size()), CURL_BLOB_COPY};
        curl().easySetopt(m_easy, CURLOPT_CAINFO_BLOB, &authorities);
    }

    curl().easySetopt(m_easy, CURLOPT_HEADERFUNCTION, &Exchange::onHeader);
    curl().easySetopt(m_easy, CURLOPT_HEADERDATA, this);
    curl().easySetopt(m_easy, CURLOPT_WRITEFUNCTION, &Exchange::onWrite);
    curl().easySetopt(m_easy, CURLOPT_WRITEDATA, this);
    curl().easySetopt(m_easy, CURLOPT_NOPROGRESS, 0L);
    curl().easySetopt(m_easy, CURLOPT_XFERINFOFUNCTION, &Exchange::onProgress);
    curl().easySetopt(m_easy, CURLOPT_XFERINFODATA, this);
    curl().easySetopt(m_easy, CURLOPT_PREREQFUNCTION, &Exchange::onPrerequest);
    curl().easySetopt(m_easy, CURLOPT_PREREQDATA, this);
    m_peers = request.peers;
    if (m_peers != HttpPeers::any) {
        curl().easySetopt(m_easy, CURLOPT_OPENSOCKETFUNCTION, &Exchange::onOpenSocket);
        curl().easySetopt(m_easy, CURLOPT_OPENSOCKETDATA, this);
    }

    const bool withBody = request.method != "GET";
    if (withBody) {
        curl().easySetopt(m_easy, CURLOPT_POST, 1L);
        curl().easySetopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_bodyTotal));
        curl().easySetopt(m_easy, CURLOPT_READFUNCTION, &Exchange::onRead);
        curl().easySetopt(m_easy, CURLOPT_READDATA, this);
        curl().easySetopt(m_easy, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
        if (request.method != "POST") {
            curl().easySetopt(m_easy, CURLOPT_CUSTOMREQUEST, request.method.constData());
        }
    } else {
        curl().easySetopt(m_easy, CURLOPT_HTTPGET, 1L);
    }

    for (const auto &[name, value] : request.headers) {
        QByteArray line = value.isEmpty() ? name + ':' : name + ": " + value;
        // A line break in a value (a pasted key) must not start a header of its own.
        line.replace('\r', ' ').replace('\n', ' ');
        m_headers = curl().slistAppend(m_headers, line.constData());
    }
    // The body goes at once: no round trip to ask whether the peer wants it.
    m_headers = curl().slistAppend(m_headers, "Expect:");
    // A body says its type only when the caller gives one.
    if (withBody && !hasHeader(request.headers, "Content-Type")) {
        m_headers = curl().slistAppend(m_headers, "Content-Type:");
    }
    curl().easySetopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
    return true;
}

void HttpTransport::Exchange::arm(milliseconds limit)
{
    if (!m_done) m_idle.start(limit);
}

void HttpTransport::Exchange::onConnected()
{
    if (m_phase != Phase::connecting) return;
    if (m_bodyTotal > 0) {
        m_phase = Phase::sending;
        arm(m_limits.send);
    } else {
        awaitAnswer();
    }
}

void HttpTransport::Exchange::noteReceived()
{
    awaitAnswer();
    arm(m_limits.receive);
}

// The system holds megabytes of a request for a peer that reads it slowly: the answer is only
// awaited once the peer has taken them, and until then the send limit bounds each silence.
void HttpTransport::Exchange::noteWritten()
{
    if (m_phase != Phase::sending) return;
    m_phase = Phase::draining;
    m_untaken = std::numeric_limits<qint64>::max();
    checkTaken();
    if (m_phase == Phase::draining && !m_done) m_drain.start();
}

void HttpTransport::Exchange::checkTaken()
{
    if (m_phase != Phase::draining) return m_drain.stop();
    const qint64 untaken = untakenBytes();
    if (untaken <= 0) return awaitAnswer();
    if (untaken < m_untaken) arm(m_limits.send);
    m_untaken = untaken;
}

qint64 HttpTransport::Exchange::untakenBytes() const
{
#if defined(__linux__)
    // libcurl tells its socket only once the transfer is done: the one it watches is the one.
    const curl_socket_t socket = m_engine ? m_engine->socketOf(m_easy) : CURL_SOCKET_BAD;
    if (socket == CURL_SOCKET_BAD) return 0;
    int queued = 0;
    if (::ioctl(socket, SIOCOUTQ, &queued) != 0) return 0;
    return queued;
#else
    // Elsewhere the answer is awaited from the moment the request is written.
    return 0;
#endif
}

void HttpTransport::Exchange::awaitAnswer()
{
    if (m_phase == Phase::receiving) return;
    m_phase = Phase::receiving;
    m_drain.stop();
    arm(m_limits.receive);
    if (m_limits.wholeAnswer && !m_done) m_answer.start(m_limits.receive);
}

size_t HttpTransport::Exchange::onRead(char *buffer, size_t size, size_t count, void *exchange)
{
    return static_cast<Exchange *>(exchange)->read(buffer, size * count);
}

size_t HttpTransport::Exchange::read(char *buffer, size_t room)
{
    if (m_stop) return CURL_READFUNC_ABORT;
    size_t done = 0;
    while (done < room && m_part < m_body.size()) {
        const HttpBodyPart &part = m_body[m_part];
        const qint64 wanted = qint64(room - done);
        if (part.filePath.isEmpty()) {
            const qint64 count = std::min(wanted, part.bytes.size() - m_partOffset);
            std::memcpy(buffer + done, part.bytes.constData() + m_partOffset, size_t(count));
            done += size_t(count);
            m_partOffset += count;
            if (m_partOffset == part.bytes.size()) {
                ++m_part;
                m_partOffset = 0;
            }
            continue;
        }
        if (!m_file.isOpen()) {
            m_file.setFileName(part.filePath);
            if (part.fileSize > 0 && !m_file.open(QIODevice::ReadOnly)) {
                m_unreadablePart = int(m_part);
                return CURL_READFUNC_ABORT;
            }
        }
        const qint64 left = part.fileSize - m_partOffset;
        if (left > 0) {
            const qint64 count = m_file.read(buffer + done, std::min(wanted, left));
            // Shorter than when the body was made, or a read error.
            if (count <= 0) {
                m_unreadablePart = int(m_part);
                return CURL_READFUNC_ABORT;
            }
            done += size_t(count);
            m_partOffset += count;
        }
        if (m_partOffset == part.fileSize) {
            m_file.close();
            ++m_part;
            m_partOffset = 0;
        }
    }
    return done;
}

size_t HttpTransport::Exchange::onWrite(char *data, size_t size, size_t count, void *exchange)
{
    auto *self = static_cast<Exchange *>(exchange);
    const size_t bytes = size * count;
    if (self->m_stop) return 0;
    self->noteReceived();
    if (self->m_response.body.size() + qint64(bytes) > self->m_maxAnswer) {
        self->m_tooLarge = true;
        return 0;
    }
    if (self->m_engine && !self->m_engine->take(self, qint64(bytes))) return CURL_WRITEFUNC_PAUSE;
    self->m_response.body.append(data, qsizetype(bytes));
    return bytes;
}

size_t HttpTransport::Exchange::onHeader(char *data, size_t size, size_t count, void *exchange)
{
    auto *self = static_cast<Exchange *>(exchange);
    const size_t bytes = size * count;
    if (self->m_stop) return 0;
    self->noteReceived();
    const QByteArrayView line(data, qsizetype(bytes));
    if (line.startsWith("HTTP/")) {
        // A new answer (after an interim one): its own headers only.
        self->m_response.location.clear();
    } else if (startsWithNoCase(line, "location:")) {
        self->m_response.location = line.sliced(9).trimmed().toByteArray();
    } else if (line.trimmed().isEmpty()) {
        long status = 0;
        curl().easyGetinfo(self->m_easy, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl().easyGetinfo(self->m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // Refused before a byte of it is read.
        if (status >= 200 && length > self->m_maxAnswer) {
            self->m_tooLarge = true;
            return 0;
        }
        // Room for the whole body at once, rather than copies of it as it grows.
        if (status >= 200 && length > 0) self->m_response.body.reserve(qsizetype(length));
    }
    return bytes;
}

int HttpTransport::Exchange::onProgress(void *exchange, curl_off_t, curl_off_t, curl_off_t,
                                        curl_off_t sent)
{
    auto *self = static_cast<Exchange *>(exchange);
    if (self->m_stop) return 1;
    if (sent > self->m_reported) {
        self->m_reported = sent;
        if (self->m_onProgress) self->m_onProgress(sent, self->m_bodyTotal);
        if (self->m_phase == Phase::sending) {
            if (sent >= self->m_bodyTotal) {
                self->noteWritten();
            } else {
                self->arm(self->m_limits.send);
            }
        }
    }
    // The progress callback may have cancelled.
    return self->m_stop ? 1 : 0;
}

curl_socket_t HttpTransport::Exchange::onOpenSocket(void *exchange, curlsocktype purpose,
                                                    curl_sockaddr *address)
{
    auto *self = static_cast<Exchange *>(exchange);
    // Only IPv4 and IPv6 peers have an address to judge.
    const std::optional<IpAddress> peer =
        purpose == CURLSOCKTYPE_IPCXN ? IpAddress::fromSocketAddress(&address->addr) : std::nullopt;
    const bool allowed =
        peer && (isPublicAddress(*peer) ||
                 (self->m_peers == HttpPeers::publicOrLoopback && peer->isLoopback()));
    if (!allowed) {
        // libcurl tries the host's next address, if any; the failure is ours when none is left.
        self->m_refusedPeer = true;
        return CURL_SOCKET_BAD;
    }
    self->m_acceptedPeer = true;
    return socket(address->family, address->socktype, address->protocol);
}

int HttpTransport::Exchange::onPrerequest(void *exchange, char *, char *, int, int)
{
    static_cast<Exchange *>(exchange)->onConnected();
    return CURL_PREREQFUNC_OK;
}

void HttpTransport::Exchange::complete(CURLcode code)
{
    long status = 0;
    curl().easyGetinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    // libcurl takes every digit after "HTTP/2" for the status, however many there are (-1 when
    // they overflow, 0 for "HTTP/200"): an answer whose status is not three digits is not one to
    // read.
    const bool threeDigits = status >= 100 && status <= 999;
    if (!threeDigits && (status != 0 || code == CURLE_OK)) {
        m_response.status = 0;
        return finish(m_stop ? *m_stop : HttpFailure::malformed);
    }
    m_response.status = int(status);
    if (code == CURLE_OK) {
        curl_off_t sent = 0;
        curl().easyGetinfo(m_easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (sent > m_reported && m_onProgress) m_onProgress(sent, m_bodyTotal);
        finish(HttpFailure::none);
        return;
    }
    if (m_stop) return finish(*m_stop);
    if (m_refusedPeer && !m_acceptedPeer) return finish(HttpFailure::badAddress);
    if (m_tooLarge) return finish(HttpFailure::tooLarge);
    if (m_unreadablePart >= 0) {
        m_response.unreadablePart = m_unreadablePart;
        return finish(HttpFailure::localFile);
    }
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return finish(HttpFailure::unreachable);
    case CURLE_COULDNT_RESOLVE_HOST:
        return finish(HttpFailure::hostNotFound);
    case CURLE_OPERATION_TIMEDOUT:
        return finish(HttpFailure::timeout);
    case CURLE_GOT_NOTHING:
        return finish(HttpFailure::noAnswer);
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return finish(m_response.status > 0 ? HttpFailure::cutShort : HttpFailure::noAnswer);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_CONTENT_ENCODING:
        return finish(HttpFailure::malformed);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return finish(HttpFailure::tls);
    case CURLE_URL_MALFORMAT:
        return finish(HttpFailure::badAddress);
    default:
        return finish(HttpFailure::network);
    }
}

void HttpTransport::Exchange::finish(HttpFailure failure)
{
    if (m_done) return;
    if (failure == HttpFailure::cancelled) resetConnection();
    if (m_engine && m_engine->busy()) {
        // libcurl is running one of our callbacks, or another transfer's: the callbacks abort
        // this transfer, and it is taken out once libcurl has returned.
        if (!m_stop) m_stop = failure;
        QMetaObject::invokeMethod(
            this, [this, failure] { finish(failure); }, Qt::QueuedConnection);
        return;
    }
    m_done = true;
    m_response.failure = failure;
    if (failure != HttpFailure::none) m_response.body.clear();
    m_idle.stop();
    m_total.stop();
    m_answer.stop();
    m_drain.stop();
    if (m_cancel) m_cancel->unsubscribe(m_cancelId);
    release();
    if (m_waiter) {
        const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
        // Dropped with this exchange, which the coroutine owns.
        QMetaObject::invokeMethod(
            this, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
}

void HttpTransport::Exchange::resetConnection()
{
    if (m_engine && m_easy) m_engine->reset(m_easy);
}

void HttpTransport::Exchange::release()
{
    m_file.close();
    if (m_engine) m_engine->remove(this);
    m_engine = nullptr;
    if (m_easy) {
        curl().easyCleanup(m_easy);
        m_easy = nullptr;
    }
    if (m_headers) curl().slistFreeAll(m_headers);
    m_headers = nullptr;
}

HttpTransport::HttpTransport(const QByteArray &trustedAuthorities)
    : m_engine(std::make_unique<Engine>(trustedAuthorities))
{}

HttpTransport::~HttpTransport() = default;

QCoro::Task<HttpResponse> HttpTransport::send(HttpRequest request)
{
    // The exchange starts before the first suspension, while the caller still holds the transport.
    auto exchange = std::make_unique<Exchange>(*m_engine, std::move(request));
    co_return co_await Exchange::Awaiter{exchange.get()};
}

bool HttpTransport::isPublicAddress(const IpAddress &address)
{
    if (const std::optional<quint32> v4 = address.toIpv4()) {
        const auto in = [v4 = *v4](quint32 network, int bits) {
            return (v4 >> (32 - bits)) == (network >> (32 - bits));
        };
        return !(in(0x00000000, 8)      // "this" network
                 || in(0x0A000000, 8)   // 10/8
                 || in(0x64400000, 10)  // 100.64/10, carrier-grade NAT
                 || in(0x7F000000, 8)   // loopback
                 || in(0xA9FE0000, 16)  // link-local
                 || in(0xAC100000, 12)  // 172.16/12
                 || in(0xC0000000, 24)  // IETF protocol assignments
                 || in(0xC0A80000, 16)  // 192.168/16
                 || in(0xC6120000, 15)  // benchmarking
                 || in(0xE0000000, 4)   // multicast
                 || in(0xF0000000, 4)); // reserved, broadcast
    }
    // Only the global unicast block, 2000::/3, reaches the Internet: loopback ::1, the
    // unspecified ::, link-local fe80::/10, unique local fc00::/7, site-local fec0::/10 and
    // multicast ff00::/8 all lie outside it.
    return (address.ipv6Bytes()[0] & 0xE0) == 0x20;
}

bool HttpTransport::isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const std::optional<IpAddress> address = IpAddress::parse(host);
    return address && address->isLoopback();
}

} // namespace vp
