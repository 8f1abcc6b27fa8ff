/*
 * Builds the day information dialog on top of a ModuleDialog frame. DayInfoState reads the item
 * into a DayInfoForm, lays out the block checkboxes, the theme chips and a background colour row,
 * plus rotation and header options on the flat form, and keeps the form in step with every
 * control. Each control writes its own field into m_form, and most of them then call rebuild,
 * which resyncs the chips, the no-block warning, the preview and the dialog's save state. The
 * state object is a child of the frame's dialog and lives as long as it does, while show builds
 * the frame and the state and then awaits the dialog's result.
 */
#include "ui/item_dialogs/info/day_info_dialog.h"

#include "models/item_kind.h"
#include "models/modules/day_info_form.h"
#include "models/modules/day_info_preview.h"
#include "models/modules/info_item.h"
#include "platform/clock.h"
#include "ui/item_dialogs/header_options.h"
#include "ui/item_dialogs/info/day_info_preview_view.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_dialog.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/optional_color_row.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/switch_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kContentWidth = 440;
// Text colour of the "Cochez au moins un bloc." warning.
const QColor kErrorRed(0xB3, 0x26, 0x1E);

// Holds the form being edited and the widgets that rebuild must update. Every lambda captures
// this, which stays valid because the dialog owns the object.
class DayInfoState : public QObject
{
  public:
    // m_opened and m_form both read m_initial after it has taken initial, which works because
    // m_initial is declared before them. m_opened is the module config at opening, or an empty
    // object for a new item, and save gets it back. m_today is a null QDate when the context has
    // no clock.
    DayInfoState(ModuleDialog *frame, const ItemDialogContext &context,
                 std::optional<PlaylistItem> initial, bool round)
        : QObject(frame->dialog()), m_frame(frame), m_keys(context.keys),
          m_initial(std::move(initial)),
          m_opened(m_initial ? InfoItem::moduleConfig(*m_initial) : Json::object()),
          m_form(DayInfoForm::read(m_initial, round)),
          m_today(context.clock ? context.clock->now().toLocalTime().date() : QDate())
    {
        QWidget *body = frame->body();
        QVBoxLayout *fields = frame->fields();

        fields->addWidget(makeGreyNote(
            QStringLiteral("Chaque jour, tout seul : la fête du jour, un événement qui s'est passé "
                           "ce jour-là (Wikipédia), une citation d'un auteur libre de droits et "
                           "une anecdote."),
            body, 12, true));

        fields->addWidget(makeGreyNote(QStringLiteral("Blocs affichés"), body, 12));
        // Each checkbox is bound to one bool of DayInfoForm through a pointer to member, so one
        // helper serves every block.
        addBlock(fields, QStringLiteral("Date et fête du jour"), QString(),
                 QStringLiteral("feteBox"), &DayInfoForm::fete);
        // The round form has no ephemeris checkbox, so that flag keeps whatever DayInfoForm::read
        // gave it.
        if (!round) {
            addBlock(fields, QStringLiteral("Ce jour-là (éphéméride)"),
                     QStringLiteral("Source Wikipédia affichée ; bloc masqué si Wikipédia ne "
                                    "répond pas."),
                     QStringLiteral("ephemerideBox"), &DayInfoForm::ephemeride);
        }
        addBlock(fields, QStringLiteral("Citation"), QString(), QStringLiteral("quoteBox"),
                 &DayInfoForm::quote);
        addBlock(fields, QStringLiteral("Le saviez-vous ?"),
                 round ? QStringLiteral("Sur le cercle : à la place de la citation si elle est "
                                        "décochée.")
                       : QString(),
                 QStringLiteral("factBox"), &DayInfoForm::fact);

        fields->addWidget(makeGreyNote(QStringLiteral("Thème"), body, 12));
        auto *themes = new QHBoxLayout;
        // The chips only set the theme string. Which chip looks selected is worked out in rebuild
        // from isNavy, so any theme other than navy shows cream as chosen.
        m_cream = addChip(themes, QStringLiteral("Papier crème"), QStringLiteral("themeCream"),
                          QStringLiteral("cream"));
        m_navy = addChip(themes, QStringLiteral("Bleu nuit"), QStringLiteral("themeNavy"),
                         QStringLiteral("navy"));
        themes->addStretch(1);
        fields->addLayout(themes);

        // The row starts with the form's colour only when customBg is set, and otherwise starts
        // without one. Its changed signal copies both the switch and the colour back into the
        // form.
        m_background = new OptionalColorRow(
            QStringLiteral("Couleur de fond personnalisée"), QString(), QStringLiteral("Fond"),
            m_form.customBg ? std::optional<QColor>(m_form.bg) : std::nullopt,
            DayInfoForm::defaultCustomBg(), body);
        m_background->setObjectNames(QStringLiteral("customBgSwitch"), QStringLiteral("bgColor"));
        connect(m_background, &OptionalColorRow::changed, this, [this] {
            m_form.customBg = m_background->usesColor();
            m_form.bg = m_background->color();
            rebuild();
        });
        fields->addWidget(m_background);

        // Rotation and the header options exist only on the flat form; the round form keeps the
        // values that read gave it.
        if (!round) {
            auto *rotate = new SwitchRow(
                QStringLiteral("Un bloc par passage (rotation)"),
                QStringLiteral("Éphéméride, citation et anecdote à tour de rôle, en plus grand."),
                m_form.rotate, body);
            rotate->setObjectName(QStringLiteral("rotateSwitch"));
            rotate->toggle()->setObjectName(QStringLiteral("rotateSwitch"));
            // A change of rotation does not call rebuild, so the preview is not redrawn for it.
            connect(rotate, &SwitchRow::toggled, this, [this](bool on) { m_form.rotate = on; });
            fields->addWidget(rotate);
            fields->addWidget(new HeaderOptions(
                m_form.headerLogo, m_form.headerClock, [this](bool on) { m_form.headerLogo = on; },
                [this](bool on) { m_form.headerClock = on; }, body));
        }

        // Under the duration, which closes the frame's column.
        m_noBlock = new QLabel(QStringLiteral("Cochez au moins un bloc."), body);
        m_noBlock->setObjectName(QStringLiteral("noBlockError"));
        m_noBlock->setStyleSheet(QStringLiteral("color: %1;").arg(kErrorRed.name()));
        frame->dialog()->column()->addWidget(m_noBlock);

        // The preview is described anew from the form and m_today each time the frame rebuilds it,
        // so it always shows the form as it is then.
        frame->setPreview([this](QWidget *parent) -> QWidget * {
            return new DayInfoPreviewView(DayInfoPreview::describe(m_form, m_today), parent);
        });
        // Validity and build are called by the dialog on demand. save gets the keys, the settings
        // at opening, the frame's current duration and the initial item.
        frame->dialog()->setValidity([this] { return m_form.canSave(); });
        frame->dialog()->setBuild(
            [this] { return m_form.save(m_keys, m_opened, m_frame->durationSec(), m_initial); });
        // This first rebuild makes the chips, the warning and the preview match the form as read.
        // It needs m_cream, m_navy and m_noBlock, which all exist by this point.
        rebuild();
    }

  private:
    void addBlock(QVBoxLayout *layout, const QString &title, const QString &subtitle,
                  const QString &name, bool DayInfoForm::*block)
    {
        auto *box = new QCheckBox(title, m_frame->body());
        box->setObjectName(name);
        // The starting state is set before the connection is made, so it triggers no rebuild while
        // the chips and the warning are still null.
        box->setChecked(m_form.*block);
        // Only a ticked box counts: a box that reports anything else (partly checked) is cleared.
        connect(box, &QCheckBox::stateChanged, this, [this, block](int state) {
            m_form.*block = state == Qt::Checked;
            rebuild();
        });
        layout->addWidget(box);
        if (!subtitle.isEmpty()) {
            QLabel *under = makeSecondaryLabel(subtitle, m_frame->body(), 12);
            // The 24-pixel left margin puts the note under the checkbox's text rather than under
            // its box.
            under->setContentsMargins(24, 0, 0, 0);
            layout->addWidget(under);
        }
    }

    ChoiceChip *addChip(QHBoxLayout *row, const QString &text, const QString &name,
                        const QString &theme)
    {
        auto *chip = new ChoiceChip(text, QString(), m_frame->body());
        chip->setObjectName(name);
        connect(chip, &ChoiceChip::clicked, this, [this, theme] {
            m_form.theme = theme;
            rebuild();
        });
        row->addWidget(chip);
        return chip;
    }

    // Called after every change that affects what is shown. It ends with refresh, so the dialog
    // re-evaluates canSave after the warning has been updated.
    void rebuild()
    {
        m_cream->setSelected(!m_form.isNavy());
        m_navy->setSelected(m_form.isNavy());
        m_noBlock->setVisible(!m_form.canSave());
        m_frame->rebuildPreview();
        m_frame->dialog()->refresh();
    }

    ModuleDialog *m_frame;
    ApiKeys m_keys;
    std::optional<PlaylistItem> m_initial;
    ModuleSettings m_opened;
    DayInfoForm m_form;
    QDate m_today;
    ChoiceChip *m_cream = nullptr;
    ChoiceChip *m_navy = nullptr;
    OptionalColorRow *m_background = nullptr;
    QLabel *m_noBlock = nullptr;
};

} // namespace

// round chooses both the title and the raw type, roundDay or dayInfo. initial is passed by
// reference to the frame before it is moved into the state.
QCoro::Task<std::optional<PlaylistItem>> DayInfoDialog::show(QWidget *parent,
                                                             ItemDialogContext context,
                                                             std::optional<PlaylistItem> initial,
                                                             bool round)
{
    ModuleDialogConfig config;
    config.objectName = QStringLiteral("dayInfoDialog");
    config.title = round ? QStringLiteral("Le jour (rond)") : QStringLiteral("Le jour");
    config.rawType = rawTypeOf(round ? KindId::roundDay : KindId::dayInfo);
    config.contentWidth = kContentWidth;
    auto *frame = new ModuleDialog(parent, config, initial);
    // The state is not kept in a variable: its QObject parent, the frame's dialog, owns it.
    new DayInfoState(frame, context, std::move(initial), round);
    QCoro::Task<std::optional<PlaylistItem>> shown = frame->dialog()->result();
    co_return co_await std::move(shown);
}

} // namespace vp
