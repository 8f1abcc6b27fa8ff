/*
 * Builds the finance module dialog on a ModuleDialog frame. FinanceState reads the item into a
 * FinanceForm and lays out a title, a stock section with a search, currency and crypto chip
 * columns under a base currency, a theme, header options and a background colour. Stock searches
 * run through a SearchRunnerOf<StockCandidate>, whose changed signal calls rebuild. rebuild
 * refreshes the captions, chips, warning and dialog state, and recreates the stock and hit rows
 * only when their content has changed. Picking a hit adds a stock, clicking a stock row opens a
 * rename prompt as a coroutine, and the close button removes the stock.
 */
#include "ui/item_dialogs/info/finance_dialog.h"

#include "models/item_kind.h"
#include "models/modules/finance_currencies.h"
#include "models/modules/finance_form.h"
#include "models/modules/info_item.h"
#include "services/http/stock_search_api.h"
#include "ui/item_dialogs/currency_chips.h"
#include "ui/item_dialogs/header_options.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_dialog.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/dispose_later.h"
#include "ui/kit/light_dark_picker.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/optional_color_row.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/search_query_row.h"
#include "ui/kit/search_runner.h"
#include "ui/kit/section_heading.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "utils/french_number.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

constexpr int kContentWidth = 460;
const QColor kErrorRed(0xB3, 0x26, 0x1E);
const QString kChartIcon = QStringLiteral("show_chart");

// Builds a caption with a count, with both numbers formatted by frenchInteger. For example,
// "Devises" with a count of 3 and a limit of 6 gives "Devises (3 sur 6)".
QString counted(const QString &name, qsizetype count, int limit)
{
    return name + QStringLiteral(" (") + frenchInteger(count) + QStringLiteral(" sur ") +
           frenchInteger(limit) + QLatin1Char(')');
}

// The heading starts empty; rebuild fills in its text with the current count.
QLabel *sectionCaption(QWidget *parent, const QString &name)
{
    QLabel *label = makeSectionHeading(QString(), parent);
    label->setObjectName(name);
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

class FinanceState : public QObject
{
  public:
    // As in the other module dialogs, m_opened and m_form read m_initial after it has taken
    // initial, because of the order in which the members are declared. m_dialog caches
    // frame->dialog() for the many calls that follow.
    FinanceState(ModuleDialog *frame, const ItemDialogContext &context,
                 std::optional<PlaylistItem> initial)
        : QObject(frame->dialog()), m_frame(frame), m_dialog(frame->dialog()), m_keys(context.keys),
          m_initial(std::move(initial)),
          m_opened(m_initial ? InfoItem::moduleConfig(*m_initial) : Json::object()),
          m_form(FinanceForm::read(m_initial))
    {
        QWidget *body = frame->body();
        QVBoxLayout *fields = frame->fields();

        fields->addWidget(makeGreyNote(
            QStringLiteral("Trois colonnes : bourse, devises (1 € = …) et cryptomonnaies (prix en "
                           "euros). Une colonne vide n’est pas affichée. Taux du jour : Banque "
                           "centrale européenne et sources publiques ; cours de bourse différés."),
            body));

        fields->addWidget(new QLabel(QStringLiteral("Titre"), body));
        auto *title = new QLineEdit(m_form.title, body);
        title->setObjectName(QStringLiteral("titleField"));
        connect(title, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_form.title = text; });
        fields->addWidget(title);

        // Both sections create widgets that rebuild reads, so they must exist before the final
        // rebuild below.
        addStockSection(context, body, fields);
        addCurrencySections(body, fields);

        // The picker is handed its callback before m_theme is assigned, which is why setTheme
        // checks m_theme for null.
        m_theme = new LightDarkPicker(
            m_form.theme, [this](const QString &theme) { setTheme(theme); }, body);
        fields->addWidget(m_theme);
        fields->addWidget(new HeaderOptions(
            m_form.headerLogo, m_form.headerClock, [this](bool on) { m_form.headerLogo = on; },
            [this](bool on) { m_form.headerClock = on; }, body));

        m_background = new OptionalColorRow(
            QStringLiteral("Couleur de fond personnalisée"), QString(), QStringLiteral("Fond"),
            m_form.customBg ? std::optional<QColor>(m_form.bg) : std::nullopt, m_form.bg, body);
        m_background->setObjectNames(QStringLiteral("customBgSwitch"), QStringLiteral("bgColor"));
        // A background change does not call rebuild, since nothing rebuild updates depends on it.
        connect(m_background, &OptionalColorRow::changed, this, [this] {
            m_form.customBg = m_background->usesColor();
            m_form.bg = m_background->color();
        });
        fields->addWidget(m_background);

        // Under the duration, which closes the frame's column.
        m_nothingChosen = new QLabel(
            QStringLiteral("Choisissez au moins un titre, une devise ou une cryptomonnaie."), body);
        m_nothingChosen->setObjectName(QStringLiteral("nothingChosen"));
        m_nothingChosen->setWordWrap(true);
        m_nothingChosen->setStyleSheet(
            QStringLiteral("color: %1; font-size: 12px;").arg(kErrorRed.name()));
        m_dialog->column()->addWidget(m_nothingChosen);

        m_dialog->setValidity([this] { return m_form.canSave(); });
        m_dialog->setBuild(
            [this] { return m_form.save(m_keys, m_opened, m_frame->durationSec(), m_initial); });
        rebuild();
    }

  private:
    void addStockSection(const ItemDialogContext &context, QWidget *body, QVBoxLayout *fields)
    {
        m_stocksCaption = sectionCaption(body, QStringLiteral("stocksCaption"));
        fields->addWidget(m_stocksCaption);
        m_stockRows = new QVBoxLayout;
        m_stockRows->setSpacing(0);
        fields->addLayout(m_stockRows);

        // The client is captured by value in the search lambda, so it stays alive for as long as
        // the runner, a child of this object, can call it.
        std::shared_ptr<StockSearchApi> client = context.lookups.stocks(context.keys);
        m_runner = new SearchRunnerOf<StockCandidate>(
            [client](QString query) { return client->search(std::move(query)); },
            QStringLiteral("Aucun titre trouvé pour cette recherche."), this);
        connect(m_runner, &SearchRunner::changed, this, [this] { rebuild(); });

        m_query = new SearchQueryRow(QStringLiteral("financeQuery"),
                                     QStringLiteral("Ajouter un titre ou un indice"),
                                     QStringLiteral("Ex. LVMH, TotalEnergies, Apple"), body);
        connect(m_query, &SearchQueryRow::searchRequested, this, [this] { search(); });
        fields->addWidget(m_query);
        m_message = makeSearchErrorLabel(body);
        fields->addWidget(m_message);
        m_hitRows = new QVBoxLayout;
        m_hitRows->setSpacing(0);
        fields->addLayout(m_hitRows);
    }

    void addCurrencySections(QWidget *body, QVBoxLayout *fields)
    {
        m_currenciesCaption = sectionCaption(body, QStringLiteral("currenciesCaption"));
        fields->addWidget(m_currenciesCaption);
        fields->addWidget(new QLabel(QStringLiteral("Devise de référence"), body));
        m_base = new QComboBox(body);
        m_base->setObjectName(QStringLiteral("baseField"));
        for (const FinanceCurrency &row : financeBaseCurrencies())
            m_base->addItem(row.name, row.code);
        // findData returns -1 when the form's base is not in the list, and qMax then shows the
        // first entry. m_form.base itself stays unchanged until the user picks one.
        m_base->setCurrentIndex(qMax(0, m_base->findData(m_form.base)));
        // activated fires only on a user choice, not on setCurrentIndex, so setting the starting
        // index does not write back into the form.
        connect(m_base, &QComboBox::activated, this, [this] {
            m_form.setBase(m_base->currentData().toString());
            rebuild();
        });
        fields->addWidget(m_base);
        m_baseHelp = makeGreyNote(QString(), body);
        m_baseHelp->setObjectName(QStringLiteral("baseHelp"));
        fields->addWidget(m_baseHelp);
        m_currencyChips = addChips(body, fields, financeCurrencies(), QStringLiteral("currency_"),
                                   &FinanceForm::currencies);

        m_cryptoCaption = sectionCaption(body, QStringLiteral("cryptoCaption"));
        fields->addWidget(m_cryptoCaption);
        m_cryptoChips = addChips(body, fields, financeCryptos(), QStringLiteral("crypto_"),
                                 &FinanceForm::crypto);
    }

    CurrencyChips *addChips(QWidget *body, QVBoxLayout *fields, const QList<FinanceCurrency> &table,
                            const QString &prefix, QStringList FinanceForm::*codes)
    {
        auto *chips = new CurrencyChips(table, prefix, body);
        connect(chips, &CurrencyChips::tapped, this,
                [this, codes](const QString &code) { toggle(codes, code); });
        fields->addWidget(chips);
        return chips;
    }

    // toggleCode either returns the updated list or refuses. On refusal the form is left as it was
    // and a snack bar shows the limit.
    void toggle(QStringList FinanceForm::*codes, const QString &code)
    {
        const CodeToggle toggled = toggleCode(m_form.*codes, code);
        if (toggled.refused) {
            showSnackBar(m_dialog, QStringLiteral("6 au plus par colonne."));
            return;
        }
        m_form.*codes = toggled.codes;
        rebuild();
    }

    void setTheme(const QString &theme)
    {
        m_form.theme = theme;
        if (m_theme) m_theme->setValue(theme);
    }

    void search()
    {
        // Ignored when the form cannot take another stock. rebuild hides the query row in that
        // case as well.
        if (!m_form.canAddStock()) return;
        m_runner->request(m_query->text());
    }

    void pick(int index)
    {
        // Hit rows capture their index when they are built, so the index is checked against the
        // runner's current hits.
        if (index < 0 || index >= m_runner->hitCount()) return;
        m_form.pick(m_runner->hits().at(index));
        m_query->setText(QString());
        // Through the runner, so a search still running fills the list again when it answers.
        m_runner->clearHits();
        rebuild();
    }

    // The state, the prompt and its field may all be deleted while the prompt is running, so each
    // is reached after the await only through a QPointer. The symbol is copied beforehand because
    // the index may no longer point to the same stock by then.
    QCoro::Task<> rename(int index)
    {
        if (index < 0 || index >= m_form.stocks.size()) co_return;
        QPointer<FinanceState> self(this);
        const QString symbol = m_form.stocks.at(index).symbol;
        auto *prompt = new AlertDialog(m_dialog, QStringLiteral("Nom affiché"), QString());
        prompt->setObjectName(QStringLiteral("renameStockDialog"));
        auto *field = new QLineEdit(m_form.stocks.at(index).label, prompt->body());
        field->setObjectName(QStringLiteral("renameField"));
        // The edit field caps the label at FinanceForm::kLabelLength characters.
        field->setMaxLength(FinanceForm::kLabelLength);
        prompt->bodyLayout()->addWidget(field);
        prompt->addChoice(QStringLiteral("Annuler"), 0);
        prompt->addChoice(QStringLiteral("OK"), 1, true);
        // Focus is given on the next turn of the event loop, after the prompt has been set up and
        // shown.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        QPointer<AlertDialog> guard(prompt);
        QPointer<QLineEdit> fieldGuard(field);
        QCoro::Task<int> shown = prompt->run();
        co_await std::move(shown);
        std::optional<QString> typed;
        if (guard && fieldGuard) {
            // Only the OK choice, value 1, gives a name. Cancelling or closing the prompt leaves
            // typed empty, and nothing is renamed.
            if (prompt->choice() == 1) typed = field->text().trimmed();
            // The prompt goes at once, its field a moment later, once its last signals are in.
            // It waits hidden in this dialog, which takes it along if it closes first.
            if (self) {
                field->hide();
                field->setParent(m_dialog->body());
                disposeLater(field);
            }
        }
        if (!stillShown(self) || !typed) co_return;
        // The list may have changed meanwhile: the stock is found again by its symbol.
        for (int i = 0; i < m_form.stocks.size(); ++i) {
            if (m_form.stocks.at(i).symbol == symbol) {
                m_form.rename(i, *typed);
                break;
            }
        }
        rebuild();
    }

    // The old rows are released first. Each new row captures its position i, which is used for
    // both renaming and removing.
    void rebuildStocks()
    {
        releaseLayoutWidgets(m_stockRows);
        QWidget *body = m_frame->body();
        for (int i = 0; i < m_form.stocks.size(); ++i) {
            const FinanceStock &stock = m_form.stocks.at(i);
            auto *line = new QWidget(body);
            auto *layout = new QHBoxLayout(line);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *row = new ListRow(kChartIcon, stock.label, stock.symbol, line);
            row->setObjectName(QStringLiteral("stockRow%1").arg(i));
            connect(row, &ListRow::clicked, this, [this, i] { rename(i); });
            layout->addWidget(row, 1);
            auto *remove = new QToolButton(line);
            remove->setObjectName(QStringLiteral("removeStock%1").arg(i));
            remove->setIcon(materialIcon(QStringLiteral("close"), QColor(0x44, 0x47, 0x4E), 20));
            remove->setToolTip(QStringLiteral("Retirer"));
            remove->setAccessibleName(QStringLiteral("Retirer"));
            remove->setAutoRaise(true);
            connect(remove, &QToolButton::clicked, this, [this, i] {
                // By the time the button is clicked the list may be shorter than when the row was
                // built, so i is checked before removing.
                if (i < m_form.stocks.size()) m_form.stocks.removeAt(i);
                rebuild();
            });
            layout->addWidget(remove);
            m_stockRows->addWidget(line);
            line->show();
        }
    }

    void rebuildHits()
    {
        releaseLayoutWidgets(m_hitRows);
        const QList<StockCandidate> &hits = m_runner->hits();
        // Shows at most FinanceDialog::kShownHits hits, each with its symbol and country as the
        // subtitle.
        for (int i = 0; i < qMin<qsizetype>(hits.size(), FinanceDialog::kShownHits); ++i) {
            const StockCandidate &hit = hits.at(i);
            auto *row =
                new ListRow(QString(), hit.instrumentName,
                            hit.symbol + QStringLiteral(" — ") + hit.country, m_frame->body());
            row->setObjectName(QStringLiteral("searchHit%1").arg(i));
            connect(row, &ListRow::clicked, this, [this, i] { pick(i); });
            m_hitRows->addWidget(row);
            row->show();
        }
    }

    void rebuild()
    {
        m_stocksCaption->setText(
            counted(QStringLiteral("Bourse"), m_form.stocks.size(), FinanceForm::kStockLimit));
        // Comparing against the copy keeps the existing rows on most rebuilds. A rename changes a
        // label, so the lists differ and the rows are redrawn.
        if (m_listedStocks != m_form.stocks) {
            m_listedStocks = m_form.stocks;
            rebuildStocks();
        }
        m_query->setVisible(m_form.canAddStock());
        m_query->setSearching(m_runner->isSearching());
        const QString message = m_runner->error().value_or(QString());
        m_message->setText(message);
        m_message->setVisible(!message.isEmpty());
        // m_listedHits starts at -1, so the first comparison differs from any non-negative version
        // and the hit rows are built.
        if (m_listedHits != m_runner->hitsVersion()) {
            m_listedHits = m_runner->hitsVersion();
            rebuildHits();
        }

        // The caption does not count the base currency. Chosen USD, GBP and EUR with EUR as the
        // base count as 2.
        qsizetype shown = 0;
        for (const QString &code : m_form.currencies)
            shown += code != m_form.base ? 1 : 0;
        m_currenciesCaption->setText(
            counted(QStringLiteral("Devises"), shown, kFinanceColumnLimit));
        // The help text depends only on whether the base is the form's default base.
        m_baseHelp->setText(m_form.base == FinanceForm::defaultBase()
                                ? QStringLiteral("Taux pour 1 € (ex. 1 € = 1,12 $) ; or, argent "
                                                 "et cryptos en euros.")
                                : QStringLiteral("Prix de chaque devise, de l’or et des cryptos "
                                                 "dans cette monnaie."));
        m_currencyChips->setChosen(m_form.currencies, m_form.base);
        m_cryptoCaption->setText(
            counted(QStringLiteral("Cryptomonnaies"), m_form.crypto.size(), kFinanceColumnLimit));
        m_cryptoChips->setChosen(m_form.crypto);

        // The warning is shown exactly when saving is impossible. refresh then lets the dialog
        // check validity again.
        m_nothingChosen->setVisible(!m_form.canSave());
        m_dialog->refresh();
    }

    ModuleDialog *m_frame;
    ItemDialog *m_dialog;
    ApiKeys m_keys;
    std::optional<PlaylistItem> m_initial;
    ModuleSettings m_opened;
    FinanceForm m_form;
    SearchRunnerOf<StockCandidate> *m_runner = nullptr;
    SearchQueryRow *m_query = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_stocksCaption = nullptr;
    QVBoxLayout *m_stockRows = nullptr;
    QVBoxLayout *m_hitRows = nullptr;
    QLabel *m_currenciesCaption = nullptr;
    QComboBox *m_base = nullptr;
    QLabel *m_baseHelp = nullptr;
    CurrencyChips *m_currencyChips = nullptr;
    QLabel *m_cryptoCaption = nullptr;
    CurrencyChips *m_cryptoChips = nullptr;
    LightDarkPicker *m_theme = nullptr;
    OptionalColorRow *m_background = nullptr;
    QLabel *m_nothingChosen = nullptr;
    // What the rows show, so that a rebuild that changes neither keeps them.
    std::optional<QList<FinanceStock>> m_listedStocks;
    int m_listedHits = -1;
};

} // namespace

// initial is passed by reference to the frame before it is moved into the state. The state,
// created with new, is owned by the frame's dialog.
QCoro::Task<std::optional<PlaylistItem>>
FinanceDialog::show(QWidget *parent, ItemDialogContext context, std::optional<PlaylistItem> initial)
{
    ModuleDialogConfig config;
    config.objectName = QStringLiteral("financeDialog");
    config.title = QStringLiteral("Finance");
    config.rawType = rawTypeOf(KindId::finance);
    config.contentWidth = kContentWidth;
    auto *frame = new ModuleDialog(parent, config, initial);
    new FinanceState(frame, context, std::move(initial));
    QCoro::Task<std::optional<PlaylistItem>> shown = frame->dialog()->result();
    co_return co_await std::move(shown);
}

} // namespace vp
