/*
 * Connects a CardList model to a LazyColumn through CardRows, which makes, measures and keeps the
 * card widgets. listIn creates a hidden parent for measuring samples and a list owned by `owner`,
 * then hands both the model and the row factory to the column. show swaps in the new faces and
 * lets announceRows compare the old and new lists by key. Each card that CardRows makes records
 * its badge number as a property, so reuse can tell whether a kept widget still matches its row.
 */
#include "ui/programmes/card_list.h"

#include "ui/kit/card_row.h"
#include "ui/kit/lazy_column.h"

#include <memory>
#include <utility>

namespace vp {

namespace {

// The number a card shows in its badge, which a card kept must show the same.
constexpr char kNumberProperty[] = "vpCardNumber";

} // namespace

CardList *CardList::listIn(LazyColumn *column, CardMaker make, QObject *owner)
{
    auto *samples = new QWidget(column);
    samples->hide();
    auto *cards = new CardList(owner);
    column->setModel(cards, std::make_unique<CardRows>(*cards, std::move(make), samples));
    return cards;
}

void CardList::show(QList<CardFace> cards)
{
    const QList<CardFace> before = std::exchange(m_cards, std::move(cards));
    announceRows(before, m_cards, [](const CardFace &card) { return card.key; });
}

CardRows::CardRows(const CardList &cards, CardMaker make, QWidget *samples)
    : m_cards(cards), m_make(std::move(make)), m_samples(samples)
{}

CardRow *CardRows::made(const CardFace &face, QWidget *parent)
{
    CardRow *card = m_make(face, parent);
    card->setProperty(kNumberProperty, face.number);
    return card;
}

int CardRows::sizeHint(int kind, int)
{
    // Every nonzero kind shares the second slot, and only that slot's sample gets a subtitle.
    int &height = m_heights[kind ? 1 : 0];
    if (height < 0) {
        const CardFace face{.title = QStringLiteral("A"),
                            .subtitle = kind ? QStringLiteral("A") : QString(),
                            .number = 1};
        // The sample is deleted at the end of the scope; its parent is the hidden samples widget,
        // so it is never shown.
        const std::unique_ptr<CardRow> sample(made(face, m_samples));
        height = sample->sizeHint().height();
    }
    return height;
}

QWidget *CardRows::make(int row, QWidget *parent)
{
    return made(m_cards.card(row), parent);
}

bool CardRows::reuse(int row, QWidget *widget)
{
    // The cast assumes that the column only passes back widgets made by make, and make returns a
    // CardRow.
    const auto *card = static_cast<const CardRow *>(widget);
    const CardFace &face = m_cards.card(row);
    return card->title() == face.title && card->subtitle() == face.subtitle &&
           card->property(kNumberProperty).toInt() == face.number;
}

} // namespace vp
