/*
 * Builds a bottom sheet with a title, a description of the selected type, a ScreenTypeSelector and
 * a confirm button, runs it modally, and returns the selection if it was confirmed. The local
 * `selection` is what gets returned; the selector's tapped signal updates it. runModal deletes the
 * sheet before `selection` is read.
 */
#include "widgets/screen_type_sheet.h"

#include "utils/app_theme.h"
#include "utils/screen_type_info.h"
#include "widgets/bottom_sheet.h"
#include "widgets/filled_button_style.h"
#include "widgets/material_icons.h"
#include "widgets/run_modal.h"
#include "widgets/screen_type_selector.h"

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

std::optional<ScreenType> showScreenTypeSheet(QWidget *parent, std::optional<ScreenType> current,
                                              std::optional<ScreenType> detected)
{
    auto *sheet = new BottomSheet(parent);
    sheet->setObjectName(QStringLiteral("screenTypeSheet"));
    QVBoxLayout *content = sheet->contentLayout();
    // An explicit type wins over the detected one; with neither, the confirm button stays disabled
    // until a tap.
    std::optional<ScreenType> selection = current ? current : detected;

    sheet->addTitle(QStringLiteral("Type d'écran"))
        ->setObjectName(QStringLiteral("screenTypeSheetTitle"));

    auto *description = new QLabel(descriptionOf(selection), sheet->panel());
    description->setObjectName(QStringLiteral("screenTypeDescription"));
    description->setWordWrap(true);
    QPalette grey = description->palette();
    grey.setColor(QPalette::WindowText, appColorScheme().onSurfaceVariant);
    description->setPalette(grey);
    content->addWidget(description);

    auto *selector = new ScreenTypeSelector(selection, detected, sheet->panel());
    content->addWidget(selector);

    auto *confirm = new QPushButton(QStringLiteral("Valider"), sheet->panel());
    confirm->setObjectName(QStringLiteral("screenTypeConfirm"));
    confirm->setIcon(materialIcon(QStringLiteral("check"), appColorScheme().onPrimary, 18));
    applyFilledButtonStyle(confirm);
    confirm->setEnabled(selection.has_value());
    content->addWidget(confirm);

    // The by-reference capture works because runModal blocks here until the sheet closes, and the
    // connection is bound to the sheet, which is deleted before this function returns.
    QObject::connect(selector, &ScreenTypeSelector::tapped, sheet, [&, selector](ScreenType type) {
        selection = type;
        selector->setSelected(type);
        description->setText(descriptionOf(type));
        confirm->setEnabled(true);
    });
    QObject::connect(confirm, &QPushButton::clicked, sheet, &QDialog::accept);

    // A scrim click or Escape rejects the sheet, so nothing is returned even after a type was
    // tapped.
    if (runModal(sheet) != QDialog::Accepted) return std::nullopt;
    return selection;
}

} // namespace vp
