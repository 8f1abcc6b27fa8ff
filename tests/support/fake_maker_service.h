#pragma once

// The maker's web service on 127.0.0.1 over TLS with a certificate of the test authority: each
// call's answer is scripted by its path under the service prefix; every request is recorded,
// JSON bodies whole and multipart forms part by part (files hashed, not kept).
//
//     vp::test::FakeMakerService service;
//     service.reply("/meta/status", WebReply::json({{"state", "connected"}}));
//     MetaApi api(service.options());
//     MakerAnswer result = awaitTask(api.status(connection));
//     EXPECT_EQ(service.lastJson()["secret"], "s3cr3t");

#include "services/http/maker_service_http.h"
#include "support/fake_web_host.h"

#include <chrono>

namespace vp::test {

class FakeMakerService
{
  public:
    explicit FakeMakerService(FakeWebHost::Security security = FakeWebHost::Security::tls);

    bool isListening() const { return m_host.isListening(); }
    // "https://127.0.0.1:port" (or http in plain mode).
    QString baseUrl() const { return m_host.url(); }
    // Client options pointing here, trusting the test authority, with every limit at `limit`.
    MakerServiceOptions options(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

    // POST answer of `path` ("/meta/status"); a call without one answers 404.
    void reply(QAnyStringView path, WebReply answer);

    FakeWebHost &host() { return m_host; }
    int requestCount() const { return m_host.requestCount(); }
    WebRequest lastRequest() const { return m_host.lastRequest(); }
    // The path of the last call under the service prefix.
    QString lastPath() const;
    // The last JSON body, or null when it was not JSON.
    Json lastJson() const;
    // The text fields of the last multipart form, in their order, with their values.
    QList<QPair<QString, QString>> lastFields() const;

  private:
    FakeWebHost m_host;
};

} // namespace vp::test
