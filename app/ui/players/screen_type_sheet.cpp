/*
 * Runs the screen-type bottom sheet: a description of the highlighted type, the selector and a
 * Valider button. The caller awaits showScreenTypeSheet(). It returns the type held when Valider
 * was pressed, or nullopt when the sheet closed any other way.
 */
#include "ui/players/screen_type_sheet.h"

#include "models/players/screen_type_info.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/players/screen_type_selector.h"
#include "utils/french_spaces.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

QString descriptionOf(std::optional<ScreenType> type)
{
    return type ? screenTypeDescription(*type) : QStringLiteral("Choisissez la forme de l'écran.");
}

} // namespace

int screenTypeSheetMaxWidth()
{
    constexpr int columns = 6;
    constexpr int sheetMargins = 2 * 24;
    // Uses the tile height as the tile width: 6 × 124 + 5 × 8 + 48 = 832. The 784 pixels inside
    // the margins then give six square 124-pixel tiles.
    return columns * ScreenTypeSelector::kTileHeight + (columns - 1) * ScreenTypeSelector::kGap +
           sheetMargins;
}

QCoro::Task<std::optional<ScreenType>> showScreenTypeSheet(QWidget *context,
                                                           std::optional<ScreenType> current,
                                                           std::optional<ScreenType> detected)
{
    auto *sheet = new BottomSheet(context);
    sheet->setObjectName(QStringLiteral("screenTypeSheet"));
    sheet->setMaximumPanelWidth(screenTypeSheetMaxWidth());
    QVBoxLayout *content = sheet->contentLayout();
    // Starts on the current type, else the detected one; with neither, Valider stays disabled
    // until a tap.
    std::optional<ScreenType> selection = current ? current : detected;

    sheet->addTitle(QStringLiteral("Type d'écran"))
        ->setObjectName(QStringLiteral("screenTypeSheetTitle"));

    auto *description = new QLabel(withNonBreakingSpaces(descriptionOf(selection)), sheet->body());
    description->setObjectName(QStringLiteral("screenTypeDescription"));
    description->setWordWrap(true);
    QPalette grey = description->palette();
    grey.setColor(QPalette::WindowText, appColorScheme().onSurfaceVariant);
    description->setPalette(grey);
    content->addWidget(description);

    auto *selector = new ScreenTypeSelector(selection, detected, sheet->body());
    content->addWidget(selector);

    auto *confirm = new QPushButton(QStringLiteral("Valider"), sheet->body());
    confirm->setObjectName(QStringLiteral("screenTypeConfirm"));
    confirm->setIcon(materialIcon(QStringLiteral("check"), appColorScheme().onPrimary, 18));
    applyFilledButtonStyle(confirm);
    confirm->setEnabled(selection.has_value());
    sheet->footerLayout()->addWidget(confirm);

    // Captures coroutine locals by reference; they live in its frame, which stays suspended in
    // run() while taps can arrive. The selector only reports a tap, so the highlight is moved
    // here.
    QObject::connect(selector, &ScreenTypeSelector::tapped, sheet, [&, selector](ScreenType type) {
        selection = type;
        selector->setSelected(type);
        description->setText(withNonBreakingSpaces(descriptionOf(type)));
        confirm->setEnabled(true);
    });
    QObject::connect(confirm, &QPushButton::clicked, sheet, &OverlayDialog::accept);

    // Valider is enabled only once selection holds a type, so accepting through it returns a
    // value.
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return selection;
}

} // namespace vp
