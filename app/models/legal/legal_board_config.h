#pragma once

#include "models/legal/legal_document.h"
#include "models/legal/legal_rubric.h"
#include "models/playlist_item.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vp {

// The longest name, title or other free text of a board. A town hall's longest act title is a few
// hundred characters; a longer text comes from a damaged or hostile file, and drawing, searching
// and saving it would hold the editor for seconds. Such a text is read cut, with "…".
inline constexpr qsizetype kLegalMaxTextLength = 1000;
// The most rubrics the editor opens: a kiosk's home page shows a few dozen at most.
inline constexpr int kLegalMaxRubrics = 100;

// A legal-notice board: the rubrics and posted documents that a town hall's touch kiosk shows,
// with the kiosk's layout and idle behaviour. It lives in a programme item: "legal" in `extra`
// holds the board as players read it, and "_legalFiles" maps each file's name on the player to
// its path on this computer.
//
// Unlike the programme records, a board is edited in place: the editor changes one board's lists
// and builds a new item from it when the user saves.
//
// Reading rule for values of an unexpected JSON type. A missing or null key takes its default,
// and so do containers of the wrong kind ("legal", "ticker", "background", "weather", "rubrics",
// "documents"), list entries that are not objects, documents whose "fileName" or "rubricId" is
// not a text, "_legalFiles" entries whose path is not a text, and the keys whose reading is a test
// ("showClock", "emailEnabled" and "idleLoop" against exactly false or true, "expiry" against
// "manual", "idleSwitchMin" and "idleMessage" against their type). Any other key holding another
// JSON type, such as a number under "communeName", makes `fromItem` throw JsonTypeError: such a
// board was not written by this program, and reading it with defaults would rewrite it with them
// at the next save. Callers show the item's plain title or a French message and leave the item as
// it is stored.
struct LegalBoardConfig
{
    QString communeName{};
    QString subtitle = QStringLiteral("Affichage légal");
    std::optional<QString> logoFileName{}; // a key of `files`
    bool showClock = true;
    QString tickerMode = QStringLiteral("none"); // "none", "rss" or "text"
    std::optional<QString> tickerFeedUrl{};      // used in mode "rss"
    std::optional<QString> tickerText{};         // used in mode "text"
    std::optional<QString> backgroundFileName{}; // a key of `files`
    QString backgroundColor = QStringLiteral("#163049");
    int inactivitySec = 90; // back to the home page after this long without a touch
    bool emailEnabled = true;
    bool weatherEnabled = false;
    QString weatherCity{}; // "Valbrune,FR"
    bool keepExpired = false;
    int idleSwitchMin = 0; // 0: the kiosk never passes to the programme's other items
    bool idleLoop = false;
    QString idleMessage = QStringLiteral("Touchez ici pour accéder au contenu souhaité");
    QList<LegalRubric> rubrics{};     // home rubrics and sub-folders, in the user's order
    QList<LegalDocument> documents{}; // in the order they were posted
    // Name on the player → local path, in the order the files were imported. It may hold files
    // the board no longer uses; `usedFiles` leaves them out.
    QList<std::pair<QString, QString>> files{};

    // A new board with the six usual rubrics of a town hall.
    static LegalBoardConfig withDefaults();
    // The board stored in `item`; see the reading rule above. A document stored without its
    // publication time is published at `now`. A free text longer than kLegalMaxTextLength is cut
    // with "…", and counted in `cutTexts` when given.
    static LegalBoardConfig fromItem(const PlaylistItem &item, const QDateTime &now,
                                     int *cutTexts = nullptr);
    // What a programme's list tells of a board: its commune as fromItem reads it, and how many
    // rubrics and documents fromItem gives. Throws where fromItem throws, but reads no document:
    // a tile of a board of thousands of them is drawn in a walk over their keys.
    struct Summary
    {
        QString communeName;
        int rubricCount = 0;
        int documentCount = 0;
    };
    static Summary summaryOf(const PlaylistItem &item);
    // Cuts in place, as fromItem reads them, the document titles of the board that `item`
    // carries, so that a board from elsewhere is not kept with titles of megabytes. Leaves
    // anything else as it is; gives the number of titles cut.
    static int boundDocumentTitles(PlaylistItem &item);
    // Why the editor does not open the board stored in `item` (too many rubrics), in French;
    // none when it can. Told before the board is read: a hostile one holds tens of thousands of
    // rubrics and documents.
    static std::optional<QString> tooLargeReason(const PlaylistItem &item);

    // The programme item of the board, with the players' form under "legal" and the files in use
    // under "_legalFiles"; nothing else of the item is set. `weatherApiKey` goes to the players
    // with the weather city.
    PlaylistItem toItem(const QString &id, const QString &weatherApiKey) const;
    // The board as the players read it. Documents of a rubric that no longer exists are left out.
    Json toWire(const QString &weatherApiKey) const;
    // The entries of `files` that the board refers to, in the order of `files`.
    QList<std::pair<QString, QString>> usedFiles() const;

    // Queries of the rubric list. The pointers point into `rubrics` and are valid until it
    // changes.
    //
    // Display order: each home rubric followed by its sub-folders, then the rubrics whose parent
    // is missing or is itself a sub-folder, in list order.
    QList<const LegalRubric *> ordered() const;
    QList<const LegalRubric *> topRubrics() const;
    QList<const LegalRubric *> childrenOf(const QString &rubricId) const;
    const LegalRubric *rubricById(const std::optional<QString> &rubricId) const;
    // "Parent › Rubric" for a sub-folder whose parent exists, else the rubric's name.
    QString pathOf(const LegalRubric &rubric) const;
    int documentCount(const QString &rubricId) const;
    // The rubric's documents and those of its sub-folders.
    int documentCountWithChildren(const QString &rubricId) const;
    // The documents past their last day at `now`, in list order; pointers into `documents`.
    QList<const LegalDocument *> expiredDocuments(const QDateTime &now) const;
};

// The rubrics and the document counts of a board by id, for a pass that asks about every rubric:
// each answer is then a look-up rather than a walk through both lists, and a board of thousands
// of rubrics, whatever their parents, costs its length. The documents are counted at the first
// question about them: a pass over rubrics alone walks none of them. Valid until the board
// changes.
class LegalBoardIndex
{
  public:
    explicit LegalBoardIndex(const LegalBoardConfig &board);

    // The same answers as the board's queries of the same name.
    const LegalRubric *rubricById(const std::optional<QString> &rubricId) const;
    QList<const LegalRubric *> childrenOf(const QString &rubricId) const;
    QString pathOf(const LegalRubric &rubric) const;
    int documentCount(const QString &rubricId) const;
    int documentCountWithChildren(const QString &rubricId) const;

  private:
    QHash<QString, const LegalRubric *> m_byId;
    QHash<QString, QList<const LegalRubric *>> m_children;
    const QList<LegalDocument> *m_documentList;
    mutable std::optional<QHash<QString, int>> m_documents;
};

} // namespace vp
