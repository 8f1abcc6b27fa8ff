/*
 * The dialog for one legal document, driven by a LegalDocumentDraft that holds all the rules. The
 * widgets read their labels and selections from the draft and push each choice back into it.
 * redraw then discards the whole dates section and rebuilds it from the draft, so the section
 * never holds state of its own. The title field is read only when result() is asked. show awaits
 * the dialog's close, and the pickers are coroutines that check after each await that the dialog
 * is still there and open.
 */
#include "ui/legal_board/legal_document_dialog.h"

#include "platform/clock.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/date_picker_dialog.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/text_color.h"
#include "ui/kit/time_picker_dialog.h"
#include "utils/file_labels.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Green is for the size note and red for the warning that the document will never be shown.
const QColor kGreen(0x17, 0x66, 0x3A);
const QColor kRed(0xB3, 0x26, 0x1E);

// A bold, word-wrapped plain-text label; a pixelSize of 0 keeps the label's own font size.
QLabel *boldLine(const QString &text, QWidget *parent, int pixelSize = 0)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

LegalDocumentDialog::LegalDocumentDialog(QWidget *context, LegalDocument document,
                                         QList<LegalRubricChoice> rubrics, bool isNew,
                                         const Clock &clock)
    : OverlayDialog(context, Placement::centre),
      m_draft(std::move(document), std::move(rubrics), isNew), m_clock(clock)
{
    setObjectName(QStringLiteral("legalDocumentDialog"));
    setMaximumPanelWidth(520);

    QLabel *title = makeDialogTitle(m_draft.dialogTitle(), body());
    title->setObjectName(QStringLiteral("documentDialogTitle"));
    bodyLayout()->addWidget(title);

    // This runs before m_title exists, which is why result() falls back to the draft's initial
    // title.
    auto *size = new QLabel(LegalDocumentDraft::sizeNote(sizeLabel(result().sizeBytes)), body());
    size->setObjectName(QStringLiteral("documentSizeNote"));
    size->setTextFormat(Qt::PlainText);
    bodyLayout()->addWidget(coloured(size, kGreen));

    bodyLayout()->addWidget(new QLabel(QStringLiteral("Titre affiché sur la borne"), body()));
    m_title = new QLineEdit(m_draft.initialTitle(), body());
    m_title->setObjectName(QStringLiteral("documentTitle"));
    bodyLayout()->addWidget(m_title);

    bodyLayout()->addWidget(new QLabel(QStringLiteral("Rubrique"), body()));
    m_rubric = new QComboBox(body());
    m_rubric->setObjectName(QStringLiteral("documentRubric"));
    m_rubric->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_rubric->setMinimumContentsLength(20);
    for (const LegalRubricChoice &choice : m_draft.rubrics())
        m_rubric->addItem(choice.label, choice.id);
    // findData gives -1 when the draft's rubric id is not among the choices, leaving the combo
    // with no current item.
    m_rubric->setCurrentIndex(m_rubric->findData(m_draft.rubricId()));
    // activated fires only on a user's choice, so the setCurrentIndex above does not touch the
    // draft. The dates section is rebuilt after each choice because it is drawn from the draft.
    connect(m_rubric, &QComboBox::activated, this, [this](int index) {
        m_draft.chooseRubric(m_rubric->itemData(index).toString());
        redraw();
    });
    bodyLayout()->addWidget(m_rubric);

    // This container keeps its place in the body; each redraw swaps the single widget inside
    // m_datesLayout.
    auto *dates = new QWidget(body());
    m_datesLayout = new QVBoxLayout(dates);
    m_datesLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout()->addWidget(dates);

    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("documentCancel"));
    applyTextButtonStyle(cancel);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    footerLayout()->addStretch();
    footerLayout()->addWidget(cancel);
    auto *save = new QPushButton(m_draft.confirmLabel(), this);
    save->setObjectName(QStringLiteral("documentSave"));
    // The save button is not auto-default; Enter reaches it through setEnterButton.
    save->setAutoDefault(false);
    applyFilledButtonStyle(save);
    connect(save, &QPushButton::clicked, this, &OverlayDialog::accept);
    footerLayout()->addWidget(save);
    setEnterButton(save);

    // The first build of the dates section.
    redraw();
}

QCoro::Task<std::optional<LegalDocument>>
LegalDocumentDialog::show(QWidget *context, LegalDocument document,
                          QList<LegalRubricChoice> rubrics, bool isNew, const Clock &clock)
{
    auto *dialog =
        new LegalDocumentDialog(context, std::move(document), std::move(rubrics), isNew, clock);
    // The dialog's result() is taken only when it is accepted; a cancel or a dismissal ends the
    // task with nothing.
    co_return co_await awaitChoice(dialog, [](LegalDocumentDialog &d) { return d.result(); });
}

LegalDocument LegalDocumentDialog::result() const
{
    // m_title is still null while the constructor computes the size note.
    return m_draft.result(m_title ? m_title->text() : m_draft.initialTitle());
}

void LegalDocumentDialog::redraw()
{
    // The tapped chip may still be in its own click.
    releaseLayoutWidgets(m_datesLayout);
    m_datesLayout->addWidget(buildDates());
}

// The section is built without a parent; adding it to m_datesLayout reparents it. Each call makes
// new chips and buttons, so no pointer to a widget from an earlier build outlives the next redraw.
QWidget *LegalDocumentDialog::buildDates()
{
    auto *dates = new QWidget;
    auto *column = new QVBoxLayout(dates);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);

    column->addWidget(boldLine(QStringLiteral("Publication"), dates));
    auto *publication = new QWidget(dates);
    auto *publicationFlow = new FlowLayout(publication);
    auto *now = new ChoiceChip(QStringLiteral("Maintenant"), QString(), publication);
    now->setObjectName(QStringLiteral("documentNow"));
    // Exactly one of the two publication chips is selected, since the schedule chip takes the
    // opposite of startsNow.
    now->setSelected(m_draft.startsNow());
    connect(now, &QPushButton::clicked, this, [this] {
        // Starting now records the clock's current time in the draft.
        m_draft.startNow(m_clock.now());
        redraw();
    });
    publicationFlow->addWidget(now);
    auto *schedule = new ChoiceChip(m_draft.scheduleChipLabel(), QString(), publication);
    schedule->setObjectName(QStringLiteral("documentSchedule"));
    schedule->setSelected(!m_draft.startsNow());
    // The picker's task is not awaited here; the click returns at the picker's first await, and
    // the coroutine carries on by itself.
    connect(schedule, &QPushButton::clicked, this, [this] { pickStart(); });
    publicationFlow->addWidget(schedule);
    column->addWidget(publication);

    column->addWidget(boldLine(QStringLiteral("Durée d'affichage"), dates));
    auto *durations = new QWidget(dates);
    auto *durationFlow = new FlowLayout(durations);
    for (const LegalDurationChoice &choice : m_draft.durationChoices()) {
        auto *chip = new ChoiceChip(m_draft.durationChipLabel(choice), QString(), durations);
        chip->setObjectName(QStringLiteral("documentDuration_") + choice.code);
        chip->setSelected(choice.code == m_draft.duration());
        // The lambda keeps its own copy of the code, not a reference to the loop's choice.
        const QString code = choice.code;
        connect(chip, &QPushButton::clicked, this, [this, code] {
            // The "until" chip applies nothing by itself: it opens the last-day picker, and the
            // draft changes only if a day is chosen there.
            if (code == QLatin1String("until")) {
                pickLastDay();
                return;
            }
            m_draft.applyDuration(code);
            redraw();
        });
        durationFlow->addWidget(chip);
    }
    column->addWidget(durations);

    auto *box = new QFrame(dates);
    box->setObjectName(QStringLiteral("documentLastDayBox"));
    box->setAutoFillBackground(true);
    QPalette shade = box->palette();
    shade.setColor(QPalette::Window, appColorScheme().surfaceContainerHigh);
    box->setPalette(shade);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    boxLayout->addWidget(boldLine(QStringLiteral("Dernier jour d'affichage"), box));
    auto *dayRow = new QHBoxLayout;
    QLabel *day = boldLine(m_draft.lastDayText(), box, 20);
    day->setObjectName(QStringLiteral("documentLastDay"));
    dayRow->addWidget(day, 1);
    auto *choose = new QPushButton(QStringLiteral("Choisir la date"), box);
    choose->setObjectName(QStringLiteral("documentPickLastDay"));
    choose->setIcon(materialIcon(QStringLiteral("calendar_today"), appColorScheme().primary, 18));
    applyOutlinedButtonStyle(choose);
    connect(choose, &QPushButton::clicked, this, [this] { pickLastDay(); });
    dayRow->addWidget(choose);
    boxLayout->addLayout(dayRow);
    // The clear button appears only when the draft has a last day.
    if (m_draft.lastDay()) {
        auto *clear = new QPushButton(QStringLiteral("Retirer la date de fin"), box);
        clear->setObjectName(QStringLiteral("documentClearLastDay"));
        applyTextButtonStyle(clear);
        connect(clear, &QPushButton::clicked, this, [this, dates] {
            // Applying "none" is how the end date is removed.
            m_draft.applyDuration(QStringLiteral("none"));
            // The date it cleared is chosen again from its button, which takes the focus.
            const bool focused = dates->isAncestorOf(QApplication::focusWidget());
            redraw();
            auto *pick = m_datesLayout->parentWidget()->findChild<QPushButton *>(
                QStringLiteral("documentPickLastDay"));
            if (focused && pick) pick->setFocus(Qt::OtherFocusReason);
        });
        boxLayout->addWidget(clear, 0, Qt::AlignLeft);
    }
    column->addWidget(box);

    QLabel *explanation = makeSecondaryLabel(m_draft.explanation(), dates, 12);
    explanation->setObjectName(QStringLiteral("documentExplanation"));
    column->addWidget(explanation);
    // The red warning appears only when the draft has one to give.
    if (const std::optional<QString> warning = m_draft.neverShownWarning()) {
        auto *red = new QLabel(*warning, dates);
        red->setObjectName(QStringLiteral("documentNeverShown"));
        red->setTextFormat(Qt::PlainText);
        red->setWordWrap(true);
        column->addWidget(coloured(red, kRed));
    }
    return dates;
}

QCoro::Task<> LegalDocumentDialog::pickStart()
{
    // The guard lets the coroutine see, after each await, whether the dialog was destroyed
    // meanwhile.
    QPointer<LegalDocumentDialog> self(this);
    const QDateTime start = m_draft.start();
    const std::optional<QDate> day =
        co_await showDatePicker(this, start.date(), LegalDocumentDraft::startPickerFirst(),
                                LegalDocumentDraft::pickerLast());
    // Nothing changes if no day was picked, or if the dialog was destroyed or closed during the
    // picker.
    if (!day || !stillShown(self) || !isOpen()) co_return;
    const std::optional<QTime> time = co_await showTimePicker(this, start.time());
    if (!stillShown(self) || !isOpen()) co_return;
    // A cancelled time picker still applies the chosen day, because setStart takes the time as
    // optional.
    m_draft.setStart(*day, time);
    redraw();
}

QCoro::Task<> LegalDocumentDialog::pickLastDay()
{
    QPointer<LegalDocumentDialog> self(this);
    // The last-day picker opens on the draft's proposed day, no earlier than its first allowed
    // day, under the common last bound.
    auto *picker = new DatePickerDialog(this, QStringLiteral("Dernier jour d'affichage"),
                                        m_draft.lastDayProposal(), m_draft.lastDayPickerFirst(),
                                        LegalDocumentDraft::pickerLast());
    picker->setConfirmText(QStringLiteral("Valider"));
    const std::optional<QDate> day =
        co_await awaitChoice(picker, [](DatePickerDialog &d) { return d.selectedDate(); });
    if (!day || !stillShown(self) || !isOpen()) co_return;
    m_draft.chooseLastDay(*day);
    redraw();
}

} // namespace vp
