/*
 * Builds the web page form inside a shared item dialog: an address field, a touch-mode switch, a
 * duration row and a grey note. HtmlItemState is parented to the dialog and keeps the form's
 * state. Every address edit and every switch change runs rebuild, which updates the "opens as"
 * line, the duration label and the note, then refreshes the dialog. The dialog's validity rule
 * asks normalizedUrl for an address, and its build turns the form into an html playlist item
 * carrying the normalized address.
 */
#include "ui/item_dialogs/slides/html_item_dialog.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/switch_row.h"
#include "utils/french_spaces.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

namespace {

const QString kTouchNote = QStringLiteral(
    "Tant que quelqu'un touche l'écran, la page reste affichée. Sans aucun contact pendant la "
    "durée ci-dessus (300s = 5 min conseillé), la page est rechargée avant de passer à l'item "
    "suivant, pour repartir propre pour la personne suivante.");
const QString kTimedNote = QStringLiteral(
    "Affichée plein écran sur l'écran ; le tactile fonctionne normalement (défilement, boutons, "
    "liens) si l'écran en est équipé, mais l'item change quand même au bout de la durée "
    "ci-dessus.");

class HtmlItemState : public QObject
{
  public:
    HtmlItemState(ItemDialog *dialog, const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog)
    {
        // A null item stands for adding: no id, touch mode off and the default 15 seconds.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        m_interactive = item && item->htmlInteractive.value_or(false);
        const int duration =
            item && item->durationSec ? *item->durationSec : HtmlItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();
        column->addWidget(new QLabel(QStringLiteral("Adresse du site (URL)"), body));
        m_url = new QLineEdit(item ? item->url.value_or(QString()) : QString(), body);
        m_url->setObjectName(QStringLiteral("urlField"));
        m_url->setPlaceholderText(QStringLiteral("www.exemple.fr"));
        m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        // Every keystroke reruns rebuild, so the "opens as" line follows the field as it is typed.
        connect(m_url, &QLineEdit::textChanged, this, [this] { rebuild(); });
        column->addWidget(m_url);

        m_opensAs = new QLabel(body);
        m_opensAs->setObjectName(QStringLiteral("opensAs"));
        m_opensAs->setTextFormat(Qt::PlainText);
        m_opensAs->setWordWrap(true);
        column->addWidget(m_opensAs);

        m_touch = new SwitchRow(QStringLiteral("Écran tactile — navigation libre"),
                                QStringLiteral("Le visiteur peut parcourir le site sans être "
                                               "coupé ; on ne passe à l'item suivant qu'après une "
                                               "période sans contact avec l'écran."),
                                m_interactive, body);
        m_touch->setObjectName(QStringLiteral("htmlInteractive"));
        connect(m_touch, &SwitchRow::toggled, this, [this](bool on) { setInteractive(on); });
        column->addWidget(m_touch);

        m_duration = new DurationRow(duration, HtmlItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);

        m_note = makeGreyNote(QString(), body);
        m_note->setObjectName(QStringLiteral("htmlNote"));
        column->addWidget(m_note);

        dialog->setValidity(
            [this] { return HtmlItemDialog::normalizedUrl(m_url->text()).has_value(); });
        dialog->setBuild([this] { return build(); });
        // Run once so that the label, the note and the "opens as" line match the stored item
        // before the dialog shows.
        rebuild();
    }

  private:
    // The field's text is compared, not its value: a field reading "15" becomes "300" when touch
    // mode is switched on, while a field reading "20" is kept.
    void setInteractive(bool on)
    {
        m_interactive = on;
        // Only the untouched default becomes the advised pause; a time the user chose stays, and
        // switching off never undoes it.
        if (on && m_duration->field()->text().trimmed() == QStringLiteral("15"))
            m_duration->field()->setText(QString::number(HtmlItemDialog::kTouchDuration));
        rebuild();
    }

    void rebuild()
    {
        const QString trimmed = m_url->text().trimmed();
        const std::optional<QString> normalized = HtmlItemDialog::normalizedUrl(trimmed);
        const bool differs = normalized && *normalized != trimmed;
        m_opensAs->setText(differs ? QStringLiteral("Sera ouvert comme : ") + *normalized
                                   : QString());
        m_opensAs->setVisible(differs);
        // Keeps the switch in step with m_interactive, which the constructor and setInteractive
        // set.
        m_touch->setOn(m_interactive);
        m_duration->setLabel(m_interactive
                                 ? QStringLiteral("Recharger après (secondes sans contact)")
                                 : QStringLiteral("Durée (secondes)"));
        m_note->setText(withNonBreakingSpaces(m_interactive ? kTouchNote : kTimedNote));
        m_dialog->refresh();
    }

    // Reads the fields at the moment of building. A blank address yields an empty url, since
    // normalizedUrl then gives none.
    PlaylistItem build() const
    {
        return PlaylistItem::html(HtmlItemParams{
            .id = m_id,
            .durationSec = m_duration->seconds(),
            .url = HtmlItemDialog::normalizedUrl(m_url->text()).value_or(QString()),
            .htmlInteractive = m_interactive,
        });
    }

    ItemDialog *m_dialog;
    QString m_id;
    bool m_interactive = false;
    QLineEdit *m_url = nullptr;
    QLabel *m_opensAs = nullptr;
    SwitchRow *m_touch = nullptr;
    DurationRow *m_duration = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace

std::optional<QString> HtmlItemDialog::normalizedUrl(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // A scheme typed in capitals is still a scheme: putting "https://" in front of it would make
    // an address no browser opens.
    if (trimmed.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        trimmed.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        return trimmed;
    }
    return QStringLiteral("https://") + trimmed;
}

QCoro::Task<std::optional<PlaylistItem>> HtmlItemDialog::show(QWidget *parent,
                                                              ItemDialogContext context,
                                                              std::optional<PlaylistItem> initial)
{
    // The page form needs nothing from the context.
    Q_UNUSED(context);
    // An item is given when editing: the flag picks between the add and edit titles, and the state
    // reads its fields from the item.
    return showItemDialog<HtmlItemState>(parent,
                                         {.objectName = QStringLiteral("htmlItemDialog"),
                                          .addTitle = QStringLiteral("Ajouter une page web"),
                                          .editTitle = QStringLiteral("Modifier la page web")},
                                         initial.has_value(), initial);
}

} // namespace vp
