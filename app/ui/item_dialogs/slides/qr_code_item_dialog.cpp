/*
 * Builds the QR code form inside a shared item dialog: label and address fields, a background
 * photo row, the two slide colours, a duration row and a fixed note. QrCodeItemState is parented
 * to the dialog and keeps pointers to these widgets. The dialog's validity rule checks the address
 * for a web scheme, and its build reads every field into a QR playlist item. Nothing is redrawn
 * while the form is edited, since it has no preview.
 */
#include "ui/item_dialogs/slides/qr_code_item_dialog.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/item_dialogs/slide_color_fields.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "utils/color_hex.h"
#include "utils/web_scheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

namespace {

// The form of one open dialog; it lives and dies with the dialog.
class QrCodeItemState : public QObject
{
  public:
    QrCodeItemState(ItemDialog *dialog, const ItemDialogContext &context,
                    const std::optional<PlaylistItem> &initial)
        : QObject(dialog)
    {
        // No item means adding: an empty id, the default label, a black background, white text and
        // 12 seconds.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        column->addWidget(new QLabel(QStringLiteral("Texte affiché au-dessus du QR"), body));
        // A stored item without a label opens with the same default text as a new one.
        m_label =
            new QLineEdit(item ? item->qrLabel.value_or(QStringLiteral("Découvrez notre carte"))
                               : QStringLiteral("Découvrez notre carte"),
                          body);
        m_label->setObjectName(QStringLiteral("labelField"));
        m_label->setPlaceholderText(QStringLiteral("Ex. Découvrez notre carte"));
        column->addWidget(m_label);

        column->addWidget(new QLabel(QStringLiteral("Adresse (lien)"), body));
        m_url = new QLineEdit(item ? item->qrUrl.value_or(QString()) : QString(), body);
        m_url->setObjectName(QStringLiteral("urlField"));
        m_url->setPlaceholderText(QStringLiteral("https://www.exemple.fr/menu"));
        m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        // The validity rule below reads this field, so the field is handed to the dialog to watch.
        dialog->watch(m_url);
        column->addWidget(m_url);

        // Opens on the stored local file, if there is one; build reads the path back as it stands.
        m_photo =
            new PhotoRow(dialog, context, QStringLiteral("qrcode_bg_"),
                         item ? item->localFilePath : std::nullopt, PhotoRow::Form::thumbnail);
        column->addWidget(m_photo);

        // Stored hex colours are read back, with black and white as the fallbacks when a value is
        // missing.
        m_colors = new SlideColorFields(
            colorFromHex(item ? item->bgColor : std::nullopt, Qt::black),
            colorFromHex(item ? item->textColor : std::nullopt, Qt::white), body);
        column->addWidget(m_colors);

        m_duration = new DurationRow(item && item->durationSec ? *item->durationSec
                                                               : QrCodeItemDialog::kDefaultDuration,
                                     QrCodeItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);

        column->addWidget(makeGreyNote(
            QStringLiteral("Le QR est toujours généré en noir sur blanc pour rester scannable, "
                           "quelles que soient les couleurs choisies ci-dessus (elles ne changent "
                           "que le fond et le texte)."),
            body));

        // Unlike the web page dialog, no scheme is added here: the address must already carry one
        // to be accepted.
        dialog->setValidity([this] { return hasWebScheme(m_url->text()); });
        dialog->setBuild([this] { return build(); });
    }

  private:
    PlaylistItem build() const
    {
        // The label and the address are stored trimmed, and the colours are written back as hex
        // strings.
        return PlaylistItem::qrCode(QrCodeItemParams{
            .id = m_id,
            .durationSec = m_duration->seconds(),
            .bgColor = colorToHex(m_colors->background()),
            .textColor = colorToHex(m_colors->ink()),
            .qrLabel = m_label->text().trimmed(),
            .qrUrl = m_url->text().trimmed(),
            .localFilePath = m_photo->path(),
        });
    }

    QString m_id;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_url = nullptr;
    PhotoRow *m_photo = nullptr;
    SlideColorFields *m_colors = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>> QrCodeItemDialog::show(QWidget *parent,
                                                                ItemDialogContext context,
                                                                std::optional<PlaylistItem> initial)
{
    // The form is 400 wide. The flag picks the add or edit title, and the context and initial item
    // are passed on to the state's constructor.
    return showItemDialog<QrCodeItemState>(parent,
                                           {.objectName = QStringLiteral("qrCodeItemDialog"),
                                            .addTitle = QStringLiteral("Ajouter un QR code"),
                                            .editTitle = QStringLiteral("Modifier le QR code"),
                                            .contentWidth = 400},
                                           initial.has_value(), context, initial);
}

} // namespace vp
