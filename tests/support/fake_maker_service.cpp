/*
 * Scripts replies as POST answers under the service prefix on a FakeWebHost. Reads back the last
 * request the host recorded, with the prefix stripped from its path, its body parsed as JSON, or
 * its multipart text fields listed.
 */
#include "support/fake_maker_service.h"

#include "support/test_certificates.h"

namespace vp::test {

FakeMakerService::FakeMakerService(FakeWebHost::Security security) : m_host(security)
{}

MakerServiceOptions FakeMakerService::options(std::chrono::milliseconds limit) const
{
    MakerServiceOptions options;
    options.baseUrl = baseUrl();
    // The general and the upload limits get the same value.
    options.limits = options.upload = HttpTimeLimits::uniform(limit);
    options.trustedAuthorities = TestCertificates::instance().clientAuthoritiesPem();
    return options;
}

void FakeMakerService::reply(QAnyStringView path, WebReply answer)
{
    m_host.setReply("POST", QLatin1String(MakerServiceHttp::pathPrefix) + path.toString(),
                    std::move(answer));
}

QString FakeMakerService::lastPath() const
{
    QString path = m_host.lastRequest().path;
    // A path outside the prefix is returned whole.
    if (path.startsWith(QLatin1String(MakerServiceHttp::pathPrefix))) {
        path.remove(0, qstrlen(MakerServiceHttp::pathPrefix));
    }
    return path;
}

Json FakeMakerService::lastJson() const
{
    return json::parse(m_host.lastRequest().body).value_or(Json());
}

QList<QPair<QString, QString>> FakeMakerService::lastFields() const
{
    QList<QPair<QString, QString>> fields;
    for (const FakePart &part : m_host.lastRequest().parts) {
        // Parts with a file name are left out, so only text fields remain, in their order.
        if (part.fileName.isEmpty()) fields.append({part.name, QString::fromUtf8(part.content)});
    }
    return fields;
}

} // namespace vp::test
