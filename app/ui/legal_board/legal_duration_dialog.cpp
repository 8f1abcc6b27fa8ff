/*
 * Asks for a custom display duration as a count and a unit, seeded from `current` when
 * `LegalDuration::parse` reads it, else from "3" and months. Any edit of either control reruns
 * `recheck()`, which enables "Valider" only while `candidate()` builds a code that
 * `LegalDuration::parse` accepts. Return in the count field accepts under the same test. `ask()`
 * creates the dialog, awaits `awaitChoice` with `candidate()` as the result reader, and flattens
 * the two levels of optional into one.
 */
#include "ui/legal_board/legal_duration_dialog.h"

#include "models/legal/legal_duration.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

LegalDurationDialog::LegalDurationDialog(QWidget *context, const QString &current)
    : OverlayDialog(context, Placement::centre)
{
    setObjectName(QStringLiteral("legalDurationDialog"));
    // Parsed once; its count and unit seed the two controls below, and an unreadable `current`
    // falls back to the defaults.
    const std::optional<LegalCustomDuration> parsed = LegalDuration::parse(current);
    bodyLayout()->addWidget(makeDialogTitle(QStringLiteral("Durée d'affichage"), body()));

    auto *row = new QHBoxLayout;
    auto *countColumn = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("Nombre"), body());
    countColumn->addWidget(label);
    m_count = new QLineEdit(parsed ? QString::number(parsed->count) : QStringLiteral("3"), body());
    m_count->setObjectName(QStringLiteral("durationCount"));
    m_count->setInputMethodHints(Qt::ImhDigitsOnly);
    m_count->setFixedWidth(90);
    label->setBuddy(m_count);
    countColumn->addWidget(m_count);
    row->addLayout(countColumn);

    m_unit = new QComboBox(body());
    m_unit->setObjectName(QStringLiteral("durationUnit"));
    m_unit->addItem(QStringLiteral("jours"), QStringLiteral("d"));
    m_unit->addItem(QStringLiteral("semaines"), QStringLiteral("w"));
    m_unit->addItem(QStringLiteral("mois"), QStringLiteral("m"));
    // The parsed unit is a single character, turned into a one-letter string so that `findData`
    // can match it against the item data "d", "w" or "m".
    const QString unit = parsed ? QString(QLatin1Char(parsed->unit)) : QStringLiteral("m");
    m_unit->setCurrentIndex(m_unit->findData(unit));
    row->addWidget(m_unit, 1, Qt::AlignBottom);
    bodyLayout()->addLayout(row);

    footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("durationCancel"));
    applyTextButtonStyle(cancel);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    footerLayout()->addWidget(cancel);
    m_validate = new QPushButton(QStringLiteral("Valider"), this);
    m_validate->setObjectName(QStringLiteral("durationValidate"));
    m_validate->setAutoDefault(false);
    applyFilledButtonStyle(m_validate);
    connect(m_validate, &QPushButton::clicked, this, &OverlayDialog::accept);
    footerLayout()->addWidget(m_validate);

    connect(m_count, &QLineEdit::textChanged, this, &LegalDurationDialog::recheck);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &LegalDurationDialog::recheck);
    // Return accepts only when the fields make a valid code, so a disabled "Valider" cannot be
    // bypassed from the keyboard.
    connect(m_count, &QLineEdit::returnPressed, this, [this] {
        if (candidate()) accept();
    });
    // The connections fire only on later changes, so the seeded values are checked once here to
    // set the button's initial state.
    recheck();
    m_count->setFocus();
}

std::optional<QString> LegalDurationDialog::candidate() const
{
    bool whole = false;
    // Read as a number, so "007" gives 7.
    const int count = m_count->text().trimmed().toInt(&whole);
    // `toInt` reports failure on an empty text, on non-digits or on overflow. In each of those
    // cases there is no code; " 12 " is trimmed and gives 12.
    if (!whole) return std::nullopt;
    // For example, a count of 45 with the unit data "d" gives "45d".
    const QString code = QString::number(count) + m_unit->currentData().toString();
    // Whether the count lies within the allowed range is left to the parser.
    if (!LegalDuration::parse(code)) return std::nullopt;
    return code;
}

void LegalDurationDialog::recheck()
{
    m_validate->setEnabled(candidate().has_value());
}

QCoro::Task<std::optional<QString>> LegalDurationDialog::ask(QWidget *context, QString current)
{
    auto *dialog = new LegalDurationDialog(context, current);
    // The outer optional comes from `awaitChoice` and the inner one from `candidate()`. The dialog
    // counts as confirmed only when the outer one is set.
    std::optional<std::optional<QString>> chosen =
        co_await awaitChoice(dialog, [](LegalDurationDialog &d) { return d.candidate(); });
    co_return chosen ? *chosen : std::nullopt;
}

} // namespace vp
