#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace vp {

// What a `LazyColumn` lists: rows of data, as a screen states them. How many there are, each
// one's key and kind, and which of them were inserted, removed, moved or changed. The model makes
// no widget: the column does, through the screen's `LazyRowWidgets`, for the rows in view only.
//
// A key is unique in the list and stays the row's across a read of the list again (the
// programme's id, the player's, the document's): the column keeps a row's widget, its focus and
// its measured height by it, wherever the row moves.
class LazyColumnModel : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    virtual int count() const = 0;
    virtual QString key(int row) const = 0;
    // A small number from 0 that says how the row is drawn and sized (see `LazyRowWidgets`).
    virtual int kind(int row) const;
    // What the height of a row of a measured kind depends on besides its kind and the width, as a
    // hash: a row measured under the same key, face and width keeps its height over a reset, so
    // that a list read again measures only the rows that changed. 0, the default, when unknown:
    // the row is measured again after each reset. Asked once per row after each reset or change of
    // it, only for rows of measured kinds.
    virtual std::size_t face(int row) const;

  protected:
    // Says how the rows keyed `before` became those keyed `after`, which the model now lists:
    // nothing when the keys are the same, rows inserted, removed or moved when that is all that
    // happened, else a reset.
    void announceKeys(const QStringList &before, const QStringList &after);
    // Says how the rows `before` became the rows `after`, which the model now lists, each keyed
    // by `keyOf`: as announceKeys() does, then the rows kept that differ (by ==) as changed.
    template <typename Row, typename KeyOf>
    void announceRows(const QList<Row> &before, const QList<Row> &after, KeyOf keyOf)
    {
        QStringList beforeKeys;
        QHash<QString, qsizetype> was;
        for (qsizetype i = 0; i < before.size(); ++i) {
            beforeKeys << keyOf(before.at(i));
            was.insert(beforeKeys.last(), i);
        }
        QStringList afterKeys;
        for (const Row &row : after)
            afterKeys << keyOf(row);
        announceKeys(beforeKeys, afterKeys);
        int first = -1;
        for (int i = 0; i <= int(after.size()); ++i) {
            const auto kept = i < after.size() ? was.constFind(afterKeys.at(i)) : was.cend();
            const bool differs = kept != was.cend() && !(before.at(*kept) == after.at(i));
            if (differs && first < 0) first = i;
            if (!differs && first >= 0) {
                emit changed(first, i - first);
                first = -1;
            }
        }
    }

  signals:
    // Any row may have changed, and their number: the column asks their keys again and keeps the
    // widgets and heights of the keys still there.
    void reset();
    // `count` rows were inserted at `first`.
    void inserted(int first, int count);
    // The `count` rows from `first` are gone.
    void removed(int first, int count);
    // The `count` rows from `first` were taken out and put back at `to`, an index of the list
    // without them.
    void moved(int first, int count, int to);
    // The data of `count` rows from `first` changed, their keys not: their widgets are shown again
    // and measured rows measured again.
    void changed(int first, int count);
};

} // namespace vp
