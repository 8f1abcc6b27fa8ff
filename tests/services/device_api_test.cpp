/*
 * Tests a client that talks HTTP to a display player. The tests cover the exact request each route
 * sends, how replies become caller values or French user messages, address checks, transport
 * failures, megabyte replies, and the multipart playlist upload with its progress, cancellation
 * and client teardown. The fixture owns a fake player on a local port, a client with a uniform 3 s
 * limit, and a temporary folder where makeFile writes seeded pseudo-random files and returns their
 * SHA-256. The helpers seen, seenLater and seenWithin run a task to its end and fold either
 * success or a ServiceError into one Seen value, so each case compares a single message and an
 * optional status. Some cases use a separate fake web host that trickles replies, and a heap-peak
 * probe that bounds memory while an error reply is read.
 */
#include "services/players/device_api.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/eventually.h"
#include "support/fake_player.h"
#include "support/fake_web_host.h"
#include "support/heap_peak.h"
#include "support/repeated_entries.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vp {
namespace {

using namespace std::chrono_literals;
using test::awaitTask;
using test::FakePlayer;
using test::FakeReply;

// Expected text of the timeout failure. The stalled-reply, zero-padded-address, trickling-reply
// and inactivity cases must each match it byte for byte.
const std::string kTimeout = "L'écran ne répond pas (délai dépassé). Vérifiez que le "
                             "téléphone et l'écran sont sur le même réseau.";
// Generic failure for a reply that parses but has the wrong shape, such as an empty body or a JSON
// array where an object is read. It uses a straight apostrophe, while the door route's variant in
// the failure table uses a typographic one.
const std::string kUnexpected = "Réponse inattendue de l'écran.";

// The outcome of an operation as the user would see it: the message (UTF-8, for readable
// failures) and the status, or "ok".
struct Seen
{
    // Stays "ok" on success; a ServiceError replaces it with the error's message.
    std::string message = "ok";
    // Empty on success, and also for the failures the tables expect without a status, such as
    // unreadable JSON, wrong shapes and timeouts.
    std::optional<int> status;
};

// Blocks on the event loop through awaitTask and discards any result. Only ServiceError is caught,
// so UploadCancelled escapes to the test, which is why the cancellation cases use EXPECT_THROW
// instead of this helper.
template <typename T> Seen seen(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
        // An empty brace list yields the default Seen: message "ok" and no status.
        return {};
    } catch (const ServiceError &error) {
        // toStdString gives UTF-8, so accented messages compare equal to the UTF-8 literals in the
        // cases.
        return {error.message().toStdString(), error.statusCode()};
    }
}

// Coroutine form of seen: it awaits instead of blocking, so another task can chain it while the
// caller polls for the outcome.
template <typename T> QCoro::Task<Seen> seenLater(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
        co_return Seen{};
    } catch (const ServiceError &error) {
        co_return Seen{error.message().toStdString(), error.statusCode()};
    }
}

// The outcome of `task`, or none when it has not ended within `guardMs`: for an operation that,
// gone wrong, would wait for ever.
template <typename T>
QCoro::Task<> noteSeen(QCoro::Task<T> running, std::shared_ptr<std::optional<Seen>> result)
{
    // Wrapping the task in seenLater first turns a ServiceError into a Seen value, so only a value
    // crosses into the shared slot.
    QCoro::Task<Seen> seeing = seenLater(std::move(running));
    *result = co_await std::move(seeing);
}

// Returns an empty optional when the guard runs out. For example, with guardMs at 120000 a reply
// that never ends leaves the slot empty, and the caller's ASSERT fails instead of hanging the
// whole suite.
template <typename T> std::optional<Seen> seenWithin(QCoro::Task<T> task, int guardMs)
{
    // Shared with the watch, which outlives this call when the guard runs out.
    const auto result = std::make_shared<std::optional<Seen>>();
    // qWaitFor processes events until the predicate holds or guardMs passes. The predicate turns
    // true once noteSeen stores the outcome in the shared slot.
    QCoro::Task<> watching = noteSeen(std::move(task), result);
    (void)QTest::qWaitFor([&result] { return result->has_value(); }, guardMs);
    // Copies out the outcome, or an empty optional if the guard ran out first.
    return *result;
}

// Each test gets a fresh fake player, a client whose every phase has the same 3 s limit, and an
// empty temporary folder. Tests that need shorter or per-phase limits build their own client.
class DeviceApiTest : public ::testing::Test
{
  protected:
    // Address and port of the fake player. Requests go there unless a test passes its own address
    // or port.
    QString ip() const { return player.host(); }
    int port() const { return player.port(); }

    // A file of `size` pseudo-random bytes in the test folder, and its SHA-256 in hex.
    std::pair<QString, QByteArray> makeFile(const QString &name, qint64 size)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // The seed is the size plus the name length, so the same call rebuilds the same bytes. For
        // example, "photo.bin" at 307207 bytes seeds 307207 + 9 = 307216.
        QRandomGenerator random(static_cast<quint32>(size) + static_cast<quint32>(name.size()));
        // Writing in 1 MiB chunks keeps memory flat for files of several megabytes.
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        // A size of 0 skips the loop, leaving an empty file whose digest is that of no data.
        for (qint64 written = 0; written < size; written += chunk.size()) {
            // The last chunk shrinks to the remainder. For example, 3 MiB takes three full chunks,
            // while 12345 bytes takes one chunk of 12345.
            chunk.resize(std::min<qint64>(1 << 20, size - written));
            // fillRange fills chunk.size()/4 whole words; for 12345 bytes that is 3086 words, or
            // 12344 bytes. The same chunk is both written and hashed, so the returned digest
            // always matches the file on disk.
            random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            file.write(chunk);
            hash.addData(chunk);
        }
        // Hex digest in the same form the fake player reports for each multipart part, so the
        // upload tests compare the two directly.
        return {path, hash.result().toHex()};
    }

    FakePlayer player;
    DeviceApi api{DeviceApi::Timeouts::uniform(3s)};
    QTemporaryDir folder;
};

// Every route: method, path and the exact bytes (so the key order) of the body.
TEST_F(DeviceApiTest, EachOperationSendsItsRequest)
{
    // One row per route: how to call it, and the method, path and exact body the player must
    // receive.
    struct Case
    {
        const char *name;
        // Every call is adapted to QCoro::Task<>, so routes with different result types fit in one
        // table.
        std::function<QCoro::Task<>(DeviceApi &, QString, int)> call;
        QByteArray method;
        QString path;
        QByteArray body;
    };
    // Only enabled, emails, group and watch are set. The expected body still carries delayMin 15
    // and a false copy flag, so those are the defaults the client sends. The 8:00–20:00 window on
    // days 1 to 5 goes out as "from", "to" and the string "12345".
    const KioskAlertSettings alertSettings{
        .enabled = true,
        .emails = {QStringLiteral("a@b.fr")},
        .group = QStringLiteral("Mairie"),
        .watch = KioskAlertSettings::Watch{QTime(8, 0), QTime(20, 0), {1, 2, 3, 4, 5}}};
    // Built through save, so every mail field appears in the body, in the key order checked below.
    const KioskMailRequest mailSettings =
        KioskMailRequest::save({.host = QStringLiteral("smtp.example.org"),
                                .port = 587,
                                .security = QStringLiteral("starttls"),
                                .fromAddress = QStringLiteral("a@b.fr"),
                                .username = QStringLiteral("u"),
                                .password = QStringLiteral("dummy"),
                                .fromName = QStringLiteral("Mairie"),
                                .replyTo = QStringLiteral("c@d.fr")});
    // Awaits a task and drops its value, adapting value-returning routes to QCoro::Task<>.
    const auto ignore = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    // The alert state and mail state are read from the information route, so they expect GET /info
    // rather than a route of their own.
    const std::vector<Case> cases = {
        {"info", [&](DeviceApi &a, QString i, int p) { return ignore(a.getInfo(i, p)); }, "GET",
         "/info", ""},
        {"play",
         [&](DeviceApi &a, QString i, int p) { return a.sendCommand(i, p, PlayerCommand::play); },
         "POST", "/command", R"({"action":"play"})"},
        {"pause",
         [&](DeviceApi &a, QString i, int p) { return a.sendCommand(i, p, PlayerCommand::pause); },
         "POST", "/command", R"({"action":"pause"})"},
        {"reboot",
         [&](DeviceApi &a, QString i, int p) {
             // The enum value goes on the wire in snake case, as "reboot_app".
             return a.sendCommand(i, p, PlayerCommand::rebootApp);
         },
         "POST", "/command", R"({"action":"reboot_app"})"},
        {"clear",
         [&](DeviceApi &a, QString i, int p) { return a.sendCommand(i, p, PlayerCommand::clear); },
         "POST", "/command", R"({"action":"clear"})"},
        {"orientation",
         [&](DeviceApi &a, QString i, int p) {
             // The automatic mode is sent as "auto".
             return a.setOrientation(i, p, ScreenOrientationMode::automatic);
         },
         "POST", "/command", R"({"action":"set_orientation","orientation":"auto"})"},
        {"screen type",
         [&](DeviceApi &a, QString i, int p) {
             // bannerVertical is sent as "banner_vertical", in the key screenType.
             return a.setScreenType(i, p, ScreenType::bannerVertical);
         },
         "POST", "/command", R"({"action":"set_screen_type","screenType":"banner_vertical"})"},
        {"door read", [&](DeviceApi &a, QString i, int p) { return ignore(a.door(i, p)); }, "GET",
         "/door", ""},
        {"door set",
         [&](DeviceApi &a, QString i, int p) {
             // A hold with a duration sends both keys, state first.
             return ignore(a.door(i, p, DoorRequest::hold(QStringLiteral("busy"), 30)));
         },
         "POST", "/door", R"({"state":"busy","minutes":30})"},
        {"queue read", [&](DeviceApi &a, QString i, int p) { return ignore(a.queue(i, p)); }, "GET",
         "/queue", ""},
        {"queue reset",
         [&](DeviceApi &a, QString i, int p) {
             // reset names the queue it clears.
             return ignore(a.queue(i, p, QueueRequest::reset(QStringLiteral("A"))));
         },
         "POST", "/queue", R"({"action":"reset","queue":"A"})"},
        {"alert state",
         [&](DeviceApi &a, QString i, int p) { return ignore(a.getLegalAlertState(i, p)); }, "GET",
         "/info", ""},
        {"mail state",
         [&](DeviceApi &a, QString i, int p) { return ignore(a.getLegalMailState(i, p)); }, "GET",
         "/info", ""},
        {"alert settings",
         [&](DeviceApi &a, QString i, int p) {
             return ignore(a.sendLegalAlertSettings(i, p, alertSettings));
         },
         "POST", "/legal/alert-settings",
         R"({"enabled":true,"emails":["a@b.fr"],"group":"Mairie","delayMin":15,"from":"08:00",)"
         R"("to":"20:00","days":"12345","copyVitrel":false})"},
        {"mail settings",
         [&](DeviceApi &a, QString i, int p) {
             return ignore(a.sendLegalMailSettings(i, p, mailSettings));
         },
         "POST", "/legal/mail-settings",
         R"({"host":"smtp.example.org","port":587,"security":"starttls","fromAddress":"a@b.fr",)"
         R"("username":"u","password":"dummy","fromName":"Mairie","replyTo":"c@d.fr"})"},
        {"mail test",
         [&](DeviceApi &a, QString i, int p) {
             return a.sendLegalMailTest(i, p, QStringLiteral("élu@mairie.fr"));
         },
         "POST", "/legal/mail-test", R"({"to":"élu@mairie.fr"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each case makes requestCount count only this call's requests.
        player.clearRequests();
        EXPECT_EQ(seen(c.call(api, ip(), port())).message, "ok");
        // Exactly one request per operation: no preliminary probe and no retry.
        ASSERT_EQ(player.requestCount(), 1);
        const test::FakeRequest request = player.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        // None of these routes uses a query string; only the upload's face parameter does.
        EXPECT_FALSE(request.hasQuery);
        EXPECT_EQ(request.body, c.body);
        // GET requests carry no body, so the JSON content type is only checked on POST.
        if (c.method == "POST") {
            EXPECT_EQ(request.header("content-type"), "application/json");
        }
    }
}

TEST_F(DeviceApiTest, RepliesAreReadIntoWhatTheCallerGets)
{
    // A width of 1080.9 is expected to come back as 1080, so a fractional number is truncated,
    // neither rounded nor rejected.
    player.setInfo(
        Json{{"id", "p-7"}, {"width", 1080.9}, {"faceCount", 2}, {"screenType", "round"}});
    const DeviceInfo info = awaitTask(api.getInfo(ip(), port()));
    EXPECT_EQ(info.id, "p-7");
    EXPECT_EQ(info.width, 1080);
    EXPECT_EQ(info.faceCount, 2);
    EXPECT_EQ(info.screenType, "round");

    // A hold with only a state; the state in the reply is read back through state().
    EXPECT_EQ(awaitTask(api.door(ip(), port(), DoorRequest::hold(QStringLiteral("dnd")))).state(),
              QStringLiteral("dnd"));
    const QueueState queue = awaitTask(api.queue(ip(), port()));
    // The queue result keeps the raw reply. The fake player's default queue reply holds both
    // config and history.
    EXPECT_TRUE(queue.reply().contains("config") && queue.reply().contains("history"));

    // A player without the kiosk objects is a player too old for them.
    EXPECT_EQ(awaitTask(api.getLegalMailState(ip(), port())), std::nullopt);
    // Once the information carries an alert object, the alert state is read from it.
    player.setLegalAlerts(Json{{"enabled", true}});
    const std::optional<KioskAlertState> alerts = awaitTask(api.getLegalAlertState(ip(), port()));
    ASSERT_TRUE(alerts);
    EXPECT_TRUE(alerts->enabled());
    // The information says the mail is configured, but the mail object is removed. The result is
    // still nullopt, so it depends on the object, not on that key.
    player.setInfo(Json{{"legalMail", "configured"}});
    player.setLegalMail(std::nullopt);
    EXPECT_EQ(awaitTask(api.getLegalMailState(ip(), port())), std::nullopt);

    // The reply to a clear is read as a mail state, which here reports not configured.
    const auto mail = awaitTask(api.sendLegalMailSettings(ip(), port(), KioskMailRequest::clear()));
    ASSERT_TRUE(mail);
    EXPECT_FALSE(mail->configured());
}

// Status and body of the reply, route by route, to what the user reads.
TEST_F(DeviceApiTest, FailedRepliesGiveTheirFrenchMessage)
{
    using Call = std::function<QCoro::Task<>(DeviceApi &, QString, int)>;
    const auto ignore = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    // Each Call adapts a route to the same signature so the failure table can mix routes.
    const Call info = [&](DeviceApi &a, QString i, int p) { return ignore(a.getInfo(i, p)); };
    const Call command = [](DeviceApi &a, QString i, int p) {
        return a.sendCommand(i, p, PlayerCommand::play);
    };
    const Call door = [&](DeviceApi &a, QString i, int p) { return ignore(a.door(i, p)); };
    const Call queue = [&](DeviceApi &a, QString i, int p) {
        // callNext with an empty second argument gives a POST /queue, the route under test here.
        return ignore(a.queue(i, p, QueueRequest::callNext(QStringLiteral("A"), QString())));
    };
    const Call mailSettings = [&](DeviceApi &a, QString i, int p) {
        return ignore(a.sendLegalMailSettings(i, p, KioskMailRequest::clear()));
    };
    const Call alertSettings = [&](DeviceApi &a, QString i, int p) {
        // Default alert settings: only the mapping of the reply matters in these cases, not the
        // body sent.
        return ignore(a.sendLegalAlertSettings(i, p, KioskAlertSettings{}));
    };
    const Call mailTest = [](DeviceApi &a, QString i, int p) {
        return a.sendLegalMailTest(i, p, QStringLiteral("a@b.fr"));
    };
    // One failure case: the route, the reply the player gives, and the message and status the user
    // should see.
    struct Case
    {
        const char *name;
        Call call;
        QByteArray method;
        QString path;
        FakeReply reply;
        std::string message;
        std::optional<int> status;
    };
    // Serves the body and status exactly as given, so malformed bodies can be sent.
    const auto raw = [](const char *body, int status) { return FakeReply::raw(body, status); };
    // 400 and 500 have their own wording, and other statuses fall back to "code N". A message is
    // appended only when it is text. The door, queue and newer settings routes replace the 404
    // wording. 409 and some 404 and 500 replies show the player's own message as is. On the queue
    // route, a 500 without an object counts as an unexpected reply with no status.
    const std::vector<Case> cases = {
        {"400 with message", command, "POST", "/command",
         raw(R"({"message":"champ manquant"})", 400),
         "L'écran a rejeté la playlist : champ manquant", 400},
        {"400 without message", command, "POST", "/command", raw("", 400),
         "L'écran a rejeté la playlist (format invalide).", 400},
        {"500 with message", info, "GET", "/info", raw(R"({"message":"disque plein"})", 500),
         "Erreur sur l'écran lors de l'écriture du programme : disque plein", 500},
        {"500 without message", info, "GET", "/info", raw("[]", 500),
         "Erreur sur l'écran lors de l'écriture du programme.", 500},
        {"other status with message", info, "GET", "/info", raw(R"({"message":"occupé"})", 503),
         "L'écran a répondu avec une erreur (code 503) : occupé", 503},
        {"other status, message not text", info, "GET", "/info", raw(R"({"message":12})", 418),
         "L'écran a répondu avec une erreur (code 418).", 418},
        {"redirect not followed", info, "GET", "/info",
         FakeReply{.status = 301, .body = "", .headers = {{"Location", "/ailleurs"}}},
         "L'écran a répondu avec une erreur (code 301).", 301},
        {"empty reply", info, "GET", "/info", raw("", 200), kUnexpected, std::nullopt},
        {"array reply", info, "GET", "/info", raw("[1,2]", 200), kUnexpected, std::nullopt},
        {"invalid JSON", info, "GET", "/info", raw("{\"id\":", 200),
         "Réponse illisible de l'écran (JSON invalide).", std::nullopt},
        {"door missing", door, "GET", "/door",
         raw(R"({"message":"Route inconnue : GET /door"})", 404),
         "Cet écran n’a pas encore la plaque de porte : mettez à jour le Player.", 404},
        {"door 404, empty", door, "GET", "/door", raw("", 404),
         "Cet écran n’a pas encore la plaque de porte : mettez à jour le Player.", 404},
        {"door 404, own message", door, "GET", "/door", raw(R"({"message":"Plaque éteinte"})", 404),
         "Plaque éteinte", 404},
        {"door reply without door", door, "GET", "/door", raw(R"({"door":"busy"})", 200),
         "Réponse inattendue de l’écran.", std::nullopt},
        {"door other status", door, "GET", "/door", raw("", 503),
         "L'écran a répondu avec une erreur (code 503).", 503},
        {"queue missing", queue, "POST", "/queue", raw(R"({"message":"x"})", 404),
         "Cet écran n’a pas encore la file d’attente : mettez à jour le Player.", 404},
        {"queue conflict", queue, "POST", "/queue", raw(R"({"message":"File vide."})", 409),
         "File vide.", 409},
        {"queue 500 empty", queue, "POST", "/queue", raw("", 500), kUnexpected, std::nullopt},
        {"queue 500 invalid JSON", queue, "POST", "/queue", raw("oops", 500),
         "Erreur sur l'écran lors de l'écriture du programme.", 500},
        {"queue 400 without message", queue, "POST", "/queue", raw("{}", 400),
         "L'écran a rejeté la playlist (format invalide).", 400},
        {"mail settings on old player", mailSettings, "POST", "/legal/mail-settings",
         raw(R"({"message":"Route inconnue"})", 404),
         "Le Player de cet écran est trop ancien pour cette fonction : mettez-le à jour.", 404},
        {"mail settings 400", mailSettings, "POST", "/legal/mail-settings", raw("", 400),
         "L'écran a répondu avec une erreur (code 400).", 400},
        {"alert settings 500", alertSettings, "POST", "/legal/alert-settings",
         raw(R"({"message":"Adresse refusée"})", 500), "Adresse refusée", 500},
        {"long message is cut", info, "GET", "/info",
         raw(("{\"message\":\"" + std::string(5000, 'x') + "\"}").c_str(), 503),
         "L'écran a répondu avec une erreur (code 503) : " + std::string(300, 'x') + "…", 503},
        {"cut never splits a surrogate pair", info, "GET", "/info",
         raw(("{\"message\":\"" + std::string(299, 'x') + "\U0001F600\"}").c_str(), 503),
         "L'écran a répondu avec une erreur (code 503) : " + std::string(299, 'x') + "…", 503},
        {"mail test on old player", mailTest, "POST", "/legal/mail-test", raw("", 404),
         "Le Player de cet écran est trop ancien pour cette fonction : mettez-le à jour.", 404},
    };
    // Replies and requests are reset each round, so one case's override cannot leak into the next
    // and the count starts at zero.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        player.clearReplies();
        player.clearRequests();
        player.setReply(c.method, c.path, c.reply);
        // For the long message, 5000 'x' become the first 300 plus "…". With 299 'x' and an emoji,
        // keeping the emoji would need units 300 and 301 of the UTF-16 pair, so the cut stops at
        // 299.
        const Seen result = seen(c.call(api, ip(), port()));
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.status, c.status);
        // Each failure, including the 301 redirect, comes from a single request: redirects are not
        // followed and errors are not retried.
        EXPECT_EQ(player.requestCount(), 1);
    }
}

TEST_F(DeviceApiTest, WronglyTypedInformationIsAFrenchFailure)
{
    // A string where a number is expected.
    player.setInfo(Json{{"faceCount", "2"}});
    const Seen result = seen(api.getInfo(ip(), port()));
    // The message names the offending key.
    EXPECT_NE(result.message.find("faceCount"), std::string::npos) << result.message;
    // No status, because the HTTP exchange itself succeeded.
    EXPECT_EQ(result.status, std::nullopt);
}

TEST_F(DeviceApiTest, TransportFailures)
{
    // A port with nothing listening, so the connection is refused at once rather than timing out.
    const int refusedPort = test::closedPort();
    EXPECT_EQ(seen(api.getInfo(ip(), refusedPort)).message,
              "Impossible de joindre l'écran à cette adresse. Vérifiez l'IP/le port et que "
              "l'écran est allumé.");

    // 300 ms limits make the never-answering reply fail fast instead of after 3 s.
    DeviceApi quick(DeviceApi::Timeouts::uniform(300ms));
    player.setReply("GET", "/info", FakeReply{.neverReply = true});
    const Seen stalled = seen(quick.getInfo(ip(), port()));
    EXPECT_EQ(stalled.message, kTimeout);
    EXPECT_EQ(stalled.status, std::nullopt);

    // The reply starts and then closes mid-body. Only the prefix is checked, since the rest is the
    // transport's own wording.
    player.setReply("GET", "/info", [] {
        FakeReply reply = FakeReply::json(Json{{"id", std::string(1000, 'x')}});
        reply.closeMidReply = true;
        return reply;
    }());
    EXPECT_TRUE(seen(api.getInfo(ip(), port())).message.starts_with("Erreur réseau : "));

    // Ten bytes over the cap. Spaces are valid JSON whitespace, so the failure can only come from
    // the size limit, not from the parser.
    player.setReply("GET", "/info",
                    FakeReply::raw(QByteArray(DeviceApi::maxReplyBytes + 10, ' '), 200));
    EXPECT_EQ(seen(api.getInfo(ip(), port())).message,
              "Erreur réseau : réponse de l'écran trop volumineuse.");
}

// However the player marks the end of its reply, the whole reply is read.
TEST_F(DeviceApiTest, RepliesAreReadWhateverTheirFraming)
{
    // "p-" plus 500 characters gives an id of 502, large enough for the reply to go out in more
    // than a few bytes under each framing.
    const Json info{{"id", "p-" + std::string(500, 'k')}, {"faceCount", 2}};
    // Covers a Content-Length header, chunked transfer, and the end marked by closing the
    // connection.
    for (const auto framing : {FakeReply::Framing::contentLength, FakeReply::Framing::chunked,
                               FakeReply::Framing::close}) {
        // The enum is cast so the trace prints a number.
        SCOPED_TRACE(int(framing));
        FakeReply reply = FakeReply::json(info);
        reply.framing = framing;
        player.setReply("GET", "/info", reply);
        const DeviceInfo read = awaitTask(api.getInfo(ip(), port()));
        EXPECT_EQ(read.id.size(), 502);
        EXPECT_EQ(read.faceCount, 2);

        // The same framing is reused for an error reply, so failure bodies are also read whole
        // under each framing.
        reply.status = 409;
        reply.body = R"({"message":"Guichet fermé"})";
        player.setReply("POST", "/queue", reply);
        // recall on a ticket; a 409 message passes through verbatim.
        EXPECT_EQ(seen(api.queue(ip(), port(), QueueRequest::recall(QStringLiteral("G1")))).message,
                  "Guichet fermé");
    }
}

// A player gone wrong answers its information in megabytes, read apart from the small replies:
// every key the information reads is read as from a small reply, and a broken one fails as a
// small one does.
TEST_F(DeviceApiTest, AnInformationReplyOfMegabytesIsReadLikeASmallOne)
{
    Json journal = Json::array();
    // 40000 journal entries push the information past 1 MiB, as the ASSERT below checks.
    for (int i = 0; i < 40000; ++i)
        journal.push_back({{"at", i}, {"event", "lecture"}});
    const Json info{{"id", "p-9"},
                    {"journal", journal},
                    {"width", 1920},
                    {"height", 1080},
                    {"currentPlaylistVersion", "v7"},
                    {"currentPlaylistName", "Accueil"},
                    {"batteryPercent", 55},
                    {"appVersion", "3.2.1"},
                    {"orientationMode", "portrait"},
                    {"faceCount", 2},
                    {"screenType", "round"},
                    {"shortId", "K7"},
                    {"board", "vb-2"},
                    {"vitrelBoard", true}};
    ASSERT_GT(info.dump().size(), 1024u * 1024u);
    player.setReply("GET", "/info", FakeReply::json(info));
    // Compared with fromJson on the same JSON, so every field the large reply gives must equal
    // what a small reply would give.
    EXPECT_EQ(awaitTask(api.getInfo(ip(), port())), DeviceInfo::fromJson(info));

    // 512 KiB of padding keeps each broken body large as well.
    const QByteArray large(512 * 1024, ' ');
    // An unterminated object, an array, and a width sent as a string. Each must fail with the same
    // message it gives in a small reply.
    const std::vector<std::pair<QByteArray, std::string>> broken = {
        {"{" + large, "Réponse illisible de l'écran (JSON invalide)."},
        {"[" + large + "]", kUnexpected},
        {R"({"width":"large")" + large + "}",
         "Donnée invalide : la valeur de « width » devrait être un nombre."},
    };
    for (const auto &[body, message] : broken) {
        SCOPED_TRACE(message);
        player.setReply("GET", "/info", FakeReply::raw(body));
        EXPECT_EQ(seen(api.getInfo(ip(), port())).message, message);
    }
}

// A waiting room of thousands of tickets answers in megabytes, read apart from the small replies:
// the reply comes whole, and a broken one fails as a small one does.
TEST_F(DeviceApiTest, AQueueReplyOfMegabytesIsReadLikeASmallOne)
{
    Json tickets = Json::array();
    // 20000 tickets make a multi-megabyte queue reply.
    for (int i = 0; i < 20000; ++i)
        tickets.push_back({{"queue", "A"}, {"number", i}, {"status", "waiting"}});
    player.setReply("GET", "/queue", FakeReply::json({{"tickets", tickets}}));
    const QueueState queue = awaitTask(api.queue(ip(), port()));
    ASSERT_EQ(queue.reply()["tickets"].size(), 20000u);
    EXPECT_EQ(queue.reply()["tickets"][19999]["number"], 19999);
    // leftOut reports no ticket dropped, so the large path keeps every ticket.
    EXPECT_EQ(queue.leftOut().tickets, 0);

    const QByteArray large(512 * 1024, ' ');
    const std::vector<std::pair<QByteArray, std::string>> broken = {
        {"{" + large, "Réponse illisible de l'écran (JSON invalide)."},
        {"[" + large + "]", kUnexpected},
    };
    for (const auto &[body, message] : broken) {
        SCOPED_TRACE(message);
        player.setReply("GET", "/queue", FakeReply::raw(body));
        EXPECT_EQ(seen(api.queue(ip(), port())).message, message);
    }
}

// A player gone wrong answers an error in megabytes, of which only the message is shown: the
// reply gives the same French message as a small one, its message cut as a small one's is, and
// costs no more than a few times its length while it is read, whatever it holds.
TEST_F(DeviceApiTest, AnErrorReplyOfMegabytesKeepsOnlyItsMessage)
{
    // The heap probe can't count under the sanitizer; skipping avoids a bound checked against no
    // data.
    if (!test::HeapPeak::available()) GTEST_SKIP() << "the heap is counted under the sanitizer";
    using Call = std::function<QCoro::Task<>(DeviceApi &, QString, int)>;
    const auto ignore = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    const Call command = [](DeviceApi &a, QString i, int p) {
        return a.sendCommand(i, p, PlayerCommand::play);
    };
    const Call info = [&](DeviceApi &a, QString i, int p) { return ignore(a.getInfo(i, p)); };
    const Call queue = [&](DeviceApi &a, QString i, int p) { return ignore(a.queue(i, p)); };
    const Call door = [&](DeviceApi &a, QString i, int p) { return ignore(a.door(i, p)); };
    // 700000 entries keep every body over 1 MiB, which the loop asserts.
    constexpr qsizetype kEntries = 700000;
    // One code point outside the BMP, stored as two UTF-16 units.
    const QString smile = QStringLiteral("\U0001F600");
    struct Case
    {
        const char *name;
        Call call;
        QByteArray method;
        QString path;
        QByteArray body;
        std::optional<int> status;
        QString message;
    };
    // With the 300-unit cut from the small-reply table: 'x' plus 149 emoji is 1 + 298 = 299 units,
    // and a 150th pair would end past the limit, so it is dropped whole. The door case keeps its
    // own 404 message, cut to maxPlayerMessage characters.
    const std::vector<Case> cases = {
        {"a list of numbers", command, "POST", "/command",
         "[" + test::repeated("1", 2 * kEntries) + "]", 500,
         QStringLiteral("Erreur sur l'écran lors de l'écriture du programme.")},
        {"a list of empty objects", queue, "GET", "/queue",
         "[" + test::repeated("{}", kEntries) + "]", std::nullopt,
         QString::fromStdString(kUnexpected)},
        {"empty objects before the message", info, "GET", "/info",
         R"({"journal":[)" + test::repeated("{}", kEntries) + R"(],"message":"occupé"})", 503,
         QStringLiteral("L'écran a répondu avec une erreur (code 503) : occupé")},
        {"a message of megabytes", door, "GET", "/door",
         R"({"message":")" + QStringLiteral("é").repeated(2 * kEntries).toUtf8() + R"("})", 404,
         QStringLiteral("é").repeated(DeviceApi::maxPlayerMessage) + QStringLiteral("…")},
        {"a message of megabytes, cut before a pair", info, "GET", "/info",
         R"({"message":"x)" + smile.repeated(kEntries).toUtf8() + R"("})", 500,
         QStringLiteral("Erreur sur l'écran lors de l'écriture du programme : x") +
             smile.repeated(149) + QStringLiteral("…")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Guards that each case really exercises a reply over 1 MiB.
        ASSERT_GT(c.body.size(), 1024 * 1024);
        // A case with no expected status is still served as 500. On the queue route, that makes an
        // unexpected reply with no status, as in the small table.
        player.setReply(c.method, c.path, FakeReply::raw(c.body, c.status.value_or(500)));
        // The probe is taken after the reply is staged, so the peak it reports is from the call
        // that reads the reply.
        const test::HeapPeak heap;
        const Seen result = seen(c.call(api, ip(), port()));
        EXPECT_EQ(QString::fromStdString(result.message), c.message);
        EXPECT_EQ(result.status, c.status);
        // The fake player and the transport hold the reply a few times over; a parse of the
        // whole reply would hold many times more.
        EXPECT_LE(heap.peakAbove(), 6 * std::size_t(c.body.size()));
        // Removes this case's override so the next route starts from the default replies.
        player.clearReplies();
    }
}

TEST_F(DeviceApiTest, AddressIsCheckedBeforeAnythingIsSent)
{
    // Refused inputs: empty, three parts, an octet over 255, non-ASCII, a space, a path, an
    // embedded port, a user part, a scheme, a leading hyphen, ports 0 and 65536, and stray
    // whitespace, '#' or a newline around an address.
    const std::vector<std::pair<QString, int>> refused = {
        {"", 8090},           {"192.168.1", 8090},  {"256.1.1.1", 8090},   {"écran", 8090},
        {"a b", 8090},        {"host/path", 8090},  {"1.2.3.4:80", 8090},  {"user@host", 8090},
        {"http://x", 8090},   {"-host", 8090},      {"127.0.0.1", 0},      {"127.0.0.1", 65536},
        {" 127.0.0.1", 8090}, {"127.0.0.1#", 8090}, {"127.0.0.1\n", 8090}, {"salle.local\n", 8090},
    };
    for (const auto &[address, port] : refused) {
        SCOPED_TRACE(address.toStdString() + ":" + std::to_string(port));
        const Seen result = seen(api.getInfo(address, port));
        // Only the prefix is checked; the rest of the message may name the fault.
        EXPECT_TRUE(result.message.starts_with("Adresse de l'écran invalide")) << result.message;
    }
    // No refused address produced a request, so the check runs before anything is sent.
    EXPECT_EQ(player.requestCount(), 0);
}

// Older versions stored addresses with zero-padded parts; read as octal, "127.0.0.010" would be
// 127.0.0.8, where nothing listens here.
TEST_F(DeviceApiTest, AStoredZeroPaddedAddressIsReadAsDecimal)
{
    QTcpServer tenth;
    // Port 0 lets the system pick a free port on the tenth loopback address.
    ASSERT_TRUE(tenth.listen(QHostAddress(QStringLiteral("127.0.0.10")), 0));
    // A short limit, since the server accepts the connection but never answers.
    DeviceApi quick(DeviceApi::Timeouts::uniform(300ms));
    // Connected, and never answered.
    EXPECT_EQ(seen(quick.getInfo(QStringLiteral("127.0.0.010"), tenth.serverPort())).message,
              kTimeout);
    // The pending connection shows the client went to .10, not to .8.
    EXPECT_TRUE(tenth.hasPendingConnections());
}

TEST_F(DeviceApiTest, RequestsRunSideBySideAndSurviveTheirClient)
{
    // The door reply is delayed 200 ms. The information request, started after it, still finishes
    // first only if the two run side by side.
    player.setReply("GET", "/door",
                    FakeReply{.body = R"({"door":{"state":"away"}})", .delayMs = 200});
    auto slow = api.door(ip(), port());
    auto fast = api.getInfo(ip(), port());
    // The fake player's default id.
    EXPECT_EQ(awaitTask(std::move(fast)).id, "fake-player-1");
    EXPECT_EQ(awaitTask(std::move(slow)).state(), QStringLiteral("away"));

    // A screen that closes drops its client mid-request: the request ends, nothing crashes.
    auto client = std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(3s));
    player.setReply("GET", "/info", FakeReply{.neverReply = true});
    // This is the player's third request in the test, after the door and the first information
    // request.
    auto orphan = client->getInfo(ip(), port());
    // Waits until the request has reached the player, so the drop below happens mid-request.
    ASSERT_TRUE(player.waitForRequestCount(3));
    // Destroying the client ends the pending task with the cancellation message instead of leaving
    // it waiting on a reply that never comes.
    client.reset();
    EXPECT_EQ(seen(std::move(orphan)).message, "Envoi annulé.");
}

TEST(DeviceApiContentType, FromTheNameExtension)
{
    // The extension is matched without regard to case. No extension, an unknown one or a bare
    // trailing dot gives the generic binary type.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"a.jpg", "image/jpeg"},
        {"a.JPG", "image/jpeg"},
        {"a.jpeg", "image/jpeg"},
        {"a.png", "image/png"},
        {"a.gif", "image/gif"},
        {"a.webp", "image/webp"},
        {"a.mp4", "video/mp4"},
        {"a.MOV", "video/quicktime"},
        {"a.m4v", "video/x-m4v"},
        {"a.webm", "video/webm"},
        {"notice.pdf", "application/pdf"},
        {"noextension", "application/octet-stream"},
        {"a.zzunknown", "application/octet-stream"},
        {"a.", "application/octet-stream"},
    };
    for (const auto &[name, type] : cases) {
        EXPECT_EQ(DeviceApi::guessContentType(name), type) << name;
    }
}

class DeviceApiUploadTest : public DeviceApiTest
{
  protected:
    // A shared, immutable manifest handed to each sendManifest call. Its name holds non-ASCII
    // text, so the part content is compared as UTF-8 bytes.
    std::shared_ptr<const Json> manifest = std::make_shared<const Json>(
        Json{{"version", "v-42"}, {"name", "Vitrine été"}, {"items", Json::array()}});
};

TEST_F(DeviceApiUploadTest, PartsGoInOrderWithNamesTypesAndContent)
{
    // The sizes cover an odd remainder, a small file, an empty file and a 3 MiB file written in
    // several chunks.
    const auto [photo, photoSha] = makeFile("photo.bin", 300 * 1024 + 7);
    const auto [notice, noticeSha] = makeFile("notice.bin", 12345);
    const auto [blob, blobSha] = makeFile("blob.bin", 0);
    const auto [clip, clipSha] = makeFile("clip.bin", 3 * 1024 * 1024);
    std::vector<std::pair<qint64, qint64>> progress;
    // Upload names differ from the local paths, which all end in .bin.
    awaitTask(api.sendManifest(
        ip(), port(), std::nullopt,
        {{"media_1.JPG", photo}, {"notice.pdf", notice}, {"donnees", blob}, {"media_2.mp4", clip}},
        manifest, [&](qint64 sent, qint64 total) { progress.emplace_back(sent, total); }));

    const test::FakeRequest request = player.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/playlist");
    EXPECT_FALSE(request.hasQuery);
    // The closing multipart boundary was received.
    EXPECT_TRUE(request.multipartClosed);
    struct Expected
    {
        const char *name;
        const char *fileName;
        const char *type;
        QByteArray sha;
    };
    // Compact dump() output is the exact content expected in the manifest part.
    const QByteArray manifestBytes = QByteArray::fromStdString(manifest->dump());
    // The manifest comes first, then the files in the given order. Each content type comes from
    // the name sent, not from the local path, so "donnees", which has no extension, gets the
    // generic type.
    const std::vector<Expected> expected = {
        {"manifest", "manifest.json", "application/json; charset=utf-8",
         QCryptographicHash::hash(manifestBytes, QCryptographicHash::Sha256).toHex()},
        {"media_1.JPG", "media_1.JPG", "image/jpeg", photoSha},
        {"notice.pdf", "notice.pdf", "application/pdf", noticeSha},
        {"donnees", "donnees", "application/octet-stream", blobSha},
        {"media_2.mp4", "media_2.mp4", "video/mp4", clipSha},
    };
    ASSERT_EQ(request.parts.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(request.parts[i].name, expected[i].name);
        EXPECT_EQ(request.parts[i].fileName, expected[i].fileName);
        EXPECT_EQ(request.parts[i].contentType, expected[i].type);
        EXPECT_EQ(request.parts[i].sha256Hex, expected[i].sha);
    }
    // Besides its digest, the manifest part is compared byte for byte.
    EXPECT_EQ(request.parts[0].content, manifestBytes);

    ASSERT_FALSE(progress.empty());
    // The last progress report gives the whole body, its Content-Length, as both sent and total.
    EXPECT_EQ(progress.back(), std::make_pair(request.contentLength, request.contentLength));
    // The pairs sort lexicographically, so with a constant total the sent count never goes down.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(DeviceApiUploadTest, FaceGoesInTheQuery)
{
    // Face "B" travels as the query face=B; the path stays /playlist.
    awaitTask(api.sendManifest(ip(), port(), QStringLiteral("B"), {}, manifest));
    EXPECT_TRUE(player.lastRequest().hasQuery);
    EXPECT_EQ(player.lastRequest().query, "face=B");
    EXPECT_EQ(player.lastRequest().path, "/playlist");
}

TEST_F(DeviceApiUploadTest, ARepeatedNameKeepsItsPlaceWithTheLaterContent)
{
    const auto [first, firstSha] = makeFile("first.bin", 1000);
    const auto [other, otherSha] = makeFile("other.bin", 2000);
    const auto [second, secondSha] = makeFile("second.bin", 3000);
    // The names are a, b, a: the second a.png replaces the first one's content but keeps the first
    // position.
    awaitTask(api.sendManifest(ip(), port(), std::nullopt,
                               {{"a.png", first}, {"b.png", other}, {"a.png", second}}, manifest));
    const auto parts = player.lastRequest().parts;
    // Three parts: the manifest plus two distinct names.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[1].name, "a.png");
    EXPECT_EQ(parts[1].sha256Hex, secondSha);
    EXPECT_EQ(parts[2].name, "b.png");
}

TEST_F(DeviceApiUploadTest, NothingIsSentWhenAFileIsMissingOrItsNameUnsafe)
{
    const auto [present, sha] = makeFile("present.bin", 100);
    // Two files are missing, and the message names only the first, media_2.mp4.
    EXPECT_EQ(seen(api.sendManifest(ip(), port(), std::nullopt,
                                    {{"media_1.png", present},
                                     {"media_2.mp4", folder.filePath("deleted.mp4")},
                                     {"media_3.mp4", folder.filePath("deleted-too.mp4")}},
                                    manifest))
                  .message,
              "Le fichier local de « media_2.mp4 » est introuvable (a-t-il été déplacé ou "
              "supprimé depuis ?). Ré-ouvrez le programme et remplacez ce média.");
    // A folder is not a media file either.
    EXPECT_TRUE(seen(api.sendManifest(ip(), port(), std::nullopt, {{"media_1.png", folder.path()}},
                                      manifest))
                    .message.find("introuvable") != std::string::npos);
    // Refused names: a quote, a parent step, a slash, a CR LF pair and an empty name.
    for (const char *name : {"a\"b.png", "../x.png", "a/b.png", "a\r\nX: y.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen(api.sendManifest(ip(), port(), std::nullopt, {{name, present}}, manifest))
                        .message.find("caractères interdits") != std::string::npos);
    }
    // None of the refused uploads sent a request.
    EXPECT_EQ(player.requestCount(), 0);
}

TEST_F(DeviceApiUploadTest, AFileThatShrinksBeforeItIsSentFailsTheUpload)
{
    const auto [video, sha] = makeFile("video.bin", 2 * 1024 * 1024);
    // Reading at 1 MiB/s keeps the 2 MiB file in flight long enough for the shrink to land before
    // the end.
    player.setReply("POST", "/playlist", FakeReply{.readBytesPerSecond = 1024 * 1024});
    bool shrunk = false;
    // Once bytes go out, the form counts on 2 MiB.
    auto upload = api.sendManifest(ip(), port(), std::nullopt, {{"media_1.mp4", video}}, manifest,
                                   [&, path = video](qint64 sent, qint64) {
                                       // Acts once, on the first report with bytes gone out.
                                       if (shrunk || sent == 0) return;
                                       shrunk = true;
                                       // Cuts the file to 1024 bytes, fewer than the length the
                                       // form already declared.
                                       QFile(path).resize(1024);
                                   });
    EXPECT_EQ(seen(std::move(upload)).message,
              "Le fichier local de « media_1.mp4 » ne peut pas être lu. Vérifiez qu'il est "
              "accessible, puis renvoyez le programme.");
    // The player never received the whole body.
    EXPECT_FALSE(player.lastRequest().bodyComplete);
}

TEST_F(DeviceApiUploadTest, OnlyAnOkStatusConfirmsTheUpload)
{
    // A reply longer than 200 characters; the message quotes its first 200 and then "…".
    const std::string longReply = R"({"status":"busy","detail":")" + std::string(300, 'z') + "\"}";
    // Only the exact string "ok" under "status" confirms. "OK", true or a missing key quote the
    // reply, and an empty body is an unexpected reply.
    const std::vector<std::pair<QByteArray, std::string>> cases = {
        {R"({"status":"ok","saved":3})", "ok"},
        {R"({"status":"error"})",
         R"(L'écran a répondu sans confirmer l'envoi ({"status":"error"}).)"},
        {R"({"status":"OK"})", R"(L'écran a répondu sans confirmer l'envoi ({"status":"OK"}).)"},
        {R"({"status":true})", R"(L'écran a répondu sans confirmer l'envoi ({"status":true}).)"},
        {"{}", "L'écran a répondu sans confirmer l'envoi ({})."},
        {QByteArray::fromStdString(longReply),
         "L'écran a répondu sans confirmer l'envoi (" + longReply.substr(0, 200) + "…)."},
        {"", kUnexpected},
    };
    for (const auto &[body, message] : cases) {
        SCOPED_TRACE(body.toStdString());
        player.setReply("POST", "/playlist", FakeReply::raw(body));
        EXPECT_EQ(seen(api.sendManifest(ip(), port(), std::nullopt, {}, manifest)).message,
                  message);
    }
}

// A player may answer a byte at a time, never silent for long: its whole reply must still come
// within the receive limit, counted from the end of the request (the whole programme for an
// upload), whether it announces its length or not.
TEST_F(DeviceApiUploadTest, AReplyThatTricklesEndsAtTheReceiveLimit)
{
    const QString media = makeFile("media.bin", 256 * 1024).first;
    const auto upload = [&](DeviceApi &a, int p) {
        return a.sendManifest(QStringLiteral("127.0.0.1"), p, std::nullopt,
                              {{"media_1.png", media}}, manifest);
    };
    const auto info = [](DeviceApi &a, int p) -> QCoro::Task<> {
        co_await a.getInfo(QStringLiteral("127.0.0.1"), p);
    };
    // About 4,000 bytes, eight every 50 ms: ten times the limit in all.
    test::WebReply withLength = test::WebReply::json(
        Json{{"status", "ok"}, {"id", "p-1"}, {"detail", std::string(4000, 'x')}});
    // Pieces come 50 ms apart, so no gap ever reaches the 500 ms receive limit.
    withLength.pieceMs = 50;
    // A chunked reply of one byte every 50 ms, without end.
    const test::WebReply withoutLength{.trickleMs = 50};
    struct Case
    {
        const char *name;
        std::function<QCoro::Task<>(DeviceApi &, int)> call;
        QByteArray method;
        const char16_t *path;
        test::WebReply reply;
    };
    const Case cases[] = {
        {"upload, with a length", upload, "POST", u"/playlist", withLength},
        {"upload, without a length", upload, "POST", u"/playlist", withoutLength},
        {"information, with a length", info, "GET", u"/info", withLength},
        {"information, without a length", info, "GET", u"/info", withoutLength},
    };
    // Every other limit far longer than the test.
    DeviceApi::Timeouts timeouts = DeviceApi::Timeouts::uniform(600s);
    // Only receive is short. Since a piece arrives every 50 ms, a silence timer would never fire,
    // so the failure must come from the deadline on the whole reply.
    timeouts.upload.receive = timeouts.info.receive = 500ms;
    DeviceApi strict(timeouts);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case, so its request count and idle state start clean.
        test::FakeWebHost host;
        host.setReply(c.method, c.path, c.reply);
        // 120 s is only a guard against hanging; the expected end comes after the 500 ms receive
        // limit.
        const std::optional<Seen> result = seenWithin(c.call(strict, host.port()), 120000);
        ASSERT_TRUE(result) << "still waiting for the reply";
        EXPECT_EQ(result->message, kTimeout);
        // One request, so the client did not retry after the timeout.
        ASSERT_EQ(host.requestCount(), 1);
        if (c.method == "POST") {
            EXPECT_TRUE(host.lastRequest().multipartClosed);
        }
        // Left mid-reply.
        EXPECT_TRUE(host.waitUntilIdle(120000));
    }
}

TEST_F(DeviceApiUploadTest, CancellingStopsTheUploadQuietly)
{
    const auto [video, sha] = makeFile("video.bin", 8 * 1024 * 1024);
    // Reading at 2 MiB/s keeps the 8 MiB body in flight when the cancel fires.
    player.setReply("POST", "/playlist", FakeReply{.readBytesPerSecond = 2 * 1024 * 1024});
    CancelToken token;
    qint64 sentWhenCancelled = 0;
    auto upload = api.sendManifest(
        ip(), port(), std::nullopt, {{"media_1.mp4", video}}, manifest,
        [&](qint64 sent, qint64) {
            // Cancels once past 64 KiB. The token check stops later reports from overwriting
            // sentWhenCancelled.
            if (sent > 64 * 1024 && !token.isCancelled()) {
                sentWhenCancelled = sent;
                token.cancel();
            }
        },
        token);
    // Cancellation throws UploadCancelled rather than a ServiceError, so seen would not catch it.
    EXPECT_THROW(awaitTask(std::move(upload)), UploadCancelled);
    EXPECT_GT(sentWhenCancelled, 0);
    EXPECT_FALSE(player.lastRequest().bodyComplete);

    // Cancelled before it starts: not even a connection.
    const int connections = player.connectionCount();
    // The token is already cancelled, so this send stops before opening a connection.
    EXPECT_THROW(awaitTask(api.sendManifest(ip(), port(), std::nullopt, {}, manifest, {}, token)),
                 UploadCancelled);
    EXPECT_EQ(player.connectionCount(), connections);
}

// The form is written on a worker: a screen that closes meanwhile drops its client, and the send
// ends as cancelled without reaching the player.
TEST_F(DeviceApiUploadTest, AClientDroppedWhileItsFormIsWrittenSendsNothing)
{
    const QString path = makeFile("d.bin", 100).first;
    QList<PlaylistUploadFile> files;
    // 200 parts, all from the same 100-byte file.
    for (int i = 0; i < 200; ++i)
        files.append({QStringLiteral("document-%1.pdf").arg(i), path});
    auto client = std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(3s));
    const int connections = player.connectionCount();
    auto upload = client->sendManifest(ip(), port(), std::nullopt, files, manifest);
    // The client is dropped as soon as the call returns.
    client.reset();
    EXPECT_THROW(awaitTask(std::move(upload)), UploadCancelled);
    // The connection count did not change: nothing reached the player.
    EXPECT_EQ(player.connectionCount(), connections);
}

// A screen that closes drops its client in the middle of an upload: the send ends at once as
// cancelled, whatever the player does, and the player sees the connection go. Only the drop can
// end it: the limits are far longer than the test. The body is a few times what the loopback
// buffers hold, and the steady reader takes seconds over it, so the drop comes mid-way however
// slow the machine; the waits are guards only.
TEST_F(DeviceApiUploadTest, AClientDroppedDuringItsUploadEndsIt)
{
    constexpr int kGuardMs = 120000;
    const QString video = makeFile("video.bin", 8 * 1024 * 1024).first;
    struct Case
    {
        const char *name;
        FakeReply reply;
        // Dropped once the player has read the whole body; otherwise once 1 MiB has gone.
        bool wholeBodyRead;
    };
    const Case cases[] = {
        {"stops reading", FakeReply{.stopReadingBody = true}, false},
        {"reads steadily", FakeReply{.readBytesPerSecond = 512 * 1024}, false},
        {"reads everything and answers late", FakeReply{.neverReply = true}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        player.setReply("POST", "/playlist", c.reply);
        // 600 s limits, so only the drop can end the send.
        auto client = std::make_unique<DeviceApi>(DeviceApi::Timeouts::uniform(600s));
        const int before = player.requestCount();
        // Updated by each progress report; the wait below watches it pass 1 MiB.
        qint64 gone = 0;
        auto upload = client->sendManifest(ip(), port(), std::nullopt, {{"media_1.mp4", video}},
                                           manifest, [&gone](qint64 sent, qint64) { gone = sent; });
        // The third case must wait for the full body to arrive before dropping the client.
        if (c.wholeBodyRead) {
            ASSERT_TRUE(player.waitForRequestCount(before + 1, kGuardMs));
            ASSERT_TRUE(player.waitForLastBody(kGuardMs));
        } else {
            // The other cases drop the client once more than 1 MiB has gone.
            ASSERT_EVENTUALLY(gone > 1024 * 1024, kGuardMs);
        }
        client.reset();
        EXPECT_THROW(awaitTask(std::move(upload)), UploadCancelled);
        // bodyComplete is true only in the case where the player read everything.
        EXPECT_EQ(player.lastRequest().bodyComplete, c.wholeBodyRead);
        // The player sees the connection close.
        EXPECT_TRUE(player.waitUntilIdle(kGuardMs));
    }
}

// A player may refuse an upload (or take it) before it has read the body, answer and close: the
// write then fails under the client, and the player's answer is what counts.
TEST_F(DeviceApiUploadTest, AnAnswerSentBeforeTheBodyWasReadIsTheOutcome)
{
    // Far more than the loopback buffers take in, so the client is still writing at the close.
    const auto [video, sha] = makeFile("video.bin", 16 * 1024 * 1024);
    // Status, body and the outcome expected when the player answers before reading the body; a 200
    // "ok" answer counts as success.
    const std::vector<std::tuple<int, QByteArray, Seen>> cases = {
        {500,
         R"({"message":"Disque plein"})",
         {"Erreur sur l'écran lors de l'écriture du programme : Disque plein", 500}},
        {503,
         R"({"message":"Occupé"})",
         {"L'écran a répondu avec une erreur (code 503) : Occupé", 503}},
        {200, R"({"status":"ok"})", {"ok", std::nullopt}},
    };
    for (const auto &[status, body, expected] : cases) {
        SCOPED_TRACE(status);
        // Several rounds: whichever of the failed write and the readable answer the client
        // notices first, the answer wins.
        for (int round = 0; round < 5; ++round) {
            // The answer goes out first and the connection closes while the client is still
            // writing the 16 MiB.
            FakeReply reply = FakeReply::raw(body, status);
            reply.answerBeforeBody = true;
            player.setReply("POST", "/playlist", reply);
            const Seen result = seen(
                api.sendManifest(ip(), port(), std::nullopt, {{"media_1.mp4", video}}, manifest));
            EXPECT_EQ(result.message, expected.message);
            EXPECT_EQ(result.status, expected.status);
            // In every round the client was still writing when the player closed.
            EXPECT_FALSE(player.lastRequest().bodyComplete);
        }
    }
}

// The send limit is about silence, not duration: a player that stops reading is given up on,
// one that reads slowly but steadily gets the whole programme.
TEST_F(DeviceApiUploadTest, SendLimitIsOnInactivity)
{
    // Larger than what the loopback socket buffers take in without a reader. The limit is wide
    // beside the pauses of a loaded machine, and the steady reading lasts twice as long.
    const auto [video, sha] = makeFile("video.bin", 16 * 1024 * 1024);
    // 4 s for every phase, including the upload's limits set on the next line.
    DeviceApi::Timeouts timeouts = DeviceApi::Timeouts::uniform(4s);
    timeouts.upload = HttpTimeLimits::uniform(4s);
    DeviceApi strict(timeouts);
    const auto send = [&] {
        return seen(
            strict.sendManifest(ip(), port(), std::nullopt, {{"media_1.mp4", video}}, manifest));
    };

    // The player stops reading, so the send stalls once the socket buffers fill, and 4 s of
    // silence ends it.
    player.setReply("POST", "/playlist", FakeReply{.stopReadingBody = true});
    EXPECT_EQ(send().message, kTimeout);

    // At 2 MiB/s the 16 MiB take about 8 s, twice the limit, yet the send succeeds because bytes
    // keep moving.
    player.setReply("POST", "/playlist", FakeReply{.readBytesPerSecond = 2 * 1024 * 1024});
    EXPECT_EQ(send().message, "ok");
    // value(1) is the media part after the manifest. It returns an empty part if absent, so a
    // short list fails the comparison instead of crashing.
    EXPECT_EQ(player.lastRequest().parts.value(1).sha256Hex, sha);
}

} // namespace
} // namespace vp
