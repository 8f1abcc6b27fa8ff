#pragma once

// A certificate authority made for this test run by the `openssl` command, and a server
// certificate it signed for 127.0.0.1 and localhost. Clients trust it through
// clientAuthoritiesPem() only: nothing is added to the machine's or the process's defaults.

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

namespace vp::test {

class TestCertificates
{
  public:
    // Made once per test run, on first use.
    static const TestCertificates &instance();

    // Empty when the certificates could not be made; `error` says why.
    bool ok() const { return !m_server.isNull() && !m_key.isNull(); }
    const QString &error() const { return m_error; }

    // The authorities a client trusts in place of the system's, as PEM text: the system's plus
    // the test authority.
    QByteArray clientAuthoritiesPem() const;
    // What a loopback test server presents.
    QSslConfiguration serverConfiguration() const;
    // The authority in PEM form, for a client in another process (curl's --cacert).
    QByteArray authorityPem() const { return m_authority.toPem(); }

  private:
    TestCertificates();

    QSslCertificate m_authority;
    QSslCertificate m_server;
    QSslKey m_key;
    QString m_error;
};

} // namespace vp::test
