/*
 * Builds a centred overlay for choosing a direction and an optional short indication, and runs it
 * as a coroutine. The constructor lays out nine checkable cells from kGrid, each carrying its code
 * in the "arrowCode" property. A click calls select(), which stores the choice in m_arrow and
 * restyles every cell so only the matching one looks checked. The indication field is capped at
 * kHintLength, with a counter that follows its text. On OK, showArrowPicker copies choice() from
 * the accepted signal before run() completes.
 */
#include "ui/kit/arrow_picker_dialog.h"

#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "utils/arrow_icon.h"
#include "utils/french_number.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace vp {

namespace {

constexpr QRgb kArrowBlue = 0xFF2C5D8A;
constexpr QRgb kSelectedFill = 0xFFE3EEF8;
constexpr int kCell = 64;
constexpr int kRadius = 12;

// Compass order, row by row; the empty code is the middle cell, "no arrow".
const std::array<const char *, 9> kGrid = {"nw", "n", "ne", "w", "", "e", "sw", "s", "se"};

} // namespace

ArrowPickerDialog::ArrowPickerDialog(QWidget *context, const QString &title,
                                     const std::optional<QString> &arrow,
                                     const std::optional<QString> &hint)
    : OverlayDialog(context, Placement::centre)
{
    setObjectName(QStringLiteral("arrowPickerDialog"));

    QVBoxLayout *layout = bodyLayout();
    layout->setSpacing(16);
    auto *heading = makeDialogTitle(title, this);
    heading->setObjectName(QStringLiteral("arrowPickerTitle"));
    layout->addWidget(heading);

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    // Cell i goes to row i / 3 and column i % 3. Index 4, the empty code, lands at row 1, column
    // 1, the middle of the compass.
    for (int i = 0; i < static_cast<int>(kGrid.size()); ++i) {
        const QString code = QString::fromLatin1(kGrid.at(i));
        auto *cell = new QToolButton(this);
        cell->setObjectName(code.isEmpty() ? QStringLiteral("arrowCellNone")
                                           : QStringLiteral("arrowCell_%1").arg(code));
        cell->setFixedSize(kCell, kCell);
        cell->setCheckable(true);
        cell->setCursor(Qt::PointingHandCursor);
        // select() matches cells by this property rather than by object name, so the middle cell's
        // empty code matches an absent arrow.
        cell->setProperty("arrowCode", code);
        // Drawn by its own style sheet, which draws no focus.
        drawFocusRingOver(cell, kRadius);
        if (code.isEmpty()) {
            cell->setText(QStringLiteral("Aucune"));
        } else {
            // Dereferenced without a check, so each of the eight non-empty compass codes must give
            // a glyph from arrowIcon.
            cell->setText(*arrowIcon(code));
            cell->setFont(materialIconFont(30));
        }
        // The code is captured by value; the empty code becomes std::nullopt, so "no arrow" is
        // stored the same way as an absent argument.
        connect(cell, &QToolButton::clicked, this, [this, code] {
            select(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
        });
        grid->addWidget(cell, i / 3, i % 3);
        m_cells.append(cell);
    }
    auto *gridHolder = new QHBoxLayout;
    gridHolder->addStretch();
    gridHolder->addLayout(grid);
    gridHolder->addStretch();
    layout->addLayout(gridHolder);

    auto *hintLabel = new QLabel(QStringLiteral("Indication (facultatif)"), this);
    layout->addWidget(hintLabel);
    // An incoming indication longer than kHintLength is cut to its first 24 characters before it
    // is shown.
    m_hint = new QLineEdit(hint.value_or(QString()).left(kHintLength), this);
    m_hint->setObjectName(QStringLiteral("arrowHint"));
    m_hint->setPlaceholderText(QStringLiteral("Ex. Couloir gauche, 1er étage"));
    m_hint->setMaxLength(kHintLength);
    hintLabel->setBuddy(m_hint);
    layout->addWidget(m_hint);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("arrowHintCounter"));
    m_counter->setAlignment(Qt::AlignRight);
    layout->addWidget(m_counter);
    connect(m_hint, &QLineEdit::textChanged, this, &ArrowPickerDialog::updateCounter);
    // Called once directly so the counter shows the starting length before any edit emits
    // textChanged.
    updateCounter();

    footerLayout()->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("arrowCancel"));
    footerLayout()->addWidget(cancel);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("arrowOk"));
    applyFilledButtonStyle(ok);
    footerLayout()->addWidget(ok);
    // Choosing an arrow changes nothing until it is stored by the caller: Enter may take it.
    setDefaultButton(ok);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    connect(ok, &QPushButton::clicked, this, &OverlayDialog::accept);

    // Runs last, once every cell exists, so the incoming arrow checks its cell. An unknown code
    // checks none but is kept in m_arrow and returned as it came.
    select(arrow);
}

void ArrowPickerDialog::select(const std::optional<QString> &arrow)
{
    m_arrow = arrow;
    // An absent arrow becomes the empty string, which matches the middle cell's code.
    const QString selected = arrow.value_or(QString());
    const QString blue = QColor::fromRgba(kArrowBlue).name();
    for (QToolButton *cell : m_cells) {
        // Setting every cell here undoes the toggle a click makes on a checkable button; clicking
        // the cell already chosen would otherwise leave it unchecked.
        const bool on = cell->property("arrowCode").toString() == selected;
        cell->setChecked(on);
        const bool none = cell->property("arrowCode").toString().isEmpty();
        // The chosen cell gets a pale fill and a 2-pixel blue border, the others a 1-pixel grey
        // one. The middle cell's "Aucune" stays grey in both states, while arrow glyphs are blue.
        // The first .arg call fills %1 to %3 and the second fills the radius.
        cell->setStyleSheet(
            on ? QStringLiteral("QToolButton { background: %1; border: 2px solid %2;"
                                " border-radius: %4px; color: %3; }")
                     .arg(QColor::fromRgba(kSelectedFill).name(), blue,
                          none ? QStringLiteral("#757575") : blue)
                     .arg(kRadius)
               : QStringLiteral("QToolButton { background: transparent; border: 1px solid "
                                "#E0E0E0; border-radius: %2px; color: %1; }")
                     .arg(none ? QStringLiteral("#757575") : blue)
                     .arg(kRadius));
    }
}

void ArrowPickerDialog::updateCounter()
{
    // Shows the current length over the limit, for example 7/24, with both numbers formatted by
    // frenchInteger.
    m_counter->setText(QStringLiteral("%1/%2").arg(frenchInteger(m_hint->text().size()),
                                                   frenchInteger(kHintLength)));
}

ArrowChoice ArrowPickerDialog::choice() const
{
    // Spaces around the indication are dropped, so an indication of only spaces comes back as
    // none.
    const QString hint = m_hint->text().trimmed();
    return {m_arrow, hint.isEmpty() ? std::nullopt : std::optional<QString>(hint)};
}

QCoro::Task<std::optional<ArrowChoice>> showArrowPicker(QWidget *context,
                                                        std::optional<QString> arrow, QString title,
                                                        std::optional<QString> hint)
{
    auto *dialog = new ArrowPickerDialog(context, title, arrow, hint);
    std::optional<ArrowChoice> result;
    // result lives in the coroutine frame, which persists across the co_await during which this
    // handler fires. The choice is read while the dialog still exists.
    QObject::connect(dialog, &OverlayDialog::accepted, dialog,
                     [dialog, &result] { result = dialog->choice(); });
    // Any outcome other than Accepted, such as Cancel or a dismissal, gives std::nullopt.
    if (co_await dialog->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return result;
}

} // namespace vp
