/*
 * Builds the form of the text-slide dialog and turns it into a text PlaylistItem. TextItemState,
 * parented to the dialog, reads the edited item or falls back to defaults, creates the preview,
 * text, photo, colour, size, font, alignment and duration widgets, and connects each change to
 * rebuild(). rebuild() copies the current values into the preview and calls the dialog's
 * refresh(), while build(), handed over through setBuild, turns the same values into
 * TextItemParams. The static helpers fonts(), previewPixelSize() and shownSize() supply the font
 * list and the two size conversions the state uses.
 */
#include "ui/item_dialogs/slides/text_item_dialog.h"

#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/preview_tile.h"
#include "ui/kit/segmented_choice.h"
#include "utils/color_hex.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace vp {

namespace {

// Fallbacks for a slide with no stored colours or size; colorFromHex receives them together with
// the stored hex, or with nullopt when adding.
const QColor kDefaultBackground(0x0B, 0x3D, 0x5C);
const QColor kDefaultText(Qt::white);
constexpr double kDefaultSize = 48.0;
// The slider's range in slide font-size units; a stored 48 sits at 48, while a stored 200 is drawn
// at 160 and keeps m_fontSize at 200.
constexpr int kSliderMin = 12;
constexpr int kSliderMax = 160;

// One alignment choice: the value stored in the item, its French label, the icon name for the
// segment, and the Qt placement used by the preview.
struct Alignment
{
    QString value;
    QString label;
    QString icon;
    Qt::Alignment placement;
};

const QList<Alignment> &alignments()
{
    static const QList<Alignment> list{
        {QStringLiteral("left"), QStringLiteral("Gauche"), QStringLiteral("format_align_left"),
         Qt::AlignLeft},
        {QStringLiteral("center"), QStringLiteral("Centré"), QStringLiteral("format_align_center"),
         Qt::AlignHCenter},
        {QStringLiteral("right"), QStringLiteral("Droite"), QStringLiteral("format_align_right"),
         Qt::AlignRight},
    };
    return list;
}

// Only values listed in alignments() survive from a stored item; anything else, including an empty
// string, turns into "center" in the constructor.
bool knownAlignment(const QString &value)
{
    for (const Alignment &a : alignments()) {
        if (a.value == value) return true;
    }
    return false;
}

// An empty value is never known, so a stored empty family and an unlisted one both end up as the
// system font, the same as an absent one.
bool knownFont(const QString &value)
{
    for (const auto &font : TextItemDialog::fonts()) {
        if (!font.first.isEmpty() && font.first == value) return true;
    }
    return false;
}

// The form of one open dialog; it lives and dies with the dialog.
class TextItemState : public QObject
{
  public:
    // initial is nullopt when adding; every field then takes its default, and so does each field
    // an edited item leaves unset.
    TextItemState(ItemDialog *dialog, const ItemDialogContext &context,
                  const std::optional<PlaylistItem> &initial)
        : QObject(dialog), m_dialog(dialog)
    {
        const PlaylistItem *item = initial ? &*initial : nullptr;
        m_id = item ? item->id : QString();
        m_bgColor = colorFromHex(item ? item->bgColor : std::nullopt, kDefaultBackground);
        m_textColor = colorFromHex(item ? item->textColor : std::nullopt, kDefaultText);
        m_fontSize = item && item->fontSize ? *item->fontSize : kDefaultSize;
        const QString family = item ? item->fontFamily.value_or(QString()) : QString();
        m_fontFamily = knownFont(family) ? family : QString();
        const QString align = item ? item->textAlign.value_or(QString()) : QString();
        m_textAlign = knownAlignment(align) ? align : QStringLiteral("center");
        // value_or only replaces a missing text, so an edited item whose stored text is empty
        // opens with an empty field, not the welcome text.
        const QString text = item ? item->text.value_or(QStringLiteral("Bienvenue chez nous !"))
                                  : QStringLiteral("Bienvenue chez nous !");
        const int duration =
            item && item->durationSec ? *item->durationSec : TextItemDialog::kDefaultDuration;

        QVBoxLayout *column = dialog->column();
        QWidget *body = dialog->body();

        m_preview = new PreviewTile(body);
        column->addWidget(m_preview);

        column->addWidget(new QLabel(QStringLiteral("Texte à afficher"), body));
        m_text = new QPlainTextEdit(text, body);
        m_text->setObjectName(QStringLiteral("textField"));
        m_text->setInputMethodHints(Qt::ImhMultiLine);
        // Tab moves focus to the next field instead of inserting a tab character.
        m_text->setTabChangesFocus(true);
        const QFontMetrics metrics(m_text->font());
        // Three text lines tall, plus 16 pixels.
        m_text->setFixedHeight(metrics.lineSpacing() * 3 + 16);
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] { rebuild(); });
        column->addWidget(m_text);

        m_photo = new PhotoRow(dialog, context, QStringLiteral("text_bg_"),
                               item ? item->localFilePath : std::nullopt);
        connect(m_photo, &PhotoRow::changed, this, [this] { rebuild(); });
        column->addWidget(m_photo);

        m_bgField = new ColorPickerField(
            QStringLiteral("Couleur de fond"), m_bgColor,
            [this](const QColor &c) {
                m_bgColor = c;
                rebuild();
            },
            body);
        m_bgField->setObjectName(QStringLiteral("bgColor"));
        column->addWidget(m_bgField);
        m_textField = new ColorPickerField(
            QStringLiteral("Couleur du texte"), m_textColor,
            [this](const QColor &c) {
                m_textColor = c;
                rebuild();
            },
            body);
        m_textField->setObjectName(QStringLiteral("textColor"));
        column->addWidget(m_textField);

        auto *sizeLine = new QHBoxLayout;
        sizeLine->addWidget(new QLabel(QStringLiteral("Taille du texte"), body), 1);
        m_sizeLabel = new QLabel(body);
        m_sizeLabel->setObjectName(QStringLiteral("fontSizeValue"));
        sizeLine->addWidget(m_sizeLabel);
        column->addLayout(sizeLine);
        m_slider = new QSlider(Qt::Horizontal, body);
        m_slider->setObjectName(QStringLiteral("fontSize"));
        m_slider->setRange(kSliderMin, kSliderMax);
        m_slider->setSingleStep(1);
        // A stored size outside the slider's range stays as it is until the slider is moved.
        m_slider->setValue(qBound(kSliderMin, int(std::lround(m_fontSize)), kSliderMax));
        // Connected after setValue, so the clamped starting position does not overwrite a stored
        // size outside 12..160.
        connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
            m_fontSize = value;
            rebuild();
        });
        column->addWidget(m_slider);

        column->addWidget(new QLabel(QStringLiteral("Police"), body));
        m_font = new QComboBox(body);
        m_font->setObjectName(QStringLiteral("fontFamily"));
        for (const auto &font : TextItemDialog::fonts())
            m_font->addItem(font.second, font.first);
        // findData gives -1 for a family not in the list; qMax turns that into 0, the system-font
        // entry that fonts() lists first.
        m_font->setCurrentIndex(qMax(0, m_font->findData(m_fontFamily)));
        connect(m_font, &QComboBox::currentIndexChanged, this, [this](int index) {
            m_fontFamily = m_font->itemData(index).toString();
            rebuild();
        });
        column->addWidget(m_font);

        auto *caption = new QLabel(QStringLiteral("Justification"), body);
        caption->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
        column->addWidget(caption);
        // The kit's joined segments: the chosen alignment shows filled.
        QList<SegmentedChoice::Segment> segments;
        for (const Alignment &a : alignments()) {
            segments.append({.code = a.value,
                             .text = a.label,
                             .icon = a.icon,
                             .objectName = QStringLiteral("textAlign_") + a.value});
        }
        auto *alignment = new SegmentedChoice(segments, m_textAlign, body);
        alignment->setObjectName(QStringLiteral("textAlign"));
        connect(alignment, &SegmentedChoice::chosen, this, [this](const QString &value) {
            m_textAlign = value;
            rebuild();
        });
        column->addWidget(alignment);

        m_duration = new DurationRow(duration, TextItemDialog::kDefaultDuration, 1, body);
        column->addWidget(m_duration);

        // Hands the dialog a way to make the item from whatever the form holds at that moment.
        dialog->setBuild([this] { return build(); });
        // rebuild() reads the photo row, both colour fields and the size label, so it may only run
        // once all of them exist; this call brings the preview in line with the starting values.
        rebuild();
    }

  private:
    void rebuild()
    {
        const QString typed = m_text->toPlainText();
        // An empty field previews as a single space, the same text build() stores for it.
        m_preview->setLabel(typed.isEmpty() ? QStringLiteral(" ") : typed);
        m_preview->setBackground(m_bgColor);
        m_preview->setPhoto(m_photo->path());
        m_preview->setLabelColor(m_textColor);
        m_preview->setLabelFont(m_fontFamily, TextItemDialog::previewPixelSize(m_fontSize));
        // The loop keeps the placement of the matching entry; a value that matches none previews
        // centred.
        Qt::Alignment placement = Qt::AlignHCenter;
        for (const Alignment &a : alignments()) {
            if (a.value == m_textAlign) placement = a.placement;
        }
        m_preview->setLabelAlignment(placement);
        // The fields are given the colours again after each change, so they show the same values
        // as the state.
        m_bgField->setColor(m_bgColor);
        m_textField->setColor(m_textColor);
        m_sizeLabel->setText(QString::number(TextItemDialog::shownSize(m_fontSize)));
        m_dialog->refresh();
    }

    // Trims the typed text, so text made only of spaces or line breaks is stored as a single
    // space.
    PlaylistItem build() const
    {
        QString text = m_text->toPlainText().trimmed();
        if (text.isEmpty()) text = QStringLiteral(" ");
        PlaylistItem item = PlaylistItem::textSlide(TextItemParams{
            .id = m_id,
            .durationSec = m_duration->seconds(),
            .text = text,
            .bgColor = colorToHex(m_bgColor),
            .textColor = colorToHex(m_textColor),
            .fontSize = m_fontSize,
            .fontFamily = m_fontFamily,
            .textAlign = m_textAlign,
            .localFilePath = m_photo->path(),
        });
        // The system font is the absence of a family, not an empty one.
        if (m_fontFamily.isEmpty()) item.fontFamily.reset();
        return item;
    }

    ItemDialog *m_dialog;
    QString m_id;
    QColor m_bgColor;
    QColor m_textColor;
    double m_fontSize;
    QString m_fontFamily;
    QString m_textAlign;
    PreviewTile *m_preview = nullptr;
    QPlainTextEdit *m_text = nullptr;
    PhotoRow *m_photo = nullptr;
    ColorPickerField *m_bgField = nullptr;
    ColorPickerField *m_textField = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QSlider *m_slider = nullptr;
    QComboBox *m_font = nullptr;
    DurationRow *m_duration = nullptr;
};

} // namespace

// Index 0 is the system font with an empty value; the constructor's combo fallback and build()'s
// reset of fontFamily both rely on that entry.
const QList<std::pair<QString, QString>> &TextItemDialog::fonts()
{
    static const QList<std::pair<QString, QString>> list{
        {QString(), QStringLiteral("Police système (par défaut)")},
        {QStringLiteral("sans-serif"), QStringLiteral("Sans-serif")},
        {QStringLiteral("sans-serif-light"), QStringLiteral("Sans-serif fin")},
        {QStringLiteral("sans-serif-medium"), QStringLiteral("Sans-serif moyen")},
        {QStringLiteral("sans-serif-black"), QStringLiteral("Sans-serif extra-gras")},
        {QStringLiteral("sans-serif-condensed"), QStringLiteral("Sans-serif condensé")},
        {QStringLiteral("serif"), QStringLiteral("Serif (avec empattements)")},
        {QStringLiteral("monospace"), QStringLiteral("Monospace (chasse fixe)")},
        {QStringLiteral("casual"), QStringLiteral("Décontractée")},
        {QStringLiteral("cursive"), QStringLiteral("Manuscrite")},
    };
    return list;
}

// A third of the slide size, rounded and clamped: 48 gives 16, 12 gives 4 and then 10, 160 gives
// 53 and then 28.
int TextItemDialog::previewPixelSize(double fontSize)
{
    return qBound(10, int(std::lround(fontSize / 3.0)), 28);
}

// For example 48.5 is shown as 49 and 47.4 as 47.
int TextItemDialog::shownSize(double fontSize)
{
    // std::lround rounds halves away from zero.
    return int(std::lround(fontSize));
}

QCoro::Task<std::optional<PlaylistItem>> TextItemDialog::show(QWidget *parent,
                                                              ItemDialogContext context,
                                                              std::optional<PlaylistItem> initial)
{
    // Gives both titles and initial.has_value(), which is true only when an existing item is
    // passed in.
    return showItemDialog<TextItemState>(parent,
                                         {.objectName = QStringLiteral("textItemDialog"),
                                          .addTitle = QStringLiteral("Ajouter un texte"),
                                          .editTitle = QStringLiteral("Modifier le texte")},
                                         initial.has_value(), context, initial);
}

} // namespace vp
