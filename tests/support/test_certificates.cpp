/*
 * Builds a throwaway certificate authority and a server certificate it signs by running the
 * openssl command in a temporary folder, then loads the PEM files into Qt types. The constructor
 * runs three openssl steps in order and stops at the first failure, keeping that step's output as
 * the error. instance() builds the single object on first call, and the other methods only read
 * what it loaded. The folder and its files are removed when the constructor returns.
 */
#include "support/test_certificates.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>

namespace vp::test {

namespace {

// Runs openssl with `arguments` in `folder`; an empty text when it succeeded, else its output.
QString runOpenssl(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merging the channels lets readAll in the failure text carry what openssl wrote to stderr.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // A 60 second timeout, a crash or a nonzero exit all count as failure; errorString is added so
    // a program that never started still explains itself.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // The text always starts with the command, so a failure is never reported as empty, which
        // the caller's isEmpty check relies on.
        return QStringLiteral("openssl ") + arguments.join(QLatin1Char(' ')) +
               QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()) +
               process.errorString();
    }
    return {};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes; for the server files this yields a null certificate or
    // key that ok() catches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

const TestCertificates &TestCertificates::instance()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // call at once.
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates()
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString path = folder.path();
    {
        // The inner block closes the file, so its lines are written out before the signing step
        // reads them.
        QFile extensions(folder.filePath(QStringLiteral("server.ext")));
        if (!extensions.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write server.ext");
            return;
        }
        extensions.write("basicConstraints=CA:FALSE\n"
                         "keyUsage=critical,digitalSignature,keyEncipherment\n"
                         "extendedKeyUsage=serverAuth\n"
                         "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    }
    const QStringList ecKey = {
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Order matters: the second step needs nothing from the first, but the third reads ca.pem,
    // ca.key, server.csr and server.ext from the earlier ones.
    const QList<QStringList> steps = {
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
            QStringList{
                QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), QStringLiteral("/CN=Vitrel Pannex test authority"),
                QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        QStringList{QStringLiteral("req")} + ecKey +
            QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                        QStringLiteral("-out"), QStringLiteral("server.csr"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
         QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
         QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
         QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
         QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
    };
    for (const QStringList &step : steps) {
        m_error = runOpenssl(path, step);
        if (!m_error.isEmpty()) return;
    }
    m_authority = QSslCertificate(readFile(folder.filePath(QStringLiteral("ca.pem"))));
    m_server = QSslCertificate(readFile(folder.filePath(QStringLiteral("server.pem"))));
    m_key = QSslKey(readFile(folder.filePath(QStringLiteral("server.key"))), QSsl::Ec);
    // ok() checks the server certificate and key only, not the authority.
    if (!ok()) m_error = QStringLiteral("openssl made files Qt cannot read");
}

QByteArray TestCertificates::clientAuthoritiesPem() const
{
    // The system's are read once: every client of every test is given them.
    static const QByteArray system = [] {
        QByteArray pem;
        for (const QSslCertificate &authority :
             QSslConfiguration::defaultConfiguration().caCertificates())
            pem += authority.toPem();
        return pem;
    }();
    return system + authorityPem();
}

QSslConfiguration TestCertificates::serverConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(m_server);
    configuration.setPrivateKey(m_key);
    // The server never asks clients for a certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

} // namespace vp::test
