/*
 * Exercises BirthdayListReader's three entry points: readFile on local files chosen by extension
 * and size, isLink on pasted text, and fetchLink against two local fake web servers, one plain and
 * one TLS. Each read returns a QCoro task that outcome() awaits and turns into one comparable
 * string: either "ok: " followed by the comma-joined full names, or the BirthdayListError message.
 * Expected errors are built through fileErrorText and linkErrorText, so the cases depend only on
 * the reason text and not on the wording around it.
 */
#include "services/storage/birthday_list_reader.h"
#include "support/await_task.h"
#include "support/fake_web_host.h"
#include "support/lookup_fixture.h"
#include "support/qstring_printers.h"
#include "support/stored_workbook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <QFile>
#include <QTemporaryDir>

using namespace vp;
using namespace vp::test;
using namespace std::chrono_literals;

namespace {

constexpr int kYear = 2026;

// A semicolon-separated header and one row with CRLF line ends, expected to read back as the
// single name "Léa Martin". It serves as a good CSV file, as CSV content wrongly named .ods, and
// as the body the fake server returns.
const QByteArray kCsv = "\xEF\xBB\xBFPr\xC3\xA9nom;Nom;Date;Service\r\nL\xC3\xA9"
                        "a;Martin;07/11/1995;Compta\r\n";

QStringList names(const QList<BirthdayEntry> &people)
{
    QStringList out;
    for (const BirthdayEntry &p : people)
        out.append(p.fullName());
    return out;
}

// "ok: names" or the error's text.
template <typename T> std::string outcome(QCoro::Task<T> task)
{
    // awaitTask runs the task to completion. Any exception other than BirthdayListError propagates
    // and fails the test instead of becoming an outcome string.
    try {
        return "ok: " + names(awaitTask(std::move(task))).join(QLatin1Char(',')).toStdString();
    } catch (const BirthdayListError &error) {
        return error.message().toStdString();
    }
}

std::string fileError(const char *reason)
{
    // The tests pass only the reason, and fileErrorText supplies the same surrounding text the
    // reader uses.
    return BirthdayListReader::fileErrorText(QString::fromUtf8(reason)).toStdString();
}

} // namespace

TEST(BirthdayListReaderTest, ReadsPickedFilesWithinTheirLimits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the full path so a file can be written and listed in a case in one expression.
    // EXPECT_TRUE is used because ASSERT_* cannot appear in a lambda that returns a value.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString big = dir.filePath(QStringLiteral("big.csv"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize makes a file one byte over kMaxFileBytes without writing any content, so its size
        // alone must trigger the refusal.
        ASSERT_TRUE(file.resize(BirthdayListReader::kMaxFileBytes + 1));
    }
    struct Case
    {
        QString path;
        std::string expected;
    };
    // The extension check ignores case (.CSV), and a .txt line with spaces around its fields still
    // yields "Marc". A file with no usable rows is an empty success rather than an error. A .ods
    // file is refused even though its content is valid CSV.
    const Case cases[] = {
        {write(QStringLiteral("liste.CSV"), kCsv), "ok: Léa Martin"},
        {write(QStringLiteral("liste.txt"), "Marc ; Accueil ; 7 novembre\n"), "ok: Marc"},
        {write(QStringLiteral("liste.xlsx"),
               storedWorkbook({{"Prénom", "Date de naissance"}, {"Zoé", "35000"}})),
         "ok: Zoé"},
        {write(QStringLiteral("vide.csv"), "rien;à;lire\n"), "ok: "},
        {write(QStringLiteral("liste.ods"), kCsv),
         fileError("choisissez un fichier Excel (.xlsx) ou CSV")},
        {write(QStringLiteral("cassé.xlsx"), "pas un classeur"),
         fileError("Fichier Excel illisible")},
        {write(QStringLiteral("sans_feuille.xlsx"), storedZip({{"xl/workbook.xml", "<x/>"}})),
         fileError("Feuille introuvable dans le fichier Excel")},
        {big, fileError("fichier trop volumineux (plus de 16 Mo)")},
        {dir.filePath(QStringLiteral("absent.csv")), fileError("impossible d’ouvrir le fichier")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(outcome(BirthdayListReader::readFile(c.path, kYear)), c.expected);
    }

    // A workbook no longer wanted (its dialog closed, the program quitting) is given up.
    const QString workbook =
        write(QStringLiteral("abandon.xlsx"),
              storedWorkbook({{"Prénom", "Date de naissance"}, {"Zoé", "35000"}}));
    // The optional third argument is a shared flag. False lets the workbook read normally; true
    // makes the read stop with "lecture interrompue". It is held in a shared_ptr so another owner
    // can set it while the read is under way.
    EXPECT_EQ(outcome(BirthdayListReader::readFile(workbook, kYear,
                                                   std::make_shared<std::atomic<bool>>(false))),
              "ok: Zoé");
    EXPECT_EQ(outcome(BirthdayListReader::readFile(workbook, kYear,
                                                   std::make_shared<std::atomic<bool>>(true))),
              fileError("lecture interrompue"));
}

TEST(BirthdayListReaderTest, TellsLinksFromPastedText)
{
    EXPECT_TRUE(BirthdayListReader::isLink(QStringLiteral("https://docs.example/pub?output=csv")));
    EXPECT_TRUE(BirthdayListReader::isLink(QStringLiteral("http://127.0.0.1:8/l.csv")));
    EXPECT_FALSE(BirthdayListReader::isLink(QStringLiteral("ftp://example/l.csv")));
    // A space, a newline, or a URL among semicolon fields each rule the text out; only a single
    // http or https token counts as a link.
    EXPECT_FALSE(BirthdayListReader::isLink(QStringLiteral("https://a b")));
    EXPECT_FALSE(BirthdayListReader::isLink(QStringLiteral("https://a\nLéa;07/11")));
    EXPECT_FALSE(BirthdayListReader::isLink(QStringLiteral("Léa ; https://a ; 07/11")));
}

TEST(BirthdayListReaderTest, FetchesPublishedSheetsSafely)
{
    FakeWebHost host;
    FakeWebHost secure(FakeWebHost::Security::tls);
    // Both servers must be listening before any case runs, or every fetch would fail for the wrong
    // reason.
    ASSERT_TRUE(host.isListening() && secure.isListening());
    const QByteArray csv = kCsv;
    host.setReply("GET", "/list.csv", WebReply::raw(csv, 200, "text/csv"));
    // The relative Location is resolved against the same server and leads to the CSV.
    host.setReply("GET", "/moved",
                  WebReply{.status = 302,
                           .body = {},
                           .contentType = "text/html",
                           .headers = {{"Location", "/list.csv"}}});
    host.setReply("GET", "/loop",
                  WebReply{.status = 301,
                           .body = {},
                           .contentType = "text/html",
                           .headers = {{"Location", "/loop"}}});
    // Never answers, so only the 600 ms timeout passed to fetchLink can end this case.
    host.setReply("GET", "/stall", WebReply{.neverReply = true});
    host.setReply(
        "GET", "/huge",
        WebReply::raw(QByteArray(BirthdayListReader::kMaxLinkBytes + 1, 'a'), 200, "text/csv"));
    secure.setReply("GET", "/list.csv", WebReply::raw(csv, 200, "text/csv"));
    secure.setReply("GET", "/moved",
                    WebReply{.status = 307,
                             .body = {},
                             .contentType = "text/html",
                             .headers = {{"Location", "/list.csv"}}});
    // Redirects from the TLS server to the plain one. The case expects a refusal, and the check on
    // /down below shows that no request reached the plain server.
    secure.setReply("GET", "/down",
                    WebReply{.status = 302,
                             .body = {},
                             .contentType = "text/html",
                             .headers = {{"Location", host.url("/list.csv").toUtf8()}}});
    // Headers and then one byte every 50 ms, for ever: a receive limit alone would never end the
    // wait.
    host.setReply("GET", "/trickle", WebReply{.contentType = "text/csv", .trickleMs = 50});

    // Every link failure shares this one message whatever its cause.
    const std::string refused = BirthdayListReader::linkErrorText().toStdString();
    struct Case
    {
        QUrl url;
        std::string expected;
    };
    const Case cases[] = {
        {QUrl(host.url("/list.csv")), "ok: Léa Martin"},
        {QUrl(host.url("/moved")), "ok: Léa Martin"},
        {QUrl(secure.url("/moved")), "ok: Léa Martin"},
        {QUrl(host.url("/absent")), refused},
        {QUrl(host.url("/loop")), refused},
        {QUrl(secure.url("/down")), refused},
        {QUrl(host.url("/stall")), refused},
        {QUrl(host.url("/huge")), refused},
        {QUrl(host.url("/trickle")), refused},
        {QUrl(QStringLiteral("ftp://127.0.0.1/list.csv")), refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        // A per-case snapshot, so only this case's requests to the plain server are counted.
        const int plainBefore = host.requestCount();
        // The 600 ms limit bounds the whole fetch, and it is the only thing that ends the stall
        // and trickle cases.
        EXPECT_EQ(outcome(BirthdayListReader::fetchLink(c.url, kYear, lookupOptions(), 600ms)),
                  c.expected);
        if (c.url.path() == QLatin1String("/loop")) {
            // The first request and five redirects followed.
            EXPECT_EQ(host.requestCount() - plainBefore, 1 + BirthdayListReader::kMaxRedirects);
        }
        if (c.url.path() == QLatin1String("/down")) {
            EXPECT_EQ(host.requestCount(), plainBefore);
        }
    }
}
