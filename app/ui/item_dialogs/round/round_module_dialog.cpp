/*
 * Builds the dialog for the round modules driven by RoundModuleForm, whose rows() lists the fields
 * to show for the form's current state. After each change RoundModuleState runs layOut again: rows
 * still listed keep their widget and are updated through their follow callback, rows no longer
 * listed are removed, and new rows are built by makeRow and inserted at their place. Each row's
 * control writes into the form and then calls changed(), which lays out the rows, redraws the
 * preview and rechecks the save button. The countdown pickers run as coroutines that stop once the
 * dialog is gone.
 */
#include "ui/item_dialogs/round/round_module_dialog.h"

#include "models/item_kind.h"
#include "models/modules/module_settings.h"
#include "models/modules/round_item.h"
#include "models/modules/round_module_form.h"
#include "models/modules/round_module_preview.h"
#include "platform/clock.h"
#include "services/storage/media_store.h"
#include "ui/item_dialogs/brand_logo_row.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_dialog.h"
#include "ui/item_dialogs/round/round_currency_choice.h"
#include "ui/item_dialogs/round/round_module_preview_painter.h"
#include "ui/item_dialogs/round/round_module_search.h"
#include "ui/item_dialogs/round_preview_frame.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/time_picker_dialog.h"
#include "utils/french_number.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vp {

namespace {

using Kind = RoundModuleRow::Kind;

const QString kDaily = QStringLiteral("daily");
const QColor kIconInk(0x42, 0x42, 0x42);
constexpr int kNoteSize = 11;
constexpr int kHelpLines = 3;

// A row keeps its widget for as long as the form lists it: only its hint, label or selection
// follow a change, so the field being typed into is never replaced under the cursor.
bool sameRow(const RoundModuleRow &a, const RoundModuleRow &b)
{
    // Rows match on kind and key. A note also needs the same label, so a note whose text changes
    // gets a new widget, since a note has no follow that could update it.
    if (a.kind != b.kind || a.key != b.key) return false;
    return a.kind != Kind::note || a.label == b.label;
}

// One row of the form as laid out: what it was built from, its widget, and how it shows the
// form's current state (called after every change with the row as the form now lists it).
struct LaidOutRow
{
    RoundModuleRow row;
    QPointer<QWidget> widget;
    // Empty for rows whose widget needs no update after it is built, such as notes.
    std::function<void(const RoundModuleRow &)> follow;
};

// The form of one open dialog; it lives and dies with the dialog.
class RoundModuleState : public QObject
{
  public:
    RoundModuleState(ModuleDialog *frame, const ItemDialogContext &context, const QString &rawType,
                     const std::optional<PlaylistItem> &initial)
        : QObject(frame->dialog()), m_frame(frame), m_dialog(frame->dialog()), m_context(context),
          m_initial(initial), m_cfg(initial ? RoundItem::roundConfig(*initial) : Json::object()),
          m_form(RoundModuleForm::read(rawType, initial, MediaStore::hasFile))
    {
        // Checked once, on the rows as first read; it decides whether the colours row may hide its
        // background picker.
        for (const RoundModuleRow &row : m_form.rows())
            m_hasAutoBg = m_hasAutoBg || row.kind == Kind::autoBgSwitch;
        m_frame->setPreview([this](QWidget *parent) {
            auto *frame = new RoundPreviewFrame(RoundPreviewFrame::kModuleDiameter, parent);
            const RoundModulePreview preview =
                RoundModulePreview::describe(m_form, MediaStore::hasFile);
            frame->setPaint([preview](QPainter &painter, const QRectF &disc) {
                paintRoundModulePreview(painter, disc, preview);
            });
            // A large logo is decoded off the UI thread: drawn again once it is there.
            connect(&PictureReader::shared(), &PictureReader::ready, frame,
                    [frame] { frame->update(); });
            return frame;
        });
        m_dialog->setValidity([this] { return m_form.canSave(); });
        m_dialog->setBuild([this] { return build(); });
        // The first layOut builds every row, because m_rows starts empty.
        layOut();
        m_dialog->refresh();
    }

  private:
    QWidget *body() const { return m_frame->body(); }

    // After every change of the form: the rows that follow it, the preview and the save button.
    void changed()
    {
        layOut();
        m_frame->rebuildPreview();
        m_dialog->refresh();
    }

    // Lays the form's rows out in order, keeping the widget of every row still listed.
    void layOut()
    {
        const QList<RoundModuleRow> rows = m_form.rows();
        // The old list is moved out so that rows can be matched against it while m_rows is
        // rebuilt.
        QList<LaidOutRow> previous = std::move(m_rows);
        m_rows.clear();
        for (const LaidOutRow &old : previous) {
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const RoundModuleRow &r) {
                return sameRow(r, old.row);
            });
            // A row whose widget is already gone is skipped here and is not reused below; a new
            // widget is built for it instead.
            if (listed || !old.widget) continue;
            // A row that leaves never sent the change that removes it, so it may go now.
            m_frame->fields()->removeWidget(old.widget);
            old.widget->hide();
            old.widget->deleteLater();
        }
        for (int i = 0; i < rows.size(); ++i) {
            const RoundModuleRow &row = rows.at(i);
            // Matching uses sameRow, so a row keeps its widget even when its hint, help or choices
            // changed.
            auto kept = std::find_if(previous.begin(), previous.end(), [&](const LaidOutRow &old) {
                return old.widget && sameRow(old.row, row);
            });
            LaidOutRow laid;
            if (kept != previous.end()) {
                // A kept widget stays where it already is in the layout; only new widgets are
                // inserted.
                laid = *kept;
            } else {
                laid = makeRow(row);
                // Inserted at the row's index in the form's list; a new third row goes in at index
                // 2.
                m_frame->fields()->insertWidget(i, laid.widget);
                laid.widget->show();
            }
            // The stored row is updated to the form's current version before follow runs with it.
            laid.row = row;
            // chipsRow and targetRow return an empty row, filled in above, so the next sameRow
            // compares the real kind and key.
            if (laid.follow) laid.follow(row);
            m_rows.append(laid);
        }
    }

    LaidOutRow makeRow(const RoundModuleRow &row)
    {
        // Each kind maps to one builder, which reads its starting value from m_form and writes
        // changes back into it.
        switch (row.kind) {
        case Kind::text:
            return textRow(row);
        case Kind::countdownMode:
            return chipsRow({{QStringLiteral("Une date"), QStringLiteral("once")},
                             {QStringLiteral("Chaque jour"), kDaily}},
                            QStringLiteral("mode_"), &m_form.mode);
        case Kind::countdownTarget:
            return targetRow();
        case Kind::themeChips:
            // Theme choices come from the row; the countdown modes are fixed to once and daily.
            return chipsRow(row.choices, QStringLiteral("theme_"), &m_form.theme);
        case Kind::rotateSwitch:
            return switchRow(row, QStringLiteral("rotate"), &m_form.rotate);
        case Kind::autoBgSwitch:
            return switchRow(row, QStringLiteral("autoBg"), &m_form.autoBg);
        case Kind::colors:
            return colorsRow(row);
        case Kind::note: {
            // A note has no follow: under sameRow, a new label means a new row.
            QLabel *note = makeGreyNote(row.label, body(), kNoteSize);
            note->setObjectName(QStringLiteral("moduleNote"));
            return {row, note, {}};
        }
        case Kind::currencies: {
            // The currency widget edits m_form itself and only signals; changed() then updates the
            // rest of the dialog.
            auto *choice = new RoundCurrencyChoice(m_dialog, &m_form, body());
            choice->setObjectName(QStringLiteral("currencies"));
            connect(choice, &RoundCurrencyChoice::changed, this, [this] { changed(); });
            return {row, choice, {}};
        }
        case Kind::search: {
            // The reviews module searches places; any other module with a search row searches
            // symbols.
            const auto target = m_form.rawType == rawTypeOf(KindId::roundReviews)
                                    ? RoundModuleSearch::Target::places
                                    : RoundModuleSearch::Target::symbols;
            auto *search = new RoundModuleSearch(target, m_context, row.label, row.hint, body());
            search->setObjectName(QStringLiteral("search"));
            search->setChosen(m_form.chosen);
            // The search widget holds the selection; the form copies it on each change.
            connect(search, &RoundModuleSearch::chosenChanged, this, [this, search] {
                m_form.chosen = search->chosen();
                changed();
            });
            return {row, search, {}};
        }
        case Kind::logo: {
            auto *logo =
                new BrandLogoRow(m_dialog, m_context, m_form.logoName, m_form.logoPath, body());
            logo->setObjectName(QStringLiteral("logo"));
            // The logo row reports name and path together, and both are copied before changed().
            connect(logo, &BrandLogoRow::changed, this, [this, logo] {
                m_form.logoName = logo->name();
                m_form.logoPath = logo->path();
                changed();
            });
            return {row, logo, {}};
        }
        }
        // Not reached: every kind has its builder above.
        return {row, new QWidget(body()), {}};
    }

    // A one-line text with its label, hint, help under it and, with a maximum, a counter.
    LaidOutRow textRow(const RoundModuleRow &row)
    {
        const QString key = row.key;
        auto *box = new QWidget(body());
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(2);
        auto *label = new QLabel(row.label, box);
        label->setObjectName(key + QStringLiteral("Label"));
        column->addWidget(label);

        const QString stored = m_form.text(key);
        auto *field = new QLineEdit(box);
        field->setObjectName(key + QStringLiteral("Field"));
        // A stored text longer than the limit opens whole; only typing is held to the limit.
        if (row.maxLength > 0) field->setMaxLength(std::max<int>(row.maxLength, stored.size()));
        // Set after the limit has been widened, so a stored text longer than the row's maximum is
        // not cut.
        field->setText(stored);
        label->setBuddy(field);
        column->addWidget(field);

        QLabel *counter = nullptr;
        if (row.maxLength > 0) {
            counter = makeSecondaryLabel(QString(), box, kNoteSize);
            counter->setObjectName(key + QStringLiteral("Counter"));
            counter->setAlignment(Qt::AlignRight);
            column->addWidget(counter);
        }
        const int maxLength = row.maxLength;
        // Does nothing when there is no maximum; 12 characters out of 40 show "12/40", each number
        // formatted by frenchInteger.
        const auto count = [counter, maxLength](const QString &text) {
            if (counter)
                counter->setText(QStringLiteral("%1/%2").arg(frenchInteger(text.size()),
                                                             frenchInteger(maxLength)));
        };
        count(stored);
        if (!row.help.isEmpty()) {
            QLabel *help = makeSecondaryLabel(row.help, box, 12);
            help->setObjectName(key + QStringLiteral("Help"));
            help->setWordWrap(true);
            // Long help is held to the height of three lines; any further lines are clipped rather
            // than making the row taller.
            help->setMaximumHeight(help->fontMetrics().lineSpacing() * kHelpLines);
            column->addWidget(help);
        }
        // The typed text goes into form.texts under the row's key before changed(); the field
        // survives the layOut because sameRow still matches it.
        connect(field, &QLineEdit::textChanged, this, [this, key, count](const QString &text) {
            m_form.texts.insert(key, text);
            count(text);
            changed();
        });
        // Only the placeholder follows the form; the field's text is never set back, so typing is
        // not disturbed.
        return {row, box, [field](const RoundModuleRow &now) {
                    if (field->placeholderText() != now.hint) field->setPlaceholderText(now.hint);
                }};
    }

    // Chips of which exactly one is selected: the one whose value `value` holds.
    LaidOutRow chipsRow(const QList<std::pair<QString, QString>> &choices, const QString &prefix,
                        QString *value)
    {
        auto *box = new QWidget(body());
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 4, 0, 4);
        QList<std::pair<ChoiceChip *, QString>> chips;
        for (const auto &[label, code] : choices) {
            auto *chip = new ChoiceChip(label, QString(), box);
            chip->setObjectName(prefix + code);
            // Each chip writes its code through `value`, and the follow then reselects: one chip
            // is selected when `value` matches a code, and none when it matches no code.
            connect(chip, &QPushButton::clicked, this, [this, value, code] {
                *value = code;
                changed();
            });
            line->addWidget(chip);
            chips.append({chip, code});
        }
        line->addStretch(1);
        return {{}, box, [chips, value](const RoundModuleRow &) {
                    for (const auto &[chip, code] : chips)
                        chip->setSelected(*value == code);
                }};
    }

    // The countdown's "Jusqu’au …" / "Chaque jour à …" button, opening the pickers of its mode.
    LaidOutRow targetRow()
    {
        auto *button = new QPushButton(body());
        button->setObjectName(QStringLiteral("countdownTarget"));
        applyOutlinedButtonStyle(button);
        connect(button, &QPushButton::clicked, this, [this] {
            // The form's current mode decides: daily opens the time picker alone, once opens the
            // date picker and then the time picker.
            if (m_form.mode == kDaily) {
                pickDaily();
            } else {
                pickOnce();
            }
        });
        return {{}, button, [this, button](const RoundModuleRow &now) {
                    // The text is the row's label as the form now lists it, so it shows the new
                    // target after a pick.
                    button->setText(now.label);
                    const bool daily = m_form.mode == kDaily;
                    button->setIcon(
                        materialIcon(daily ? QStringLiteral("schedule") : QStringLiteral("event"),
                                     kIconInk, 18));
                }};
    }

    LaidOutRow switchRow(const RoundModuleRow &row, const QString &name, bool *value)
    {
        auto *line = new SwitchRow(row.label, row.help, *value, body());
        line->toggle()->setObjectName(name);
        connect(line, &SwitchRow::toggled, this, [this, value](bool on) {
            *value = on;
            changed();
        });
        // Sets the switch back from the form, so a value changed elsewhere shows here too.
        return {row, line, [line, value](const RoundModuleRow &) { line->setOn(*value); }};
    }

    // "Fond" (hidden while the night-blue background is on), "Textes" and the accent row.
    LaidOutRow colorsRow(const RoundModuleRow &row)
    {
        auto *box = new QWidget(body());
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        // Each picker writes into the form and calls changed(); the follow below then sets every
        // picker back from the form.
        const auto field = [this, box, column](const QString &name, const QString &label,
                                               QColor *value) {
            auto *picker = new ColorPickerField(
                label, *value,
                [this, value](const QColor &chosen) {
                    *value = chosen;
                    changed();
                },
                box);
            picker->setObjectName(name);
            column->addWidget(picker);
            return picker;
        };
        ColorPickerField *bg = field(QStringLiteral("bgColor"), QStringLiteral("Fond"), &m_form.bg);
        ColorPickerField *ink =
            field(QStringLiteral("inkColor"), QStringLiteral("Textes"), &m_form.ink);
        // An empty label means the module has no accent colour, and no accent picker is made.
        ColorPickerField *accent =
            row.label.isEmpty() ? nullptr
                                : field(QStringLiteral("accentColor"), row.label, &m_form.accent);
        return {row, box, [this, bg, ink, accent](const RoundModuleRow &) {
                    // Hidden only for modules that have the automatic background switch and have
                    // it turned on.
                    bg->setVisible(!(m_hasAutoBg && m_form.autoBg));
                    bg->setColor(m_form.bg);
                    ink->setColor(m_form.ink);
                    if (accent) accent->setColor(m_form.accent);
                }};
    }

    QCoro::Task<> pickOnce()
    {
        // stillShown(dialog) is checked after each picker and before the form is touched.
        QPointer<ItemDialog> dialog(m_dialog);
        // The starting date, allowed range and time come from the form, worked out from the
        // context clock's current time.
        const CountdownPickerStart start = m_form.pickerStart(m_context.clock->now());
        QCoro::Task<std::optional<QDate>> pickingDay =
            showDatePicker(dialog, start.initial, start.first, start.last);
        const std::optional<QDate> day = co_await std::move(pickingDay);
        // A cancelled date picker leaves everything unchanged; the time is asked for only once a
        // day has been picked.
        if (!day || !stillShown(dialog)) co_return;
        QCoro::Task<std::optional<QTime>> pickingTime = showTimePicker(dialog, start.time);
        const std::optional<QTime> time = co_await std::move(pickingTime);
        if (!time || !stillShown(dialog)) co_return;
        // Date and time are set together, and only after both pickers have returned a value.
        m_form.setOnce(*day, *time);
        changed();
    }

    QCoro::Task<> pickDaily()
    {
        QPointer<ItemDialog> dialog(m_dialog);
        // A stored time out of range is saved as read unless another is picked; the picker can
        // only show it brought into range.
        const QTime shown(qBound(0, m_form.daily.hour, 23), qBound(0, m_form.daily.minute, 59));
        // A stored 25:70, for example, opens the picker at 23:59.
        QCoro::Task<std::optional<QTime>> picking = showTimePicker(dialog, shown);
        const std::optional<QTime> time = co_await std::move(picking);
        if (!time || !stillShown(dialog)) co_return;
        // Seconds of the picked time are dropped; the form keeps only hour and minute.
        m_form.daily = DailyTime{time->hour(), time->minute()};
        changed();
    }

    PlaylistItem build() const
    {
        // The clock's current time is read when saving, not when the dialog opened.
        return m_form.save(m_context.keys, m_cfg, m_frame->durationSec(), m_initial,
                           m_context.clock->now());
    }

    ModuleDialog *m_frame;
    ItemDialog *m_dialog;
    ItemDialogContext m_context;
    std::optional<PlaylistItem> m_initial;
    const ModuleSettings m_cfg;
    RoundModuleForm m_form;
    bool m_hasAutoBg = false;
    QList<LaidOutRow> m_rows;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>>
RoundModuleDialog::show(QWidget *parent, ItemDialogContext context, QString rawType,
                        std::optional<PlaylistItem> initial)
{
    ModuleDialogConfig config;
    config.objectName = QStringLiteral("roundModuleDialog");
    config.title = roundModuleTitle(rawType);
    config.rawType = rawType;
    config.roundNote = true;
    config.contentWidth = 420;
    auto *frame = new ModuleDialog(parent, config, initial);
    // The state is parented to the dialog and is destroyed with it.
    new RoundModuleState(frame, context, rawType, initial);
    QCoro::Task<std::optional<PlaylistItem>> result = frame->dialog()->result();
    co_return co_await std::move(result);
}

} // namespace vp
