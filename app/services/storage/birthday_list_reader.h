#pragma once

#include "models/modules/birthday_entry.h"
#include "services/http/lookup_http.h"
#include "utils/user_error.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>

namespace vp {

// A people list that could not be read. Its text is the whole French sentence to show.
class BirthdayListError : public UserError
{
  public:
    using UserError::UserError;
};

// Where the birthday board's import gets its people: a spreadsheet or CSV file picked on this
// computer, or the link of an online sheet published as CSV. Both come from outside, so both
// are bounded before anything is held in memory.
class BirthdayListReader
{
  public:
    // A people list is a few kilobytes; anything far bigger is not one.
    static constexpr qint64 kMaxFileBytes = qint64(16) << 20;
    static constexpr qint64 kMaxLinkBytes = qint64(4) << 20;
    static constexpr qsizetype kMaxTextChars = qsizetype(4) << 20;
    static constexpr std::chrono::milliseconds kLinkLimit = std::chrono::seconds(12);
    static constexpr int kMaxRedirects = 5;

    // Reads and parses the file on a worker thread. Throws BirthdayListError ("Fichier
    // illisible : …") for a name that is not .xlsx, .csv or .txt, a file above the size cap
    // (refused before it is read), a file that cannot be opened or a workbook that cannot be
    // read. An empty list is not an error here.
    // A workbook is read only while `stop` (when given) stays false: set it when the list is no
    // longer wanted, and the worker gives up at the next row instead of holding the program.
    static QCoro::Task<QList<BirthdayEntry>>
    readFile(QString path, int currentYear, std::shared_ptr<const std::atomic<bool>> stop = {});

    // Parses a pasted list on a worker thread. Throws BirthdayListError ("Liste illisible : …")
    // for a text over kMaxTextChars or a table that is no people list (see parseBirthdayRows).
    static QCoro::Task<QList<BirthdayEntry>> readText(QString text, int currentYear);

    // Whether the trimmed text is one http or https link and nothing else.
    static bool isLink(const QString &trimmed);

    // Downloads the link (http or https, at most kMaxRedirects redirects, never from https down
    // to http, a status outside 2xx a failure, the whole exchange within `limit`, the body within
    // kMaxLinkBytes) and parses its text. Throws BirthdayListError ("Lien illisible : …") on any
    // failure.
    static QCoro::Task<QList<BirthdayEntry>>
    fetchLink(QUrl url, int currentYear, LookupOptions options,
              std::chrono::milliseconds limit = kLinkLimit);

    static QString fileErrorText(const QString &reason);
    static QString linkErrorText();
};

// Writes an exported list to `path` through a temporary file, so that a failed write never
// leaves a truncated file where a good one was. Throws BirthdayListError ("Enregistrement
// impossible : …").
void saveBirthdayList(const QString &path, const QByteArray &bytes);

} // namespace vp
