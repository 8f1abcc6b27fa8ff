/*
 * Builds the edit-only form for a horoscope item, which has a note, a duration row and a theme
 * picker. show creates the ItemDialog itself rather than going through showItemDialog. It gives
 * the dialog a fixed title and a save label, since there is no add case, turns off vertical
 * scrolling, and attaches a HoroscopeItemState as the dialog's child. The state sets only a build
 * callback, with no validity check, and build keeps the item's id.
 */
#include "ui/item_dialogs/lookups/horoscope_item_dialog.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_theme_picker.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vp {

namespace {

class HoroscopeItemState : public QObject
{
  public:
    HoroscopeItemState(ItemDialog *dialog, const ItemDialogContext &context,
                       const PlaylistItem &item)
        : QObject(dialog), m_keys(context.keys), m_id(item.id)
    {
        // The item's own theme may be absent, and normalize receives it as it is.
        m_theme = ModuleThemePicker::normalize(item.theme);
        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();
        column->addWidget(makeGreyNote(
            QStringLiteral("✨ Affiche les 12 signes du zodiaque, mis à jour chaque jour et "
                           "traduits automatiquement en français — rien d'autre à choisir."),
            body));
        // A missing duration starts at the default of 25 seconds.
        m_duration =
            new DurationRow(item.durationSec.value_or(HoroscopeItemDialog::kDefaultDuration),
                            HoroscopeItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);
        column->addWidget(ModuleThemePicker::keeping(&m_theme, body));
        // No validity callback is installed, because nothing on this form can be left unfilled.
        dialog->setBuild([this] { return build(); });
    }

  private:
    PlaylistItem build() const
    {
        return PlaylistItem::horoscope(m_keys, HoroscopeItemParams{
                                                   .id = m_id,
                                                   .durationSec = m_duration->seconds(),
                                                   .theme = m_theme,
                                               });
    }

    ApiKeys m_keys;
    QString m_id;
    QString m_theme;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
HoroscopeItemDialog::show(QWidget *parent, ItemDialogContext context, PlaylistItem item)
{
    ItemDialogConfig config;
    config.objectName = QStringLiteral("horoscopeItemDialog");
    config.fixedTitle = QStringLiteral("Modifier l'horoscope");
    config.saveLabel = ItemDialogConfig::SaveLabel::alwaysSave;
    config.contentWidth = 400;
    auto *dialog = new ItemDialog(parent, std::move(config), true);
    // Three short rows: the column never needs to scroll.
    dialog->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As a QObject child of the dialog, the state is deleted with it, so the pointer need not be
    // kept.
    new HoroscopeItemState(dialog, context, item);
    // Waits for the dialog's outcome and returns it unchanged.
    co_return co_await dialog->result();
}

} // namespace vp
