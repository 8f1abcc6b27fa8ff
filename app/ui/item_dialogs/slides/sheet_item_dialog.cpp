/*
 * One dialog serves two sheet-backed slides, the key figure and the menu of the day. Each is
 * described by a SheetKind held in a function-local static. The kind supplies the titles, labels,
 * hints, help, default duration and photo prefix, the accessors that read its address and waiting
 * text from a stored item, and the builder that turns the form into its playlist item.
 * SheetItemState lays out a preview tile, a two-line address field, the waiting text, the
 * duration, the photo row and the colour fields. A photo or colour change reruns rebuild, which
 * updates the preview and refreshes the dialog, and the dialog is valid only while the address
 * carries a web scheme.
 */
#include "ui/item_dialogs/slides/sheet_item_dialog.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/item_dialogs/slide_color_fields.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/preview_tile.h"
#include "utils/color_hex.h"
#include "utils/web_scheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vp {

namespace {

// The pixel size of the kind's label in the preview tile.
constexpr int kPreviewPixelSize = 20;

// The form of one open dialog; it lives and dies with the dialog.
class SheetItemState : public QObject
{
  public:
    SheetItemState(ItemDialog *dialog, const ItemDialogContext &context, const SheetKind &kind,
                   const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog), m_kind(kind)
    {
        // No item means adding: no id, an empty address and waiting text, the kind's default
        // duration, a black background and white ink.
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        m_preview = new PreviewTile(body);
        m_preview->setLabel(kind.previewLabel);
        m_preview->setLabelFont(QString(), kPreviewPixelSize);
        column->addWidget(m_preview);

        column->addWidget(new QLabel(QStringLiteral("Lien du Google Sheet publié (CSV)"), body));
        // Two lines, so that most of a long published address stays in view.
        m_url =
            new QPlainTextEdit(item ? kind.address(*item).value_or(QString()) : QString(), body);
        m_url->setObjectName(QStringLiteral("urlField"));
        m_url->setPlaceholderText(
            QStringLiteral("https://docs.google.com/spreadsheets/d/e/…/pub?output=csv"));
        m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        // A long address without spaces breaks anywhere, so the whole link stays readable within
        // two lines.
        m_url->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Tab moves to the next field instead of typing a tab character into the address.
        m_url->setTabChangesFocus(true);
        const QFontMetrics metrics(m_url->font());
        // Example: at a line spacing of 17 pixels the field is 17 × 2 + 16 = 50 pixels tall; the
        // 16 adds room around the two lines.
        m_url->setFixedHeight(metrics.lineSpacing() * 2 + 16);
        // An address edit changes validity but not the preview, so it refreshes the dialog
        // directly instead of running rebuild.
        connect(m_url, &QPlainTextEdit::textChanged, dialog, &ItemDialog::refresh);
        column->addWidget(m_url);

        column->addWidget(new QLabel(kind.waitingLabel, body));
        // The waiting text is read through the kind's accessor, which gives kpiLabel or menuLabel.
        m_waiting =
            new QLineEdit(item ? kind.waitingText(*item).value_or(QString()) : QString(), body);
        m_waiting->setObjectName(QStringLiteral("labelField"));
        m_waiting->setPlaceholderText(kind.waitingHint);
        column->addWidget(m_waiting);

        m_duration =
            new DurationRow(item && item->durationSec ? *item->durationSec : kind.defaultDuration,
                            kind.defaultDuration, 1, body);
        column->addWidget(m_duration);

        // The photo row opens on the stored local file and gets the kind's prefix, "kpi_bg_" or
        // "menu_bg_".
        m_photo = new PhotoRow(dialog, context, kind.photoPrefix,
                               item ? item->localFilePath : std::nullopt);
        connect(m_photo, &PhotoRow::changed, this, [this] { rebuild(); });
        column->addWidget(m_photo);

        m_colors = new SlideColorFields(
            colorFromHex(item ? item->bgColor : std::nullopt, Qt::black),
            colorFromHex(item ? item->textColor : std::nullopt, Qt::white), body);
        connect(m_colors, &SlideColorFields::changed, this, [this] { rebuild(); });
        column->addWidget(m_colors);

        column->addWidget(makeGreyNote(kind.help, body));

        dialog->setValidity([this] { return hasWebScheme(m_url->toPlainText()); });
        dialog->setBuild([this] { return build(); });
        // Run once so the preview shows the stored colours and photo before the dialog opens.
        rebuild();
    }

  private:
    // Copies both colours and the photo path onto the preview tile. Its label stays the kind's
    // preview label, which the constructor sets once.
    void rebuild()
    {
        m_preview->setBackground(m_colors->background());
        m_preview->setLabelColor(m_colors->ink());
        m_preview->setPhoto(m_photo->path());
        m_dialog->refresh();
    }

    PlaylistItem build() const
    {
        // A blank or all-space waiting text is stored as none rather than as an empty string.
        const QString waiting = m_waiting->text().trimmed();
        // The address is trimmed of surrounding spaces and line breaks, since the field accepts
        // several lines.
        return m_kind.build(m_id, m_duration->seconds(), colorToHex(m_colors->background()),
                            colorToHex(m_colors->ink()), m_url->toPlainText().trimmed(),
                            waiting.isEmpty() ? std::nullopt : std::optional<QString>(waiting),
                            m_photo->path());
    }

    ItemDialog *m_dialog;
    // A reference is enough here: both kinds are function-local statics that outlive every dialog.
    const SheetKind &m_kind;
    QString m_id;
    PreviewTile *m_preview = nullptr;
    QPlainTextEdit *m_url = nullptr;
    QLineEdit *m_waiting = nullptr;
    DurationRow *m_duration = nullptr;
    PhotoRow *m_photo = nullptr;
    SlideColorFields *m_colors = nullptr;
};

} // namespace

// Built once, on the first call. The key figure defaults to 10 seconds and reads kpiSheetCsvUrl
// and kpiLabel.
const SheetKind &SheetItemDialog::keyFigure()
{
    static const SheetKind kind{
        .objectName = QStringLiteral("kpiItemDialog"),
        .addTitle = QStringLiteral("Ajouter un chiffre-clé"),
        .editTitle = QStringLiteral("Modifier le chiffre-clé"),
        .waitingLabel = QStringLiteral("Texte affiché en attendant la 1ère valeur (optionnel)"),
        .waitingHint = QStringLiteral("Ex. Chiffre-clé"),
        .defaultDuration = 10,
        .previewLabel = QStringLiteral("Chiffre-clé"),
        .help = QStringLiteral(
            "Dans Google Sheets : Fichier → Partager → Publier sur le web → format CSV. Prévoyez "
            "deux colonnes \"titre\" et \"valeur\" (une ligne par chiffre à afficher — ex. "
            "\"Couverts réservés ce soir, 42\"). Modifiez la valeur dans le Sheet à tout moment : "
            "l'écran la reprend automatiquement, sans qu'il soit besoin de renvoyer le "
            "programme."),
        .photoPrefix = QStringLiteral("kpi_bg_"),
        .address = [](const PlaylistItem &item) { return item.kpiSheetCsvUrl; },
        .waitingText = [](const PlaylistItem &item) { return item.kpiLabel; },
        .build =
            [](QString id, int durationSec, QString bgColor, QString textColor, QString address,
               std::optional<QString> waitingText, std::optional<QString> localFilePath) {
                // The waiting text is set on the built item afterwards, outside the parameters
                // passed to PlaylistItem::kpi.
                PlaylistItem item = PlaylistItem::kpi({.id = std::move(id),
                                                       .durationSec = durationSec,
                                                       .bgColor = std::move(bgColor),
                                                       .textColor = std::move(textColor),
                                                       .kpiSheetCsvUrl = std::move(address),
                                                       .localFilePath = std::move(localFilePath)});
                item.kpiLabel = std::move(waitingText);
                return item;
            },
    };
    return kind;
}

// Built once, on the first call. The menu defaults to 15 seconds and reads menuSheetCsvUrl and
// menuLabel.
const SheetKind &SheetItemDialog::menuOfTheDay()
{
    static const SheetKind kind{
        .objectName = QStringLiteral("menuItemDialog"),
        .addTitle = QStringLiteral("Ajouter un menu du jour"),
        .editTitle = QStringLiteral("Modifier le menu du jour"),
        .waitingLabel = QStringLiteral("Texte affiché en attendant (optionnel)"),
        .waitingHint = QStringLiteral("Ex. Menu du jour"),
        .defaultDuration = 15,
        .previewLabel = QStringLiteral("Menu du jour"),
        .help = QStringLiteral(
            "Dans Google Sheets : Fichier → Partager → Publier sur le web → format CSV (pas "
            "\"Page Web\"). Une colonne \"Jour\" est obligatoire (lundi, mardi, ...) : l'écran "
            "choisit tout seul la ligne du jour actuel, sans rien à faire de votre côté. Une "
            "colonne \"Service\" (Midi/Soir) est facultative, pour distinguer deux services par "
            "jour. Toutes les autres colonnes (Entrée, Plat, Prix, ou n'importe quel autre nom "
            "donné à vos colonnes) s'affichent automatiquement avec leur intitulé. Modifiez le "
            "Sheet à tout moment : l'écran reprend les nouvelles valeurs automatiquement."),
        .photoPrefix = QStringLiteral("menu_bg_"),
        .address = [](const PlaylistItem &item) { return item.menuSheetCsvUrl; },
        .waitingText = [](const PlaylistItem &item) { return item.menuLabel; },
        .build =
            [](QString id, int durationSec, QString bgColor, QString textColor, QString address,
               std::optional<QString> waitingText, std::optional<QString> localFilePath) {
                PlaylistItem item = PlaylistItem::menu({.id = std::move(id),
                                                        .durationSec = durationSec,
                                                        .bgColor = std::move(bgColor),
                                                        .textColor = std::move(textColor),
                                                        .menuSheetCsvUrl = std::move(address),
                                                        .localFilePath = std::move(localFilePath)});
                // As for the key figure, the waiting text goes onto the built item after
                // PlaylistItem::menu.
                item.menuLabel = std::move(waitingText);
                return item;
            },
    };
    return kind;
}

QCoro::Task<std::optional<PlaylistItem>> SheetItemDialog::show(QWidget *parent,
                                                               ItemDialogContext context,
                                                               const SheetKind &kind,
                                                               std::optional<PlaylistItem> initial)
{
    // Both kinds share a 420-wide form. The flag picks the add or edit title, and the kind is
    // passed on by reference to the state.
    return showItemDialog<SheetItemState>(parent,
                                          {.objectName = kind.objectName,
                                           .addTitle = kind.addTitle,
                                           .editTitle = kind.editTitle,
                                           .contentWidth = 420},
                                          initial.has_value(), context, kind, initial);
}

} // namespace vp
