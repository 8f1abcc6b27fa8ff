#pragma once

#include <QWidget>

namespace vp {

// The warning under an item that a round screen would cut at its edges.
class RoundUnfitNote : public QWidget
{
    Q_OBJECT

  public:
    explicit RoundUnfitNote(QWidget *parent = nullptr);

    static QString text();
};

} // namespace vp
