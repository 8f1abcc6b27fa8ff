#pragma once

#include "models/lookups/unsplash_photo.h"
#include "services/http/lookup_http.h"
#include "services/http/service_error.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace vp {

struct ApiKeys;

// Free-photo search, download notification and download, for the photo items. Failures leave
// as ServiceError only. A call uses the client only until its request has gone:
// dropping the client ends the request.
class UnsplashClient
{
  public:
    explicit UnsplashClient(const ApiKeys &keys, LookupOptions options = {});

    // Up to 24 photos matching `query`, in the service's order; none, without a request, for a
    // blank query.
    QCoro::Task<QList<UnsplashPhoto>> search(QString query);
    // Tells the photo service that `photo` is used, as its terms ask. The access key goes only
    // to the configured photo service: a notification address elsewhere is skipped. Never fails.
    QCoro::Task<> notifyDownload(UnsplashPhoto photo);
    // The bytes of the photo's image, fetched over https only, from a public address (loopback
    // too when the photo service itself is set on loopback), and without the access key (the
    // images are served from another host than the search). Empty when the answer has no body;
    // a failure when the bytes are not a picture or exceed the size limit.
    QCoro::Task<QByteArray> downloadBytes(UnsplashPhoto photo);

    // The bytes start like a JPEG, PNG, GIF, WebP or AVIF picture.
    static bool looksLikeImage(const QByteArray &bytes);

  private:
    QString m_key;
    QString m_host;
    LookupHttp m_http;
};

} // namespace vp
