#pragma once

#include "models/modules/round_module_form.h"
#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/kit/search_runner.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace vp {

class SearchQueryRow;

// The place search of the round reviews module and the symbol search of the round stock module.
// While a hit is chosen only its card shows (green check, title, subtitle, "Changer"); otherwise
// the query field with "Chercher", the message as a grey note and at most six dense hits. Each
// search asks a new client, dropped with this widget, so a closed dialog is never answered.
//
// Object names for tests: "searchQuery", "searchButton", "searchMessage", "searchHit0",
// "searchHit1"…, "chosenCard" with "cardTitle" / "cardSubtitle", and "changeButton".
class RoundModuleSearch : public QWidget
{
    Q_OBJECT

  public:
    enum class Target {
        // Google places: the place id, the display name and the formatted address.
        places,
        // Stock symbols: the symbol, the instrument name and "symbol — country".
        symbols,
    };

    RoundModuleSearch(Target target, const ItemDialogContext &context, const QString &label,
                      const QString &hint, QWidget *parent = nullptr);

    const std::optional<RoundModuleHit> &chosen() const;
    // Shows `hit` as chosen (opening on a stored one), or the search again.
    void setChosen(std::optional<RoundModuleHit> hit);

  signals:
    // The chosen hit changed (a hit tapped, or "Changer").
    void chosenChanged();

  private:
    void search();
    void choose(int index);
    void redraw();
    void rebuildHits();

    std::optional<RoundModuleHit> m_chosen;
    SearchRunnerOf<RoundModuleHit> *m_runner = nullptr;
    QWidget *m_searchPart = nullptr;
    SearchQueryRow *m_query = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_hitsBox = nullptr;
    QVBoxLayout *m_hitsColumn = nullptr;
    QVBoxLayout *m_cardSlot = nullptr;
    // The runner's hits as last listed: a redraw that changes nothing else keeps the rows.
    int m_listedVersion = -1;
};

} // namespace vp
