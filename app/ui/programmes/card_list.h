#pragma once

#include "ui/kit/lazy_column_model.h"
#include "ui/kit/lazy_row_widgets.h"

#include <QList>
#include <QString>

#include <functional>

namespace vp {

class CardRow;
class LazyColumn;

// What a card of a list shows (`CardRow`): its key, its texts and the number in its badge.
struct CardFace
{
    QString key{};
    QString title{};
    QString subtitle{};
    // The number of its badge; none (-1) for a card without one.
    int number = -1;
    bool operator==(const CardFace &) const = default;
};

// Makes the card of `face` in `parent`.
using CardMaker = std::function<CardRow *(const CardFace &face, QWidget *parent)>;

// A screen's list of cards in a lazy column, as the screen states it: each show() announces the
// cards that came, went or moved since the last one, and those whose face changed.
class CardList : public LazyColumnModel
{
  public:
    using LazyColumnModel::LazyColumnModel;

    // A list, kept by `owner`, whose cards `column` shows, made by `make`.
    static CardList *listIn(LazyColumn *column, CardMaker make, QObject *owner);

    void show(QList<CardFace> cards);
    const CardFace &card(int row) const { return m_cards.at(row); }
    bool isEmpty() const { return m_cards.isEmpty(); }

    int count() const override { return int(m_cards.size()); }
    QString key(int row) const override { return m_cards.at(row).key; }
    // A card without a subtitle is shorter.
    int kind(int row) const override { return m_cards.at(row).subtitle.isEmpty() ? 0 : 1; }

  private:
    QList<CardFace> m_cards;
};

// The cards of a `CardList`, made by the screen's `make`. A card is kept while it shows the same;
// one whose face changed is made anew, the column moving the focus to it.
class CardRows : public LazyRowWidgets
{
  public:
    // `samples`, hidden, is the parent of the cards made to be measured.
    CardRows(const CardList &cards, CardMaker make, QWidget *samples);

    int sizeHint(int kind, int width) override;
    QWidget *make(int row, QWidget *parent) override;
    bool reuse(int row, QWidget *widget) override;

  private:
    CardRow *made(const CardFace &face, QWidget *parent);

    const CardList &m_cards;
    const CardMaker m_make;
    QWidget *const m_samples;
    // Without and with a subtitle, measured once.
    int m_heights[2] = {-1, -1};
};

} // namespace vp
