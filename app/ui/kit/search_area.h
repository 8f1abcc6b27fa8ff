#pragma once

// The search area of the dialogs that look something up (weather, stock, traffic, reviews,
// trains): the query field with its search button, the red error line, the list of hits, and
// the chosen card with "Changer" that takes the area's place once a hit is chosen.
//
//     std::shared_ptr<StockSearchApi> client = context.lookups.stocks(context.keys);
//     auto *runner = new SearchRunnerOf<StockCandidate>(
//         [client](QString q) { return client->search(std::move(q)); },
//         QStringLiteral("Aucun titre trouvé pour cette recherche."), state);
//     SearchAreaConfig config;
//     config.queryName = QStringLiteral("stockQuery");
//     config.label = QStringLiteral("Entreprise ou titre");
//     config.hint = QStringLiteral("Ex. LVMH, Total, Apple");
//     m_area = SearchArea::over<StockCandidate>(
//         runner, config,
//         [](const StockCandidate &hit) { return SearchTile{...}; },  // how a hit is listed
//         [this](const StockCandidate &hit) {                         // the user chose it:
//             m_selected = hit;                                       // keep it, and give
//             return SearchTile{...};                                 // the chosen card
//         },
//         dialog->body());
//     connect(m_area, &SearchArea::choiceDropped, state, [this] { m_selected.reset(); });
//     connect(m_area, &SearchArea::changed, state, [this] { redraw(); });
//     column->addWidget(m_area);
//     if (stored) m_area->setChosen(SearchTile{...});  // opening on a stored choice
//
// A search starts only from the button or the field's Enter key, never from typing; see
// SearchRunner for what a search does. While it runs the button shows an 18 × 18 spinner and
// is disabled, the field stays editable and the previous hits stay choosable. A choice empties
// the hits (and clears the error when the config says so); "Changer" brings the query back as it
// was, with whatever hits a search still running at the choice has brought since.
//
// A dialog whose choice is not one card (the two places of a route) gives no card from `choose`,
// draws its own with makeChosenCard, and hides the area while they stand in its place;
// setLabel() changes the query's label meanwhile (departure, then arrival).
//
// Object names for tests: the query field is `config.queryName`, then "searchButton",
// "searchError", "searchHits" (the list), "searchHit0", "searchHit1"… (the tiles, in order),
// "chosenCard" with its "cardTitle" / "cardSubtitle", and "changeButton".

#include "ui/kit/search_runner.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vp {

class CardRow;
class SearchQueryRow;

// A hit as listed, or the chosen card: a Material icon name, a title and an optional subtitle
// (empty: none). Texts are shown as plain text.
struct SearchTile
{
    QString icon;
    QString title;
    QString subtitle{};
};

struct SearchAreaConfig
{
    // The object name of the query field ("cityQuery").
    QString queryName;
    QString label;
    QString hint;
    // Whether each change of the query text asks the owner to redraw (changed()).
    bool typingRedraws = false;
    // Whether choosing a hit clears the error line.
    bool choiceClearsError = false;
    // A second line under the error while the query is not blank; empty: none.
    QString errorAddendum{};
};

class SearchArea : public QWidget
{
    Q_OBJECT

  public:
    // The tile of hit `index` of the runner.
    using TileOf = std::function<SearchTile(int index)>;
    // The user chose hit `index`: the owner keeps it and gives the chosen card, or none when it
    // shows cards of its own. Called before the hits are emptied.
    using Choose = std::function<std::optional<SearchTile>(int index)>;

    SearchArea(SearchRunner *runner, SearchAreaConfig config, TileOf tileOf, Choose choose,
               QWidget *parent = nullptr);

    // The same over a runner of one kind of hit, with functions of the hit itself.
    template <typename Hit>
    static SearchArea *over(SearchRunnerOf<Hit> *runner, SearchAreaConfig config,
                            std::function<SearchTile(const Hit &)> tileOf,
                            std::function<std::optional<SearchTile>(const Hit &)> choose,
                            QWidget *parent = nullptr)
    {
        return new SearchArea(
            runner, std::move(config),
            [runner, tileOf](int index) { return tileOf(runner->hits().at(index)); },
            [runner, choose](int index) { return choose(runner->hits().at(index)); }, parent);
    }

    SearchRunner *runner() const { return m_runner; }
    QString query() const;
    void setQuery(const QString &text);
    void setLabel(const QString &text);

    // Shows `card` in place of the search (opening on a stored choice), or the search again.
    void setChosen(std::optional<SearchTile> card);
    bool hasChoice() const { return m_chosen.has_value(); }
    const std::optional<SearchTile> &chosen() const { return m_chosen; }

    // Starts a search for the query, as the button does; false when none starts.
    bool search();

    // The highlighted light-blue card of a chosen hit: `leading` (an icon, a thumbnail), the
    // title, an optional subtitle and `change` at its end. Also for searches drawn otherwise.
    static CardRow *makeChosenCard(QWidget *leading, const QString &title, const QString &subtitle,
                                   QWidget *change, QWidget *parent);

  signals:
    // Something the owner's other controls may follow changed: a choice, "Changer", the
    // searching state, the error, the hits, and the query text when the config asks for it.
    void changed();
    // "Changer" was pressed: the owner drops its choice (emitted before changed()).
    void choiceDropped();

  private:
    void redraw();
    void rebuildHits();
    void choose(int index);
    void dropChoice();
    QString errorText() const;

    QPointer<SearchRunner> m_runner;
    SearchAreaConfig m_config;
    TileOf m_tileOf;
    Choose m_choose;
    std::optional<SearchTile> m_chosen;

    QWidget *m_searchPart = nullptr;
    SearchQueryRow *m_query = nullptr;
    QLabel *m_error = nullptr;
    QScrollArea *m_hitsArea = nullptr;
    QWidget *m_hitsBox = nullptr;
    QVBoxLayout *m_hitsColumn = nullptr;
    QVBoxLayout *m_cardSlot = nullptr;
    CardRow *m_card = nullptr;
    // The runner's hits as last listed: a redraw that changes nothing else keeps the tiles.
    int m_listedVersion = -1;
};

} // namespace vp
