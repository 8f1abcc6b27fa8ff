// Reading a 50,000-row people list as a workbook and as CSV: rows per second and peak memory of
// each, against a reference that only splits the CSV text into lines and cells (no quotes, no
// trimming, no decoding choice), the least any CSV reader has to do.
//
// Each measurement runs in a child process that reads the file from disk, so its peak resident
// memory (getrusage ru_maxrss) belongs to that read alone.
#include "deflated_zip.h"
#include "utils/table_file.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using vp::TableFile;

namespace {

// Each measure runs kRepeats timed reads and keeps the fastest. The table has kRows data rows plus
// a header row: 50,001 rows in all.
constexpr int kRows = 50'000;
constexpr int kRepeats = 5;

const char *const kFirstNames[] = {"Zoé", "Jean-Marie", "Amélie", "Noël", "Léa", "Hugo", "Inès"};
const char *const kServices[] = {"Comptabilité", "Accueil", "Atelier « Nord »", "Direction"};

// Row i takes first name i % 7 and service i % 4, the name "Dupont-i", and a number 20000 + i %
// 30000, so row 30005 gets 20005. Every tenth row has a note with quotes and a semicolon, which
// the CSV writer has to quote.
TableFile::Table peopleTable()
{
    TableFile::Table table;
    table.append({"Prénom", "Nom", "Date", "Service", "Note"});
    for (int i = 0; i < kRows; ++i) {
        table.append(
            {QString::fromUtf8(kFirstNames[i % 7]), QStringLiteral("Dupont-%1").arg(i),
             QString::number(20000 + i % 30000), QString::fromUtf8(kServices[i % 4]),
             i % 10 == 0 ? QStringLiteral("a dit \"bonjour\"; merci") : QStringLiteral("ok")});
    }
    return table;
}

// The ampersand is replaced first so that the '&' of the entities added after it is not escaped
// again.
QString escapeXml(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// One letter per column, 'A' + column, which gives spreadsheet names for columns 0 to 25; the
// table here uses A to E.
QString columnName(int column)
{
    return QString(QChar(u'A' + column));
}

// Texts go to the shared strings, numbers stay in the cells, as spreadsheet programs write them.
QByteArray workbookOf(const TableFile::Table &table)
{
    // Shared texts are kept in first-seen order, and index maps each text to its position. A
    // repeated text such as a first name or "ok" is stored once and referred to by that number.
    QStringList shared;
    QHash<QString, int> index;
    QString sheet =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>");
    for (int r = 0; r < table.size(); ++r) {
        sheet += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < table[r].size(); ++c) {
            const QString &text = table[r][c];
            if (text.isEmpty()) continue;
            const QString ref = columnName(c) + QString::number(r + 1);
            bool number = false;
            // A cell counts as a number only if all of it parses as an int, so "20005" does but
            // "Dupont-5" and "Date" do not.
            text.toInt(&number);
            if (number) {
                sheet += QStringLiteral("<c r=\"%1\" s=\"1\" t=\"n\"><v>%2</v></c>").arg(ref, text);
                continue;
            }
            auto it = index.find(text);
            // A text seen for the first time takes the next free position: the header's "Prénom"
            // gets 0 and "Nom" gets 1.
            if (it == index.end()) {
                it = index.insert(text, int(shared.size()));
                shared.append(text);
            }
            sheet += QStringLiteral("<c r=\"%1\" s=\"0\" t=\"s\"><v>%2</v></c>").arg(ref).arg(*it);
        }
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    QString strings = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst>");
    for (const QString &text : shared) {
        strings += QStringLiteral("<si><t xml:space=\"preserve\">") + escapeXml(text) +
                   QStringLiteral("</t></si>");
    }
    strings += QStringLiteral("</sst>");
    return vp::bench::zipOf(
        {{"xl/sharedStrings.xml", strings.toUtf8()}, {"xl/worksheets/sheet1.xml", sheet.toUtf8()}});
}

// Gives an empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Passed from the child to the parent as raw bytes through a pipe, so it holds plain numbers only.
// baselineKb is the child's peak before any read and peakKb its peak after them.
struct Result
{
    double rowsPerSecond = 0;
    long baselineKb = 0;
    long peakKb = 0;
    qsizetype rows = 0;
};

// The child exits with 0 when work returns true and 1 otherwise. A child that did not exit
// normally also counts as 1.
int runInChild(const std::function<bool()> &work)
{
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// ru_maxrss is a high-water mark in kilobytes on Linux and never goes down, so peak minus baseline
// gives the growth during the reads.
long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs `read` on the file's bytes in a child process, best of kRepeats.
Result measure(const QString &path, const std::function<qsizetype(const QByteArray &)> &readTable)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Result result;
        result.baselineKb = maxRssKb();
        // Starts very large so that the first run's time replaces it.
        double best = 1e300;
        for (int i = 0; i < kRepeats; ++i) {
            QElapsedTimer timer;
            timer.start();
            // The file is read inside the timed span, so each time includes loading the bytes.
            const QByteArray bytes = readFile(path);
            result.rows = readTable(bytes);
            best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        }
        // The last repeat's row count divided by the fastest time: 50,001 rows in 0.1 s gives
        // 500,010 rows/s.
        result.rowsPerSecond = double(result.rows) / best;
        result.peakKb = maxRssKb();
        const ssize_t written = write(fds[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(fds[1]);
    Result result;
    // A short read, for example from a child that failed, leaves all zeros, and main then skips
    // the ratios.
    if (::read(fds[0], &result, sizeof result) != sizeof result) result = {};
    close(fds[0]);
    // Reaps the child so that it does not linger as a zombie.
    waitpid(child, nullptr, 0);
    return result;
}

void print(const char *name, qint64 fileBytes, const Result &result)
{
    std::printf("%-28s %9.1f KiB %8lld rows %12.0f rows/s   peak RSS %7.1f MiB (+%.1f MiB)\n", name,
                double(fileBytes) / 1024, qlonglong(result.rows), result.rowsPerSecond,
                double(result.peakKb) / 1024, double(result.peakKb - result.baselineKb) / 1024);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString workbookPath = dir.filePath(QStringLiteral("personnes.xlsx"));
    const QString csvPath = dir.filePath(QStringLiteral("personnes.csv"));
    // Written by a child process too, so the memory of building them is not counted later.
    const int written = runInChild([&] {
        const TableFile::Table table = peopleTable();
        QFile workbook(workbookPath), csv(csvPath);
        if (!workbook.open(QIODevice::WriteOnly) || !csv.open(QIODevice::WriteOnly)) return false;
        workbook.write(workbookOf(table));
        csv.write(TableFile::writeCsv(table));
        workbook.close();
        csv.close();
        // The readers must give back the table that was written.
        return TableFile::read(readFile(workbookPath), workbookPath) == table &&
               TableFile::read(readFile(csvPath), csvPath) == table;
    });
    if (written != 0) {
        std::fprintf(stderr, "the files could not be written or do not read back as written\n");
        return 1;
    }

    // Binds the path, which TableFile::read takes together with the bytes.
    const auto readTable = [](const QString &path) {
        return [path](const QByteArray &bytes) { return TableFile::read(bytes, path).size(); };
    };
    const Result workbook = measure(workbookPath, readTable(workbookPath));
    const Result csv = measure(csvPath, readTable(csvPath));
    const Result reference = measure(csvPath, [](const QByteArray &bytes) {
        qsizetype rows = 0;
        const QString text = QString::fromUtf8(bytes);
        // Counts only the non-empty lines between "\r\n" separators. A semicolon inside a quoted
        // note makes extra cells but does not change the count, since a non-empty line always
        // splits into at least one part.
        for (const QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
            rows += line.split(u';').isEmpty() ? 0 : 1;
        }
        return rows;
    });

    const qint64 workbookBytes = QFileInfo(workbookPath).size();
    const qint64 csvBytes = QFileInfo(csvPath).size();
    print("workbook (TableFile::read)", workbookBytes, workbook);
    print("CSV (TableFile::read)", csvBytes, csv);
    print("CSV reference (split only)", csvBytes, reference);
    // Prints the ratios only when both rates are nonzero, which avoids dividing by zero after a
    // failed measure.
    if (csv.rowsPerSecond > 0 && reference.rowsPerSecond > 0) {
        std::printf("CSV reader / split-only reference: %.2f of its speed; workbook / CSV: %.2f\n",
                    csv.rowsPerSecond / reference.rowsPerSecond,
                    workbook.rowsPerSecond / csv.rowsPerSecond);
    }
    return 0;
}
