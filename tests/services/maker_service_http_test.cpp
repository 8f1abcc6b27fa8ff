// The calls of the maker's web service: every status is an answer, every failure to get one is
// status 0, and the two file uploads stream their form with progress.
#include "services/accounts/meta_api.h"
#include "services/accounts/tiktok_api.h"
#include "services/http/maker_service_http.h"
#include "support/await_task.h"
#include "support/closed_port.h"
#include "support/fake_maker_service.h"
#include "support/fake_player.h"
#include "support/test_certificates.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using vp::test::awaitTask;
using vp::test::FakeMakerService;
using vp::test::WebReply;

namespace vp {
namespace {

WebReply stalled()
{
    WebReply reply;
    reply.neverReply = true;
    return reply;
}

WebReply redirect()
{
    WebReply reply = WebReply::raw("", 302);
    reply.headers = {{"Location", "https://127.0.0.1:1/elsewhere"}};
    return reply;
}

struct ResultCase
{
    const char *name;
    WebReply reply;
    int status;
    Json body;
    // What error() reads; a bare 413 reads as "too_big" (the Canva texts have none of their own
    // for it and still say "Erreur du site (413).").
    const char *error;
};

TEST(MakerServiceHttp, everyStatusIsAnAnswerAndEveryFailureIsStatusZero)
{
    FakeMakerService service;
    ASSERT_TRUE(service.isListening())
        << vp::test::TestCertificates::instance().error().toStdString();
    const Json refusal = {{"error", "revoked"}};
    const ResultCase cases[] = {
        {"ok", WebReply::json({{"state", "connected"}}), 200, {{"state", "connected"}}, ""},
        {"unauthorised",
         WebReply::json({{"error", "nope"}}, 401),
         401,
         {{"error", "nope"}},
         "nope"},
        {"forbidden", WebReply::json(refusal, 403), 403, refusal, "revoked"},
        {"missing", WebReply::json(Json::object(), 404), 404, Json::object(), ""},
        {"tooBigBare", WebReply::raw("<html>too large</html>", 413, "text/html"), 413,
         Json::object(), "too_big"},
        {"tooBigNamed",
         WebReply::json({{"error", "bad_media"}}, 413),
         413,
         {{"error", "bad_media"}},
         "bad_media"},
        {"serverError", WebReply::raw("Internal error", 500, "text/plain"), 500, Json::object(),
         ""},
        {"array", WebReply::json(Json::array({1, 2})), 200, Json::object(), ""},
        {"text", WebReply::raw("bonjour", 200, "text/plain"), 200, Json::object(), ""},
        {"empty", WebReply::raw("", 200), 200, Json::object(), ""},
        {"errorNotText", WebReply::json({{"error", 7}}, 413), 413, {{"error", 7}}, "too_big"},
        // Never followed: the secret would go with it.
        {"redirect", redirect(), 302, Json::object(), ""},
        {"stall", stalled(), 0, Json::object(), ""},
    };
    // Only the stalled answer meets the short limit; the others get one that a loaded machine
    // never reaches.
    MakerServiceHttp http(service.options(10s));
    MakerServiceHttp impatient(service.options(400ms));
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = u"/case/"_s + QLatin1String(c.name);
        service.reply(path, c.reply);
        MakerServiceHttp &client = c.reply.neverReply ? impatient : http;
        const MakerAnswer reply = awaitTask(client.post(path, Json{{"connection", "c1"}}));
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(reply.error().toStdString(), c.error);
        EXPECT_EQ(service.lastPath(), path);
        EXPECT_EQ(service.lastJson(), (Json{{"connection", "c1"}}));
        EXPECT_EQ(service.lastRequest().header("content-type"), "application/json");
    }
    EXPECT_EQ(service.requestCount(), int(std::size(cases)));
}

TEST(MakerServiceHttp, noAnswerIsStatusZeroWithAnEmptyBody)
{
    FakeMakerService service;
    service.reply("/meta/start", WebReply::json({{"connection", "c1"}}));

    MakerServiceOptions refused = service.options();
    refused.baseUrl = u"https://127.0.0.1:%1"_s.arg(vp::test::closedPort());
    // The system's authorities only: the test certificate is not trusted.
    MakerServiceOptions untrusted = service.options();
    untrusted.trustedAuthorities.clear();
    // Plain http anywhere but on loopback would carry the secret in the clear.
    MakerServiceOptions plain = service.options();
    plain.baseUrl = u"http://maker.example.org"_s;
    MakerServiceOptions blank = service.options();
    blank.baseUrl.clear();

    for (const auto &[name, options] : {std::pair{"refused", refused},
                                        {"untrusted", untrusted},
                                        {"plain", plain},
                                        {"blank", blank}}) {
        SCOPED_TRACE(name);
        MetaApi api(options);
        const MakerAnswer result = awaitTask(api.start());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.body, Json::object());
        EXPECT_EQ(result.error(), u""_s);
    }
    EXPECT_EQ(service.requestCount(), 0);
}

TEST(MakerServiceHttp, droppingTheClientEndsItsCallWithStatusZero)
{
    FakeMakerService service;
    service.reply("/meta/status", stalled());
    auto api = std::make_unique<MetaApi>(service.options());
    QCoro::Task<MakerAnswer> call = api->status(MetaConnection{u"c1"_s, u"s1"_s, std::nullopt});
    ASSERT_TRUE(service.host().waitForRequestCount(1));
    api.reset();
    EXPECT_EQ(awaitTask(std::move(call)).status, 0);
}

TEST(MakerServiceHttp, fileNameIsWhatFollowsTheLastSeparator)
{
    const std::pair<const char *, const char *> cases[] = {
        {R"(C:\Users\Salle\Vidéos\accueil.mp4)", "accueil.mp4"},
        {"/home/salle/vitrel_media/photo 1.jpg", "photo 1.jpg"},
        {R"(C:\mixed/dir\clip.mov)", "clip.mov"},
        {"bare.png", "bare.png"},
        {"dossier/", ""},
    };
    for (const auto &[path, name] : cases) {
        EXPECT_EQ(MakerServiceHttp::fileNameOf(QString::fromUtf8(path)), QString::fromUtf8(name))
            << path;
    }
}

class Upload : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QByteArray content(3 * 1024 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char(i * 31 % 251);
        path = folder.filePath(u"accueil été.mp4"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        size = content.size();
    }

    // Progress reports in order; checks that they only grow and end at the total.
    void expectProgressComplete()
    {
        ASSERT_FALSE(progress.isEmpty());
        for (qsizetype i = 1; i < progress.size(); ++i) {
            EXPECT_LE(progress[i - 1].first, progress[i].first);
            EXPECT_EQ(progress[i].second, progress[0].second);
        }
        EXPECT_GT(progress.last().second, size);
        EXPECT_EQ(progress.last().first, progress.last().second);
    }

    MakerServiceHttp::Progress recorder()
    {
        return [this](qint64 sent, qint64 total) { progress.append({sent, total}); };
    }

    QTemporaryDir folder;
    QString path;
    QByteArray sha256;
    qint64 size = 0;
    QList<QPair<qint64, qint64>> progress;
    FakeMakerService service;
};

TEST_F(Upload, metaPublishSendsItsFieldsInOrderThenTheFile)
{
    service.reply("/meta/publish", WebReply::json({{"job", "j1"}, {"done", false}}));
    MetaApi api(service.options());
    const MetaConnection connection{u"c1"_s, u"s1"_s, std::nullopt};
    const MakerAnswer result = awaitTask(
        api.publish(connection, u"Bonne année « 2027 »\nà tous"_s, true, path, false, recorder()));

    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body["job"], "j1");
    EXPECT_EQ(service.lastPath(), u"/meta/publish"_s);
    EXPECT_EQ(service.lastFields(), (QList<QPair<QString, QString>>{
                                        {u"connection"_s, u"c1"_s},
                                        {u"secret"_s, u"s1"_s},
                                        {u"facebook"_s, u"1"_s},
                                        {u"instagram"_s, u"0"_s},
                                        {u"caption"_s, u"Bonne année « 2027 »\nà tous"_s},
                                    }));
    const vp::test::WebRequest request = service.lastRequest();
    ASSERT_EQ(request.parts.size(), 6);
    EXPECT_EQ(request.parts.last().name, u"file"_s);
    EXPECT_EQ(request.parts.last().fileName, u"accueil été.mp4"_s);
    EXPECT_EQ(request.parts.last().length, size);
    EXPECT_EQ(request.parts.last().sha256Hex, sha256);
    EXPECT_TRUE(request.multipartClosed);
    expectProgressComplete();
    EXPECT_EQ(progress.last().second, request.bodyLength);
}

TEST_F(Upload, tiktokUploadSendsTheLinkThenTheFile)
{
    service.reply("/tiktok/upload", WebReply::json({{"tiktok", {{"state", "processing"}}}}));
    TikTokApi api(service.options());
    const MakerAnswer result = awaitTask(api.upload({u"t1"_s, u"ts1"_s}, path, recorder()));

    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(PublishTarget::fromJson(result.body["tiktok"]).state, u"processing"_s);
    EXPECT_EQ(service.lastFields(), (QList<QPair<QString, QString>>{{u"connection"_s, u"t1"_s},
                                                                    {u"secret"_s, u"ts1"_s}}));
    ASSERT_EQ(service.lastRequest().parts.size(), 3);
    EXPECT_EQ(service.lastRequest().parts.last().sha256Hex, sha256);
    expectProgressComplete();
}

// Nothing is sent for a file that cannot be read, and both social clients tell the caller about
// the file on this computer, not about the site.
TEST_F(Upload, anUnreadableFileSendsNothing)
{
    const QString gone = folder.filePath(u"disparu.mp4"_s);
    MetaApi meta(service.options());
    TikTokApi tiktok(service.options());
    const std::function<QCoro::Task<MakerAnswer>()> uploads[] = {
        [&] {
            return meta.publish({u"c1"_s, u"s1"_s, std::nullopt}, u""_s, true, gone, true);
        },
        [&] {
            return tiktok.upload({u"t1"_s, u"ts1"_s}, gone);
        },
    };
    for (const auto &upload : uploads) {
        try {
            awaitTask(upload());
            ADD_FAILURE() << "sent a file that is not there";
        } catch (const ServiceError &error) {
            EXPECT_TRUE(error.message().startsWith(
                u"Impossible de lire le fichier « disparu.mp4 » : fichier ou dossier introuvable"_s))
                << error.message().toStdString();
        }
    }
    EXPECT_EQ(service.requestCount(), 0);
}

// The send limit is a limit on silence: a slow line that keeps moving is not cut, one that stops
// is. The player fake reads at a set pace over plain http on loopback.
TEST_F(Upload, theSendLimitIsALimitOnSilence)
{
    // The player reads at a steady pace for twice the limit in all, while the gaps between its
    // reads stay far below the limit, whatever the socket buffers hold; the limit itself is wide
    // beside the pauses of a loaded machine.
    QByteArray big(16 * 1024 * 1024, 'v');
    const QString bigPath = folder.filePath(u"long.mp4"_s);
    QFile file(bigPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(big);
    file.close();

    vp::test::FakePlayer slow;
    vp::test::FakeReply paced = vp::test::FakeReply::json({{"job", "j1"}});
    paced.readBytesPerSecond = 2 * 1024 * 1024;
    slow.setReply("POST", u"/wp-json/vitrel/v1/tiktok/upload"_s, paced);
    vp::test::FakePlayer stuck;
    vp::test::FakeReply silent = vp::test::FakeReply::json({{"job", "j1"}});
    silent.stopReadingBody = true;
    stuck.setReply("POST", u"/wp-json/vitrel/v1/tiktok/upload"_s, silent);

    MakerServiceOptions options = service.options(10s);
    options.upload.send = 4s;
    options.baseUrl = u"http://127.0.0.1:%1"_s.arg(slow.port());
    const MakerAnswer moving =
        awaitTask(TikTokApi(options).upload({u"t1"_s, u"ts1"_s}, bigPath, recorder()));
    EXPECT_EQ(moving.status, 200);
    ASSERT_TRUE(slow.waitForLastBody());
    EXPECT_EQ(slow.lastRequest().parts.last().length, big.size());

    options.baseUrl = u"http://127.0.0.1:%1"_s.arg(stuck.port());
    const MakerAnswer stopped = awaitTask(TikTokApi(options).upload({u"t1"_s, u"ts1"_s}, bigPath));
    EXPECT_EQ(stopped.status, 0);
}

} // namespace
} // namespace vp
