/*
 * Checks UnsplashClient against fake web hosts. search sends the trimmed query with 24 per page
 * and the Client-ID header, and turns each result into a photo with id, thumbnail, picture
 * address, download location and description. notifyDownload reaches only the photo service's own
 * host, over HTTPS and with the key. downloadBytes fetches pictures over HTTPS only and without
 * the key, within a size limit, accepting them only when the bytes look like an image.
 * looksLikeImage is checked on file signatures.
 */
#include "services/http/unsplash_client.h"
#include "support/lookup_fixture.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

using test::awaitTask;
using test::FakeWebHost;
using test::WebReply;

const QString kSearch = QStringLiteral("/search/photos");
const QByteArray kAuthorization = "Client-ID unsplash-DUMMY-key-0004-abcdefghijklmnopqrstu";
// The eight-byte PNG signature followed by zeros, 108 bytes in all, which is enough for
// looksLikeImage to accept it.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, '\0');

Json photoEntry(const char *id, Json urls, const char *description = "")
{
    return {{"id", id},
            {"urls", std::move(urls)},
            {"links", {{"download_location", std::string("https://dl/") + id}}},
            {"alt_description", description}};
}

TEST(UnsplashClient, searchSendsTheQueryAndReadsThePhotos)
{
    FakeWebHost host;
    // Only a, b and f come back: c has no regular or full picture, the fourth has an empty id and
    // e has no thumbnail. b shows the full picture standing in for a missing regular one. f,
    // without links or alt_description, gets an empty location and description, and a's
    // description is trimmed.
    host.setReply(
        "GET", kSearch,
        WebReply::json({{"results",
                         {photoEntry("a", {{"thumb", "t-a"}, {"regular", "r-a"}, {"full", "f-a"}},
                                     "  un chat  "),
                          photoEntry("b", {{"thumb", "t-b"}, {"full", "f-b"}}),
                          photoEntry("c", {{"thumb", "t-c"}}),
                          photoEntry("", {{"thumb", "t-d"}, {"regular", "r-d"}}),
                          photoEntry("e", {{"regular", "r-e"}}),
                          {{"id", "f"}, {"urls", {{"thumb", "t-f"}, {"regular", "r-f"}}}}}}}));
    UnsplashClient client(test::lookupKeys(host.hostSetting()), test::lookupOptions());
    const QList<UnsplashPhoto> expected = {
        {u"a"_s, u"t-a"_s, u"r-a"_s, u"https://dl/a"_s, u"un chat"_s},
        {u"b"_s, u"t-b"_s, u"f-b"_s, u"https://dl/b"_s, u""_s},
        {u"f"_s, u"t-f"_s, u"r-f"_s, {}, {}}};
    EXPECT_EQ(awaitTask(client.search(u" chat & chien+# "_s)), expected);
    const test::WebRequest request = host.lastRequest();
    EXPECT_EQ(request.path, kSearch);
    EXPECT_EQ(request.queryValue("query"), "chat & chien+#");
    EXPECT_EQ(request.queryValue("per_page"), "24");
    EXPECT_EQ(request.header("authorization"), kAuthorization);

    // An empty query resolves to an empty list without a request, leaving the count at one.
    EXPECT_TRUE(awaitTask(client.search(u""_s)).isEmpty());
    EXPECT_EQ(host.requestCount(), 1);

    host.setReply("GET", kSearch, WebReply::json({{"errors", {"OAuth error"}}}, 401));
    EXPECT_EQ(test::failureOf<ServiceError>(client.search(u"chat"_s)),
              "Recherche impossible (code 401) : accès non autorisé. Vérifiez la clé Unsplash "
              "dans " +
                  test::settingsFile() + ".");
}

// The access key goes to the photo service's own host, and nowhere else.
TEST(UnsplashClient, notifiesTheServiceOnly)
{
    FakeWebHost service(FakeWebHost::Security::tls);
    FakeWebHost elsewhere(FakeWebHost::Security::tls);
    ASSERT_TRUE(service.isListening());
    service.setReply("GET", "/photos/a/download", WebReply::json({{"url", "x"}}));
    service.setReply("GET", "/photos/b/download", WebReply::json({}, 500));
    UnsplashClient client(test::lookupKeys(service.hostSetting()), test::lookupOptions());

    // Each notification is awaited, so the request counts below are read only after it has
    // finished.
    const auto notify = [&](const QString &location) {
        awaitTask(client.notifyDownload({u"a"_s, u"t"_s, u"https://img/a"_s, location, {}}));
    };
    notify(service.url("/photos/a/download?ixid=1"));
    ASSERT_EQ(service.requestCount(), 1);
    EXPECT_EQ(service.lastRequest().header("authorization"), kAuthorization);
    // The location's own query string is kept when the request is sent.
    EXPECT_EQ(service.lastRequest().queryValue("ixid"), "1");

    // A failing notification changes nothing for the caller.
    notify(service.url("/photos/b/download"));
    // The 500 answer still counts as a request made, yet awaiting the notification does not throw.
    EXPECT_EQ(service.requestCount(), 2);

    // The refused locations are another host, plain http on the service's port, a user name in the
    // address, and an empty location. None of them may reach either host.
    notify(elsewhere.url("/photos/a/download"));
    notify(QStringLiteral("http://127.0.0.1:%1/photos/a/download").arg(service.port()));
    notify(QStringLiteral("https://user@127.0.0.1:%1/photos/a/download").arg(service.port()));
    notify(QString());
    // Let any stray request arrive before counting.
    elsewhere.waitForRequestCount(1, 200);
    EXPECT_EQ(elsewhere.requestCount(), 0);
    EXPECT_EQ(service.requestCount(), 2);
}

TEST(UnsplashClient, downloadsPicturesOverHttpsOnly)
{
    FakeWebHost images(FakeWebHost::Security::tls);
    ASSERT_TRUE(images.isListening());
    images.setReply("GET", "/photo.png", WebReply::raw(kPng, 200, "image/png"));
    images.setReply("GET", "/page.html", WebReply::raw("<html>hello</html>", 200, "text/html"));
    images.setReply("GET", "/empty", WebReply::raw("", 200, "image/jpeg"));
    images.setReply("GET", "/huge.png", WebReply::raw(kPng + QByteArray(4096, 'x'), 200));
    images.setReply("GET", "/gone.png", WebReply::json({}, 404));

    LookupOptions options = test::lookupOptions();
    // kPng is 108 bytes, under this limit, while huge.png adds 4096 bytes and exceeds it.
    options.maxPhotoBytes = 1024;
    // Served from this computer: the photo service is set on it too, as only tests do.
    UnsplashClient client(test::lookupKeys(QStringLiteral("127.0.0.1:1")), options);
    const auto download = [&](const QString &url) {
        return client.downloadBytes({u"a"_s, u"t"_s, url, {}, {}});
    };

    EXPECT_EQ(awaitTask(download(images.url("/photo.png"))), kPng);
    // The picture request carries no authorization header, so the key goes only to the service.
    EXPECT_FALSE(images.lastRequest().hasHeader("authorization"));
    // An empty body served with an image type resolves to empty bytes, not a failure.
    EXPECT_TRUE(awaitTask(download(images.url("/empty"))).isEmpty());

    const std::string prefix = "Téléchargement de la photo impossible : ";
    EXPECT_EQ(test::failureOf<ServiceError>(download(images.url("/page.html"))),
              prefix + "le fichier reçu n'est pas une image.");
    EXPECT_EQ(test::failureOf<ServiceError>(download(images.url("/huge.png"))),
              prefix + "photo trop volumineuse.");
    EXPECT_EQ(test::failureOf<ServiceError>(download(images.url("/gone.png"))),
              prefix + "ressource introuvable.");
    // The http address must be refused before any request is made, so the count is taken before
    // and compared after.
    const int before = images.requestCount();
    EXPECT_EQ(test::failureOf<ServiceError>(
                  download(QStringLiteral("http://127.0.0.1:%1/photo.png").arg(images.port()))),
              prefix + "adresse de la photo non sécurisée ou invalide.");
    EXPECT_EQ(images.requestCount(), before);

    // An answer of the real service naming this computer (or its network) is not followed.
    UnsplashClient real(test::lookupKeys(QStringLiteral("api.unsplash.com")), options);
    // With the service set to its public host, an address on this computer fails as ServiceError
    // and no request reaches the images host.
    EXPECT_THROW(awaitTask(real.downloadBytes({u"a"_s, u"t"_s, images.url("/photo.png"), {}, {}})),
                 ServiceError);
    EXPECT_EQ(images.requestCount(), before);
}

TEST(UnsplashClient, recognisesPictures)
{
    // Some cases share a container start and differ only in the tag after it. An mp4 brand or a
    // WAVE tag is refused, while the avif brand and the WEBP tag are accepted. A single byte is
    // too short to tell.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool image;
    } cases[] = {
        {"jpeg", QByteArray("\xFF\xD8\xFF\xE0", 4), true},
        {"png", kPng, true},
        {"gif", "GIF89a....", true},
        {"webp", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
        {"avif",
         QByteArray("\0\0\0\x1C"
                    "ftypavif",
                    12),
         true},
        {"mp4",
         QByteArray("\0\0\0\x1C"
                    "ftypisom",
                    12),
         false},
        {"riff wave", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), false},
        {"json", "{\"errors\":[]}", false},
        {"short", "\xFF", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UnsplashClient::looksLikeImage(c.bytes), c.image) << c.name;
    }
}

} // namespace
} // namespace vp
