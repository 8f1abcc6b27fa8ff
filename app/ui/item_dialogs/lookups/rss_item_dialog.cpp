/*
 * Builds the add or edit form for a news feed item. It shows one radio button per preset feed,
 * plus one for a custom link that reveals fields for a custom name and address. RssItemState keeps
 * the choice in m_selectedUrl, which holds either a preset's address or the kCustom marker. Each
 * radio toggle updates it and calls rebuild, which shows or hides the custom fields and refreshes
 * the dialog. The effective address and label are both derived from that choice, for the validity
 * check and for build. The context is not used, so the item is built without keys.
 */
#include "ui/item_dialogs/lookups/rss_item_dialog.h"

#include "models/rss_preset.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vp {

// The marker value m_selectedUrl holds for the custom choice. effectiveUrl replaces it with the
// typed text, so it never reaches a built item.
const QString RssItemDialog::kCustom = QStringLiteral("__custom__");

namespace {

// The first preset whose address is exactly `url`: an address that differs by a letter's case
// or a final "/" is another feed as far as the dialog knows.
const RssPreset *presetOf(const QString &url)
{
    for (const RssPreset &preset : rssPresets()) {
        if (preset.url == url) return &preset;
    }
    return nullptr;
}

class RssItemState : public QObject
{
  public:
    RssItemState(ItemDialog *dialog, const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        const QString storedUrl = item ? item->feedUrl.value_or(QString()) : QString();
        // A stored address equal to a preset's selects that preset. Any other address, including
        // an empty one, selects the custom link with that address filled in. When adding, the
        // custom link is selected with both of its fields empty.
        const RssPreset *stored = item ? presetOf(storedUrl) : nullptr;
        m_selectedUrl = stored ? stored->url : RssItemDialog::kCustom;
        const QString customUrl = stored ? QString() : storedUrl;
        // The stored label fills the custom field only for a custom feed. A preset's label comes
        // from the preset list at build time.
        const QString customLabel =
            stored || !item ? QString() : item->feedLabel.value_or(QString());
        const int duration =
            item && item->durationSec ? *item->durationSec : RssItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();
        column->addWidget(new QLabel(QStringLiteral("Source du flux"), body));

        // Because the group is exclusive, checking one radio unchecks the previous one. That fires
        // toggled(false) on it, which the handler ignores.
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        const QList<RssPreset> &presets = rssPresets();
        // Each preset's button is named by its index, for example feedPreset_0.
        for (int i = 0; i < presets.size(); ++i) {
            addChoice(group, presets[i].label, presets[i].url,
                      QStringLiteral("feedPreset_") + QString::number(i));
        }
        addChoice(group, QStringLiteral("Lien personnalisé"), RssItemDialog::kCustom,
                  QStringLiteral("feedCustom"));

        m_customFields = new QWidget(body);
        m_customFields->setObjectName(QStringLiteral("customFeedFields"));
        auto *custom = new QVBoxLayout(m_customFields);
        custom->setContentsMargins(0, 0, 0, 0);
        custom->addWidget(new QLabel(QStringLiteral("Nom de la source (optionnel)"), body));
        m_label = new QLineEdit(customLabel, m_customFields);
        m_label->setObjectName(QStringLiteral("feedLabelField"));
        m_label->setPlaceholderText(QStringLiteral("Ex. Actualités locales"));
        custom->addWidget(m_label);
        custom->addWidget(new QLabel(QStringLiteral("Adresse du flux RSS"), body));
        m_url = new QLineEdit(customUrl, m_customFields);
        m_url->setObjectName(QStringLiteral("feedUrlField"));
        m_url->setPlaceholderText(QStringLiteral("https://www.exemple.fr/actualites/rss.xml"));
        m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        dialog->watch(m_url);
        custom->addWidget(m_url);
        column->addWidget(m_customFields);

        m_duration = new DurationRow(duration, RssItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);
        column->addWidget(makeGreyNote(
            QStringLiteral("L'écran récupère lui-même les derniers articles, régulièrement — pas "
                           "besoin de renvoyer le programme pour les garder à jour."),
            body));

        dialog->setValidity([this] { return !effectiveUrl().isEmpty(); });
        dialog->setBuild([this] { return build(); });
        // setChecked ran before any handler was connected, so this call is the first to show or
        // hide the custom fields and refresh the dialog.
        rebuild();
    }

  private:
    void addChoice(QButtonGroup *group, const QString &label, const QString &value,
                   const QString &name)
    {
        auto *radio = new QRadioButton(label, m_dialog->body());
        radio->setObjectName(name);
        // The button is checked before its toggle handler is connected, so nothing calls rebuild
        // while m_customFields is still null.
        radio->setChecked(value == m_selectedUrl);
        group->addButton(radio);
        m_dialog->column()->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, [this, value](bool on) {
            // Only the newly checked button updates the choice.
            if (!on) return;
            m_selectedUrl = value;
            rebuild();
        });
    }

    bool isCustom() const { return m_selectedUrl == RssItemDialog::kCustom; }

    // For a preset, this is the preset's address. For the custom link, it is the trimmed typed
    // text, which fails validity when blank.
    QString effectiveUrl() const { return isCustom() ? m_url->text().trimmed() : m_selectedUrl; }

    QString effectiveLabel() const
    {
        if (isCustom()) {
            const QString typed = m_label->text().trimmed();
            // For example, a blank custom name is saved as "Actualités".
            return typed.isEmpty() ? QStringLiteral("Actualités") : typed;
        }
        // A preset's label is looked up again by address, and no match gives an empty label.
        const RssPreset *preset = presetOf(m_selectedUrl);
        return preset ? preset->label : QString();
    }

    void rebuild()
    {
        // Hidden, not cleared: choosing the custom link again shows what was typed.
        m_customFields->setVisible(isCustom());
        m_dialog->refresh();
    }

    PlaylistItem build() const
    {
        // Unlike the other lookups here, the feed item is built from its params alone, with no
        // keys.
        return PlaylistItem::rss(RssItemParams{
            .id = m_id,
            .durationSec = m_duration->seconds(),
            .feedUrl = effectiveUrl(),
            .feedLabel = effectiveLabel(),
        });
    }

    ItemDialog *m_dialog;
    QString m_id;
    QString m_selectedUrl;
    QWidget *m_customFields = nullptr;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_url = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
RssItemDialog::show(QWidget *parent, ItemDialogContext context, std::optional<PlaylistItem> initial)
{
    Q_UNUSED(context);
    // The state takes only the dialog and the initial item, so the context is not forwarded.
    return showItemDialog<RssItemState>(parent,
                                        {.objectName = QStringLiteral("rssItemDialog"),
                                         .addTitle = QStringLiteral("Ajouter des actualités"),
                                         .editTitle = QStringLiteral("Modifier les actualités"),
                                         .contentWidth = 400},
                                        initial.has_value(), initial);
}

} // namespace vp
