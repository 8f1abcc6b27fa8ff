/*
 * Searches a photo service, reports downloads back to it and fetches chosen photos as bytes.
 * search sends the access key in a Client-ID header, and readPhotos keeps only results with an id,
 * a thumbnail and a display address. notifyDownload and downloadBytes use addresses taken from an
 * answer, so each checks them first. The notice goes only to the service's own origin with the
 * key. The photo goes without the key, over https, to public peers, or also to loopback when the
 * service is on loopback. Downloaded bytes must start like a known image format.
 */
#include "services/http/unsplash_client.h"

#include "config/api_keys.h"

namespace vp {

namespace {

QList<UnsplashPhoto> readPhotos(const Json &answer)
{
    QList<UnsplashPhoto> photos;
    const Json *results = LookupHttp::arrayAt(answer, "results");
    if (!results) return photos;
    const Json empty = Json::object();
    for (const Json &entry : *results) {
        const Json *urls = LookupHttp::objectAt(entry, "urls");
        const Json *links = LookupHttp::objectAt(entry, "links");
        // A result lacking urls or links reads through an empty object, so its fields come out
        // empty and the check below decides whether to keep it.
        if (!urls) urls = &empty;
        if (!links) links = &empty;
        UnsplashPhoto photo;
        photo.id = LookupHttp::text(entry, "id");
        photo.thumbUrl = LookupHttp::text(*urls, "thumb");
        photo.url = LookupHttp::text(*urls, "regular");
        // The regular size is preferred; full is used only when regular is missing or empty.
        if (photo.url.isEmpty()) photo.url = LookupHttp::text(*urls, "full");
        photo.downloadLocation = LookupHttp::text(*links, "download_location");
        photo.description = LookupHttp::text(entry, "alt_description").trimmed();
        // The download location and description may be empty; only id, thumbnail and address are
        // required.
        if (photo.id.isEmpty() || photo.thumbUrl.isEmpty() || photo.url.isEmpty()) continue;
        photos.append(std::move(photo));
    }
    return photos;
}

QString downloadFailureText(const QString &description)
{
    return QStringLiteral("Téléchargement de la photo impossible : ") + description +
           QLatin1Char('.');
}

} // namespace

UnsplashClient::UnsplashClient(const ApiKeys &keys, LookupOptions options)
    : m_key(keys.unsplashAccessKey), m_host(keys.unsplashHost), m_http(std::move(options))
{}

QCoro::Task<QList<UnsplashPhoto>> UnsplashClient::search(QString query)
{
    query = query.trimmed();
    if (query.isEmpty()) co_return {};
    if (m_key.trimmed().isEmpty()) throw ServiceError(missingKeyText(QStringLiteral("Unsplash")));
    LookupRequest request;
    // At most 24 photos are asked for per search.
    request.url = LookupHttp::serviceUrl(m_host, QStringLiteral("/search/photos"),
                                         {{QStringLiteral("query"), query},
                                          {QStringLiteral("per_page"), QStringLiteral("24")}})
                      .value_or(QUrl());
    request.headers.append({"Authorization", "Client-ID " + m_key.toUtf8()});
    request.limits = m_http.options().photoSearch;
    LookupAnswer answer = co_await m_http.send(std::move(request));
    std::optional<Json> body = answer.ok() ? answer.json() : std::nullopt;
    if (!answer.ok()) throw ServiceError(searchFailureText(answer, QStringLiteral("Unsplash")));
    co_return readPhotos(*body);
}

QCoro::Task<> UnsplashClient::notifyDownload(UnsplashPhoto photo)
{
    if (photo.downloadLocation.isEmpty()) co_return;
    // StrictMode makes a malformed address invalid instead of repaired, so it fails the checks
    // below.
    const QUrl location(photo.downloadLocation, QUrl::StrictMode);
    // The service address with an empty path stands for its origin. Comparing origins also rules
    // out a different scheme or port, and a user-info part is refused outright.
    const std::optional<QUrl> service = LookupHttp::serviceUrl(m_host, QString());
    // The address comes from an answer: the key must not follow it anywhere but to the service.
    if (!service || !location.isValid() || location.host().isEmpty() ||
        !location.userInfo().isEmpty() ||
        LookupHttp::origin(location) != LookupHttp::origin(*service)) {
        co_return;
    }
    LookupRequest request;
    request.url = location;
    request.headers.append({"Authorization", "Client-ID " + m_key.toUtf8()});
    // The request carries the key, which is why the origin check above must pass first.
    request.limits = m_http.options().downloadNotice;
    // Its outcome changes nothing for the user.
    co_await m_http.send(std::move(request));
}

QCoro::Task<QByteArray> UnsplashClient::downloadBytes(UnsplashPhoto photo)
{
    const QUrl url(photo.url, QUrl::StrictMode);
    // Plain http is refused here even though the service itself may be on loopback.
    if (!url.isValid() || url.host().isEmpty() || url.scheme() != QLatin1String("https")) {
        throw ServiceError(
            downloadFailureText(QStringLiteral("adresse de la photo non sécurisée ou invalide")));
    }
    LookupRequest request;
    request.url = url;
    // The photo request carries no Authorization header, so the key never reaches the photo's
    // host.
    request.limits = m_http.options().photoDownload;
    request.maxBytes = m_http.options().maxPhotoBytes;
    // The address comes from an answer: it must not reach into the computer or its network.
    const std::optional<QUrl> service = LookupHttp::serviceUrl(m_host, QString());
    // When the configured service is itself on loopback, loopback photo addresses are allowed too;
    // otherwise only public peers are.
    request.peers = service && HttpTransport::isLoopbackHost(service->host())
                        ? HttpPeers::publicOrLoopback
                        : HttpPeers::publicOnly;
    LookupAnswer answer = co_await m_http.send(std::move(request));
    if (!answer.ok()) {
        // A photo over maxPhotoBytes gets its own wording; other failures use the answer's
        // description.
        const QString description = answer.failure == HttpFailure::tooLarge
                                        ? QStringLiteral("photo trop volumineuse")
                                        : answer.description();
        throw ServiceError(downloadFailureText(description));
    }
    // Empty bytes skip the image check and are returned as they are.
    if (!answer.bytes.isEmpty() && !looksLikeImage(answer.bytes)) {
        throw ServiceError(
            downloadFailureText(QStringLiteral("le fichier reçu n'est pas une image")));
    }
    co_return answer.bytes;
}

bool UnsplashClient::looksLikeImage(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xD8\xFF")) return true;      // JPEG
    if (view.startsWith("\x89PNG\r\n\x1A\n")) return true; // PNG
    if (view.startsWith("GIF87a") || view.startsWith("GIF89a")) return true;
    // WEBP needs at least twelve bytes, since its mark is read from offsets 8 to 11 after RIFF.
    if (view.size() >= 12 && view.startsWith("RIFF") && view.sliced(8, 4) == "WEBP") return true;
    // ISO media file whose brand is AVIF.
    if (view.size() >= 12 && view.sliced(4, 4) == "ftyp") {
        const QByteArrayView brand = view.sliced(8, 4);
        // An ftyp box with any other brand is not taken as an image.
        return brand == "avif" || brand == "avis";
    }
    return false;
}

} // namespace vp
