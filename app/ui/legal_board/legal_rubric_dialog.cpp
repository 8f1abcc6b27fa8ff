/*
 * Builds and runs the rubric dialog. The constructor seeds the edited values from the given rubric
 * or from defaults, then lays out the fixed fields (name, precision, place) and a look section.
 * Every control of the look writes one member and calls redraw(), which rebuilds that whole
 * section, so the members, not the widgets, hold the choice. result() builds a LegalRubric from
 * those members and the texts of the fields. show() awaits the dialog's outcome, and the two
 * coroutines check that the dialog still exists and is open before touching it after their awaits.
 */
#include "ui/legal_board/legal_rubric_dialog.h"

#include "models/legal/legal_duration.h"
#include "models/legal/legal_picto.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/still_shown.h"
#include "ui/legal_board/legal_duration_dialog.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "ui/legal_board/legal_swatch.h"
#include "ui/legal_board/picto_glyph.h"
#include "utils/color_hex.h"
#include "utils/uuid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// The colour of a new rubric, kept as hex text because the palette swatches compare their own hex
// text against m_color.
const QString kMarine = QStringLiteral("#2C5D8A");

// One pictogram of the grid: a rounded square, filled with the rubric's colour when chosen.
class PictoSquare : public QAbstractButton
{
  public:
    // The chosen state and the colour are fixed at construction: a new pick rebuilds every square
    // through redraw() instead of changing this one.
    PictoSquare(const QString &picto, bool chosen, const QColor &color, QWidget *parent)
        : QAbstractButton(parent), m_picto(picto), m_chosen(chosen), m_color(color)
    {
        setFixedSize(38, 38);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme &scheme = appColorScheme();
        // Inset by one pixel so that the two-pixel outline of a chosen square stays inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(m_chosen ? QPen(m_color.darker(130), 2) : Qt::NoPen);
        painter.setBrush(m_chosen ? m_color : scheme.surfaceContainerHigh);
        painter.drawRoundedRect(box, 9, 9);
        QRectF glyph(0, 0, 24, 24);
        glyph.moveCenter(box.center());
        // The glyph is white over the rubric colour when chosen, and in the scheme's text colour
        // over the neutral fill otherwise.
        PictoGlyph::paint(painter, glyph, PictoGlyph::shapes(m_picto),
                          m_chosen ? QColor(Qt::white) : scheme.onSurface);
        // The focus ring is painted last, over the full widget rectangle, so the fill never hides
        // it.
        if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 10);
    }

  private:
    QString m_picto;
    bool m_chosen;
    QColor m_color;
};

// The headings of the look section: the given text in DemiBold, on top of the label's own font.
QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

LegalRubricDialog::LegalRubricDialog(QWidget *context, Inputs inputs)
    : OverlayDialog(context, Placement::centre), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("legalRubricDialog"));
    setMaximumPanelWidth(520);
    const std::optional<LegalRubric> &rubric = m_inputs.rubric;
    // A new rubric gets its id once, here, so every redraw and result() use the same id.
    m_id = rubric ? rubric->id : newUuid();
    // Falls back to "megaphone" both for a new rubric and for an edited one without a pictogram,
    // for example one that shows its own image.
    m_picto = rubric && rubric->picto ? *rubric->picto : QStringLiteral("megaphone");
    m_iconFileName = rubric ? rubric->iconFileName : std::nullopt;
    m_iconBg = rubric ? rubric->iconBg : QStringLiteral("color");
    m_color = rubric ? rubric->color : kMarine;
    m_duration = rubric ? rubric->defaultDuration : QStringLiteral("2m");
    // An edited rubric counts as already chosen, so typing its name never replaces its pictogram;
    // a new one takes suggestions until a pictogram is tapped.
    m_pictoChosen = rubric.has_value();
    // The proposed parent is kept only if it is among the given parents; otherwise m_parentId
    // stays empty and the place starts on the home page.
    for (const LegalRubric &parent : m_inputs.parents) {
        if (m_inputs.proposedParent && parent.id == *m_inputs.proposedParent)
            m_parentId = parent.id;
    }

    // Empty for now: redraw() sets the title, because it depends on whether a sub-folder is being
    // created.
    m_title = makeDialogTitle(QString(), body());
    m_title->setObjectName(QStringLiteral("rubricDialogTitle"));
    bodyLayout()->addWidget(m_title);

    bodyLayout()->addWidget(new QLabel(QStringLiteral("Nom de la rubrique"), body()));
    m_name = new QLineEdit(rubric ? rubric->name : QString(), body());
    m_name->setObjectName(QStringLiteral("rubricName"));
    m_name->setPlaceholderText(QStringLiteral("Ex. Travaux"));
    bodyLayout()->addWidget(m_name);
    bodyLayout()->addWidget(new QLabel(QStringLiteral("Précision (facultative)"), body()));
    m_subtitle = new QLineEdit(rubric ? rubric->subtitle.value_or(QString()) : QString(), body());
    m_subtitle->setObjectName(QStringLiteral("rubricSubtitle"));
    m_subtitle->setPlaceholderText(QStringLiteral("Ex. Permis, déclarations"));
    bodyLayout()->addWidget(m_subtitle);

    bodyLayout()->addWidget(new QLabel(QStringLiteral("Emplacement sur la borne"), body()));
    m_place = new QComboBox(body());
    m_place->setObjectName(QStringLiteral("rubricPlace"));
    m_place->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_place->setMinimumContentsLength(20);
    // The home entry carries empty data, which the index handler turns back into no parent.
    m_place->addItem(QStringLiteral("À l'accueil de la borne"), QString());
    for (const LegalRubric &parent : m_inputs.parents) {
        m_place->addItem(QStringLiteral("Sous-dossier de « ") + parent.name + QStringLiteral(" »"),
                         parent.id);
    }
    // findData gives -1 for an id not listed, which max turns into the home entry at index 0.
    m_place->setCurrentIndex(m_parentId ? std::max(0, m_place->findData(*m_parentId)) : 0);
    // A rubric with sub-folders cannot go under another one, so the choice is disabled; result()
    // also drops the parent in that case.
    m_place->setEnabled(!m_inputs.hasSubFolders);
    bodyLayout()->addWidget(m_place);
    if (m_inputs.hasSubFolders) {
        m_placeNote = makeSecondaryLabel(
            QStringLiteral("Elle contient des sous-dossiers : elle reste à l'accueil."), body(),
            12);
        m_placeNote->setObjectName(QStringLiteral("rubricPlaceNote"));
        bodyLayout()->addWidget(m_placeNote);
    }
    // Changing the place can switch the title and button between a new rubric and a new
    // sub-folder, hence the redraw.
    connect(m_place, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString id = m_place->itemData(index).toString();
        m_parentId = id.isEmpty() ? std::nullopt : std::optional(id);
        redraw();
    });

    // The only part that redraw() replaces; the fields above keep their widgets, their text and
    // their focus.
    auto *look = new QWidget(body());
    m_lookLayout = new QVBoxLayout(look);
    m_lookLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout()->addWidget(look);

    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("rubricCancel"));
    applyTextButtonStyle(cancel);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    footerLayout()->addStretch();
    footerLayout()->addWidget(cancel);
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("rubricSave"));
    // Enter reaches this button through setEnterButton, not through the push-button default
    // mechanism.
    m_save->setAutoDefault(false);
    applyFilledButtonStyle(m_save);
    // confirm() accepts only when the name is not blank.
    connect(m_save, &QPushButton::clicked, this, &LegalRubricDialog::confirm);
    footerLayout()->addWidget(m_save);
    setEnterButton(m_save);

    // Connected after the name field is filled, so an edited rubric's initial name triggers no
    // suggestion.
    connect(m_name, &QLineEdit::textChanged, this, &LegalRubricDialog::onNameChanged);
    redraw();
}

QCoro::Task<std::optional<LegalRubric>> LegalRubricDialog::show(QWidget *context, Inputs inputs)
{
    // The outer optional comes from awaitChoice, the inner one from result(); either being empty
    // completes with nothing.
    auto *dialog = new LegalRubricDialog(context, std::move(inputs));
    std::optional<std::optional<LegalRubric>> chosen =
        co_await awaitChoice(dialog, [](LegalRubricDialog &d) { return d.result(); });
    co_return chosen ? *chosen : std::nullopt;
}

bool LegalRubricDialog::creatingSubFolder() const
{
    // Only a new rubric placed under a parent counts; an edited one keeps the "Modifier" and
    // "Enregistrer" texts whatever its place.
    return !m_inputs.rubric && m_parentId.has_value();
}

std::optional<LegalRubric> LegalRubricDialog::result() const
{
    const QString name = m_name->text().trimmed();
    // A name of only spaces is blank too; confirm() then does nothing.
    if (name.isEmpty()) return std::nullopt;
    LegalRubric rubric;
    rubric.id = m_id;
    rubric.name = name;
    const QString subtitle = m_subtitle->text().trimmed();
    rubric.subtitle = subtitle.isEmpty() ? std::nullopt : std::optional(subtitle);
    // Never both: an own image replaces the pictogram.
    rubric.picto = m_iconFileName ? std::nullopt : std::optional(m_picto);
    rubric.iconFileName = m_iconFileName;
    rubric.iconBg = m_iconBg;
    rubric.color = m_color;
    rubric.defaultDuration = m_duration;
    // A rubric with sub-folders always stays on the home page, whatever m_parentId holds.
    rubric.parentId = m_inputs.hasSubFolders ? std::nullopt : m_parentId;
    return rubric;
}

void LegalRubricDialog::confirm()
{
    // A blank name does nothing: the field is in plain view.
    if (result()) accept();
}

void LegalRubricDialog::onNameChanged(const QString &name)
{
    // When a suggestion applies, the whole look is rebuilt, which already shows the new name.
    // Otherwise only the preview's name changes, so typing does not rebuild the controls at every
    // key.
    if (!m_pictoChosen) {
        if (const LegalPictoEntry *entry = LegalPicto::suggest(name)) {
            m_picto = entry->idText();
            // A suggested entry whose colour name gives an empty hex leaves the current colour as
            // it is.
            if (const QString color = LegalPicto::color(entry->colorName); !color.isEmpty())
                m_color = color;
            redraw();
            return;
        }
    }
    if (m_preview) {
        LegalIconTile::Look look = m_preview->look();
        look.name = name;
        m_preview->setLook(std::move(look));
    }
}

void LegalRubricDialog::redraw()
{
    // Both texts are worked out again at each redraw from the same two tests, so a change of place
    // updates them.
    const bool editing = m_inputs.rubric.has_value();
    m_title->setText(editing               ? QStringLiteral("Modifier la rubrique")
                     : creatingSubFolder() ? QStringLiteral("Nouveau sous-dossier")
                                           : QStringLiteral("Nouvelle rubrique"));
    m_save->setText(editing               ? QStringLiteral("Enregistrer")
                    : creatingSubFolder() ? QStringLiteral("Créer le sous-dossier")
                                          : QStringLiteral("Créer la rubrique"));
    // The look is drawn anew; its old controls may still be answering their own click.
    releaseLayoutWidgets(m_lookLayout);
    m_lookLayout->addWidget(buildLook());
}

QWidget *LegalRubricDialog::buildLook()
{
    auto *look = new QWidget;
    auto *layout = new QVBoxLayout(look);
    layout->setContentsMargins(0, 8, 0, 0);
    // A hex text that does not parse is drawn with the default rubric colour; m_color itself is
    // left unchanged.
    const QColor color = colorFromHex(m_color, legalDefaultRubricColor());

    auto *pictureRow = new QHBoxLayout;
    QLabel *pictureLabel = fieldLabel(
        m_iconFileName ? QStringLiteral("Image du client") : QStringLiteral("Picto"), look);
    pictureLabel->setObjectName(QStringLiteral("rubricPictureLabel"));
    pictureRow->addWidget(pictureLabel, 1);
    // Without the board's files the preview gets no image path, even when an image name is set.
    const std::optional<QString> imagePath =
        m_inputs.files ? LegalRubricIcon::localPath(*m_inputs.files, m_iconFileName) : std::nullopt;
    m_preview = new LegalIconTile({.picto = m_picto,
                                   .imagePath = imagePath,
                                   .iconBg = m_iconBg,
                                   .color = color,
                                   .name = m_name->text()},
                                  40, look);
    m_preview->setObjectName(QStringLiteral("rubricPreview"));
    pictureRow->addWidget(m_preview);
    layout->addLayout(pictureRow);

    // The pictogram grid and the image button appear only without an own image. With one, the tile
    // background chips and the way back to pictograms take their place.
    if (!m_iconFileName) {
        auto *grid = new QWidget(look);
        grid->setObjectName(QStringLiteral("rubricPictoGrid"));
        auto *flow = new FlowLayout(grid, 6);
        for (const LegalPictoEntry &entry : LegalPicto::all()) {
            const QString id = entry.idText();
            // Each square is painted as chosen when its id equals m_picto; its click copies the id
            // into the lambda, because the entry goes out of scope.
            auto *square = new PictoSquare(id, id == m_picto, color, grid);
            square->setObjectName(QStringLiteral("picto_") + id);
            square->setToolTip(entry.labelText());
            square->setAccessibleName(entry.labelText());
            connect(square, &QAbstractButton::clicked, this, [this, id] {
                m_picto = id;
                // Tapping a pictogram also ends the name suggestions for the rest of the dialog.
                m_pictoChosen = true;
                redraw();
            });
            flow->addWidget(square);
        }
        layout->addWidget(grid);
        auto *useImage =
            new QPushButton(QStringLiteral("Utiliser mon image à la place d'un picto"), look);
        useImage->setObjectName(QStringLiteral("rubricUseImage"));
        useImage->setIcon(
            materialIcon(QStringLiteral("add_photo_alternate"), appColorScheme().primary, 20));
        applyOutlinedButtonStyle(useImage);
        connect(useImage, &QPushButton::clicked, this, [this] { useOwnImage(); });
        layout->addWidget(useImage, 0, Qt::AlignLeft);
    } else {
        layout->addWidget(fieldLabel(QStringLiteral("Fond de la tuile"), look));
        auto *chips = new QWidget(look);
        auto *flow = new FlowLayout(chips);
        // The codes go into m_iconBg and are compared with it at each redraw; only the labels are
        // shown.
        const std::pair<const char *, const char *> backgrounds[] = {
            {"color", "Couleur de la rubrique"}, {"white", "Blanc"}, {"none", "Image seule"}};
        for (const auto &[code, label] : backgrounds) {
            const QString value = QString::fromLatin1(code);
            auto *chip = new ChoiceChip(QString::fromUtf8(label), QString(), chips);
            chip->setObjectName(QStringLiteral("tileBg_") + value);
            chip->setSelected(m_iconBg == value);
            connect(chip, &QPushButton::clicked, this, [this, value] {
                m_iconBg = value;
                redraw();
            });
            flow->addWidget(chip);
        }
        layout->addWidget(chips);
        auto *back = new QPushButton(QStringLiteral("Revenir aux pictos"), look);
        back->setObjectName(QStringLiteral("rubricBackToPictos"));
        applyTextButtonStyle(back);
        connect(back, &QPushButton::clicked, this, [this] {
            // Only the image name is cleared: m_picto and m_iconBg keep their values, so the
            // former pictogram comes back.
            m_iconFileName.reset();
            redraw();
        });
        layout->addWidget(back, 0, Qt::AlignLeft);
    }

    layout->addWidget(fieldLabel(QStringLiteral("Couleur"), look));
    auto *swatches = new QWidget(look);
    auto *swatchFlow = new FlowLayout(swatches, 10);
    for (const LegalPaletteColor &entry : LegalPicto::palette()) {
        const QString value = QString::fromLatin1(entry.color);
        auto *swatch = new LegalSwatch(colorFromHex(value), 28, swatches);
        // Only a swatch whose hex text equals m_color exactly gets the ring; a colour outside the
        // palette, or written in other letter case, shows no ring.
        if (value == m_color) swatch->setRing(appColorScheme().onSurface, true);
        swatch->setObjectName(QStringLiteral("swatch_") + QString::fromLatin1(entry.name));
        swatch->setAccessibleName(QString::fromLatin1(entry.name));
        connect(swatch, &QAbstractButton::clicked, this, [this, value] {
            m_color = value;
            redraw();
        });
        swatchFlow->addWidget(swatch);
    }
    layout->addWidget(swatches);

    layout->addWidget(fieldLabel(QStringLiteral("Durée d'affichage par défaut"), look));
    auto *durations = new QWidget(look);
    auto *durationFlow = new FlowLayout(durations);
    for (const LegalDurationPreset &preset : LegalDuration::presets()) {
        const QString code = QString::fromLatin1(preset.code);
        auto *chip = new ChoiceChip(QString::fromUtf8(preset.label), QString(), durations);
        chip->setObjectName(QStringLiteral("duration_") + code);
        chip->setSelected(m_duration == code);
        connect(chip, &QPushButton::clicked, this, [this, code] {
            m_duration = code;
            redraw();
        });
        durationFlow->addWidget(chip);
    }
    // A code that is not a preset, such as one picked in the duration dialog, selects the "Autre"
    // chip and shows its label there.
    const bool custom = !LegalDuration::isPreset(m_duration);
    auto *other =
        new ChoiceChip(custom ? QStringLiteral("Autre : ") + LegalDuration::label(m_duration)
                              : QStringLiteral("Autre durée…"),
                       QString(), durations);
    other->setObjectName(QStringLiteral("durationOther"));
    other->setSelected(custom);
    connect(other, &QPushButton::clicked, this, [this] { pickCustomDuration(); });
    durationFlow->addWidget(other);
    layout->addWidget(durations);
    return look;
}

QCoro::Task<> LegalRubricDialog::pickCustomDuration()
{
    // The dialog may be destroyed or closed while the duration dialog is open, so it is checked
    // again before any member is written.
    QPointer<LegalRubricDialog> self(this);
    const std::optional<QString> code = co_await LegalDurationDialog::ask(this, m_duration);
    // Cancelling the duration dialog keeps the current duration.
    if (!code || !stillShown(self) || !isOpen()) co_return;
    m_duration = *code;
    redraw();
}

QCoro::Task<> LegalRubricDialog::useOwnImage()
{
    // Without an import function, the image button does nothing.
    if (!m_inputs.pickImage) co_return;
    QPointer<LegalRubricDialog> self(this);
    const std::optional<QString> name = co_await m_inputs.pickImage();
    if (!name || !stillShown(self) || !isOpen()) co_return;
    // The import adds the picture to the board's files, so the redraw's localPath call can find it
    // by this name.
    m_iconFileName = name;
    redraw();
}

} // namespace vp
