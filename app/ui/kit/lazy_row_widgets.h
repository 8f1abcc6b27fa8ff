#pragma once

class QWidget;

namespace vp {

// How a `LazyColumn` draws the rows of its model: the widget of a row and the heights of rows, by
// kind. The screen that shows a list gives one beside its model; the column asks it for the rows
// it shows, and hands it back a row's widget kept across a change of the list, to show the row's
// data again in place, so that its focus and state stay.
//
// Rows of a kind that is not measured are all as tall as its size hint. Rows of a measured kind
// have heights that follow their data: the column measures them when they come near the view, or
// while the time it allows lasts, gives the others the size hint until a later turn of the event
// loop measures them, and keeps what it measured by key and face (`LazyColumnModel::face`). A
// hidden column measures nothing: it gives every row its kind's hint, and measures once shown, its
// width then known.
class LazyRowWidgets
{
  public:
    virtual ~LazyRowWidgets() = default;

    // The height of the rows of `kind` in a column `width` pixels wide; for a measured kind, the
    // height a row is given until it is measured. Asked once per kind each time the column sizes
    // its rows.
    virtual int sizeHint(int kind, int width) = 0;
    virtual bool measured(int kind) const;
    // The height of `row`, of a measured kind, at `width`.
    virtual int measure(int row, int width);
    // The widget of `row`, showing it.
    virtual QWidget *make(int row, QWidget *parent) = 0;
    // Shows the row now at `row` in `widget`, made before for the same key; false when it cannot,
    // the row's widget then being made anew (the column moves the focus to the new one).
    virtual bool reuse(int row, QWidget *widget);
};

} // namespace vp
