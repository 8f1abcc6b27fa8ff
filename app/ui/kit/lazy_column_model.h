#pragma once

#include <QObject>
#include <QString>

#include <cstddef>

class QWidget;

namespace vp {

// The rows a `LazyColumn` lists, as a screen states them: how many, what each one is (its kind,
// its key, its widget) and which of them changed. The column does the rest: it makes the widgets
// of the rows in view only, and sizes every row from its kind's size hint or by measuring it.
//
// A kind is a small number from 0. Rows of a kind that is not measured are all as tall as its
// size hint. Rows of a measured kind have heights that follow their data: the column measures
// them when they come near the view, or while the time it allows lasts, gives the others the
// size hint until a later turn of the event loop measures them, and keeps what it measured (see
// `face`). A hidden column measures nothing: it gives every row its kind's hint, and measures once
// shown, its width then known.
class LazyColumnModel : public QObject
{
    Q_OBJECT

  public:
    using QObject::QObject;

    virtual int count() const = 0;
    virtual int kind(int row) const;
    // The height of the rows of `kind` in a column `width` pixels wide; for a measured kind, the
    // height a row is given until it is measured. Asked once per kind each time the column sizes
    // its rows.
    virtual int sizeHint(int kind, int width) = 0;
    virtual bool measured(int kind) const;
    // The height of `row`, of a measured kind, at `width`.
    virtual int measure(int row, int width);
    // What the height of a measured row depends on besides its kind and the width, as a hash: a
    // row measured under the same key, face and width keeps its height over a reset, so that a
    // list drawn again measures only the rows that changed. 0, the default, when unknown: the row
    // is measured again after each reset. Asked once per row after each reset or change of it.
    virtual std::size_t face(int row) const;
    // A model keys every row or none. The widget made for a key still there after a reset,
    // wherever it now stands, is kept and handed to `update` instead of being made again, so that
    // a row moved or changed keeps its state and focus.
    virtual QString key(int row) const;
    virtual QWidget *make(int row, QWidget *parent) = 0;
    // Readies the kept widget of a row for the row now at `row`; false when it cannot show that
    // row, which is then made anew.
    virtual bool update(int row, QWidget *widget);

  signals:
    // Any row may have changed, and their number: the column asks them all again.
    void reset();
    // The data of `count` rows from `first` changed, their number and keys not: their widgets are
    // updated (made anew when `update` refuses) and measured rows measured again.
    void changed(int first, int count);
};

} // namespace vp
