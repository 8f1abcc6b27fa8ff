/*
 * Builds the form that adds or edits a YouTube channel item: a channel ID field, an optional
 * display name, a choice of the one to kMaxVideos latest videos, an on-screen duration and a grey
 * note that describes the chosen count. show() hands titles and width to showItemDialog, which
 * creates YoutubeItemState as a child QObject of the ItemDialog. The state fills the dialog's
 * column and gives the dialog two callbacks: a validity check that needs a non-blank channel ID,
 * and a build step that turns the fields into a PlaylistItem. Changing the count rewrites the note
 * and asks the dialog to refresh.
 */
#include "ui/item_dialogs/slides/youtube_item_dialog.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "utils/french_number.h"
#include "utils/french_spaces.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

namespace {

// Holds the widgets of one open dialog together with the item's id, keys and video count. Its
// parent is the dialog, so it is destroyed with it, and the lambdas it gives the dialog stay valid
// for as long as the dialog can call them.
class YoutubeItemState : public QObject
{
  public:
    YoutubeItemState(ItemDialog *dialog, const ItemDialogContext &context,
                     const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_keys(context.keys)
    {
        // A pointer into the optional lets every field below fall back to its default with one
        // null check when adding rather than editing.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        // The count is clamped to 1..kMaxVideos so that it always names an entry of the combo box.
        // A stored 0 becomes 1 and a stored 9 becomes 5, which keeps setCurrentIndex(m_videoCount
        // - 1) in range.
        m_videoCount = qBound(1, item ? item->youtubeVideoCount.value_or(1) : 1,
                              YoutubeItemDialog::kMaxVideos);
        // A new item, or one with no duration, starts at kDefaultDuration (20 s).
        const int duration =
            item && item->durationSec ? *item->durationSec : YoutubeItemDialog::kDefaultDuration;

        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();
        column->addWidget(new QLabel(QStringLiteral("ID de la chaîne"), body));
        m_channel =
            new QLineEdit(item ? item->youtubeChannelId.value_or(QString()) : QString(), body);
        m_channel->setObjectName(QStringLiteral("youtubeChannelIdField"));
        m_channel->setPlaceholderText(QStringLiteral("ex. UCxxxxxxxxxxxxxxxxxxxxxx"));
        dialog->watch(m_channel);
        column->addWidget(m_channel);
        column->addWidget(makeHelpBox(
            QStringLiteral("Où le trouver : sur la page de la chaîne YouTube (site ou appli), "
                           "onglet \"À propos\" → icône de partage → \"Copier l'ID de la "
                           "chaîne\" (commence toujours par \"UC\")."),
            body));

        column->addWidget(new QLabel(QStringLiteral("Nom affiché (facultatif)"), body));
        m_label =
            new QLineEdit(item ? item->youtubeChannelLabel.value_or(QString()) : QString(), body);
        m_label->setObjectName(QStringLiteral("youtubeChannelLabelField"));
        m_label->setPlaceholderText(QStringLiteral("ex. Notre chaîne YouTube"));
        column->addWidget(m_label);

        column->addWidget(new QLabel(QStringLiteral("Nombre de vidéos"), body));
        m_count = new QComboBox(body);
        m_count->setObjectName(QStringLiteral("youtubeVideoCount"));
        // Entry n carries n as its data, so index 0 is one video and index 4 is five.
        for (int n = 1; n <= YoutubeItemDialog::kMaxVideos; ++n) {
            m_count->addItem(n == 1 ? QStringLiteral("1 (la plus récente)")
                                    : QString::number(n) + QStringLiteral(" dernières vidéos"),
                             n);
        }
        m_count->setCurrentIndex(m_videoCount - 1);
        connect(m_count, &QComboBox::currentIndexChanged, this, [this](int index) {
            // An index of -1 (no current entry) falls back to one video. Otherwise the count is
            // read from the entry's data rather than derived from the index.
            m_videoCount = index < 0 ? 1 : m_count->itemData(index).toInt();
            rebuild();
        });
        column->addWidget(m_count);

        m_duration = new DurationRow(duration, YoutubeItemDialog::kDefaultDuration, 1, body);
        m_duration->setLabel(QStringLiteral("Durée à l'écran (secondes)"));
        column->addWidget(m_duration);

        m_note = makeGreyNote(QString(), body);
        m_note->setObjectName(QStringLiteral("youtubeNote"));
        column->addWidget(m_note);

        // Only the channel ID is required, and whitespace alone does not count as one.
        dialog->setValidity([this] { return !m_channel->text().trimmed().isEmpty(); });
        dialog->setBuild([this] { return build(); });
        // Fills the note for the starting count. Without this call it would stay empty until the
        // count first changes.
        rebuild();
    }

  private:
    void rebuild()
    {
        // The note goes through withNonBreakingSpaces before it is shown. The dialog is then
        // refreshed so that it takes the new text into account.
        m_note->setText(withNonBreakingSpaces(YoutubeItemDialog::noteFor(m_videoCount)));
        m_dialog->refresh();
    }

    PlaylistItem build() const
    {
        // The trimmed label is kept in a variable so that the empty case can be checked after the
        // item is made.
        const QString label = m_label->text().trimmed();
        // m_id is empty when adding and is the edited item's id when editing, so an edit produces
        // an item with the same id.
        PlaylistItem item =
            PlaylistItem::youtube(m_keys, YoutubeItemParams{
                                              .id = m_id,
                                              .durationSec = m_duration->seconds(),
                                              .youtubeChannelId = m_channel->text().trimmed(),
                                              .youtubeChannelLabel = label,
                                              .youtubeVideoCount = m_videoCount,
                                          });
        // No name is the absence of one, not an empty one.
        if (label.isEmpty()) item.youtubeChannelLabel.reset();
        return item;
    }

    ItemDialog *m_dialog;
    // Copied from the context at construction so that build() can attach the keys to the item.
    ApiKeys m_keys;
    // Empty when adding a new item.
    QString m_id;
    // Kept in step with the combo box and always within 1..kMaxVideos.
    int m_videoCount = 1;
    QLineEdit *m_channel = nullptr;
    QLineEdit *m_label = nullptr;
    QComboBox *m_count = nullptr;
    DurationRow *m_duration = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace

// Any count above one gets the rotating wording with the number written by frenchInteger; for 3,
// it says the display turns through the channel's 3 latest videos. A count of one or less gets the
// single-latest-video wording.
QString YoutubeItemDialog::noteFor(int videoCount)
{
    if (videoCount > 1) {
        return QStringLiteral("Fait tourner l'affichage parmi les ") + frenchInteger(videoCount) +
               QStringLiteral(" dernières vidéos de la chaîne (une différente à chaque passage), "
                              "mises à jour automatiquement par l'écran.");
    }
    return QStringLiteral("Affiche la dernière vidéo publiée par la chaîne, mise à jour "
                          "automatiquement par l'écran — pas besoin de renvoyer le programme pour "
                          "la garder à jour.");
}

QCoro::Task<std::optional<PlaylistItem>>
YoutubeItemDialog::show(QWidget *parent, ItemDialogContext context,
                        std::optional<PlaylistItem> initial)
{
    // initial.has_value() is the edit flag that picks editTitle over addTitle. showItemDialog then
    // builds YoutubeItemState from the context and the initial item and returns the dialog's
    // result.
    return showItemDialog<YoutubeItemState>(
        parent,
        {.objectName = QStringLiteral("youtubeItemDialog"),
         .addTitle = QStringLiteral("Ajouter une chaîne YouTube"),
         .editTitle = QStringLiteral("Modifier la chaîne YouTube"),
         .contentWidth = 420},
        initial.has_value(), context, initial);
}

} // namespace vp
