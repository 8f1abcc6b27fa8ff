#include "ui/kit/app_theme.h"

#include "ui/kit/focus_ring.h"

#include <QApplication>
#include <QString>
#include <QStyle>

#include <utility>

namespace vp {

namespace {

QString rgba(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QColor mixed(const QColor &from, const QColor &to, double amount)
{
    const auto channel = [amount](int a, int b) { return qRound(a + (b - a) * amount); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

const ColorScheme &appColorScheme()
{
    static const ColorScheme scheme = ColorScheme::lightFromSeed(QColor::fromRgba(kSeedColor));
    return scheme;
}

QPalette appPalette()
{
    const ColorScheme &s = appColorScheme();
    QPalette palette;
    const auto setAll = [&palette](QPalette::ColorRole role, const QColor &color) {
        palette.setColor(QPalette::All, role, color);
    };
    setAll(QPalette::Window, s.surface);
    setAll(QPalette::WindowText, s.onSurface);
    setAll(QPalette::Base, s.surfaceContainerLowest);
    setAll(QPalette::AlternateBase, s.surfaceContainerLow);
    setAll(QPalette::ToolTipBase, s.inverseSurface);
    setAll(QPalette::ToolTipText, s.inverseOnSurface);
    setAll(QPalette::PlaceholderText, placeholderColor());
    setAll(QPalette::Text, s.onSurface);
    setAll(QPalette::Button, s.surfaceContainer);
    setAll(QPalette::ButtonText, s.onSurface);
    setAll(QPalette::BrightText, s.onPrimary);
    setAll(QPalette::Light, s.surfaceContainerLowest);
    setAll(QPalette::Midlight, s.surfaceContainerLow);
    setAll(QPalette::Mid, s.outlineVariant);
    setAll(QPalette::Dark, s.outline);
    setAll(QPalette::Shadow, QColor(0, 0, 0));
    setAll(QPalette::Highlight, s.primary);
    setAll(QPalette::HighlightedText, s.onPrimary);
    setAll(QPalette::Link, s.primary);
    setAll(QPalette::LinkVisited, s.tertiary);

    // Disabled controls: the Material 38 % ink over the same surfaces.
    QColor disabledInk = s.onSurface;
    disabledInk.setAlphaF(0.38f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::PlaceholderText, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, disabledInk);
    }
    QColor disabledHighlight = s.onSurface;
    disabledHighlight.setAlphaF(0.12f);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, disabledHighlight);
    return palette;
}

QColor placeholderColor()
{
    const ColorScheme &s = appColorScheme();
    return mixed(s.onSurfaceVariant, s.surfaceContainerLowest, 0.5);
}

QString appStyleSheet()
{
    const ColorScheme &s = appColorScheme();
    const QString disabledInk = rgba(s.onSurface, 0.38f);
    const QString disabledFill = rgba(s.onSurface, 0.12f);
    QString sheet = QStringLiteral(
        // Buttons: outlined unless told otherwise, as round as the cards' corners.
        "QPushButton { color: @primary; background: transparent; border: 1px solid @outline;"
        " border-radius: 20px; padding: 9px 22px; min-height: 20px; font-weight: 600; }"
        "QPushButton:hover { background: @primaryHover; }"
        "QPushButton:pressed { background: @primaryPressed; }"
        "QPushButton:focus { border: 2px solid @focusRing; padding: 8px 21px; }"
        "QPushButton:disabled { color: @disabledInk; border-color: @disabledFill; }"
        "*[vpButton=\"filled\"] { color: @onPrimary; background: @primary; border: none;"
        " padding: 10px 24px; }"
        "*[vpButton=\"filled\"]:hover { background: @primaryLight; }"
        "*[vpButton=\"filled\"]:pressed { background: @primaryLighter; }"
        // A filled button's focus: a white ring inside its edge, over the fill.
        "*[vpButton=\"filled\"]:focus { border: 6px double @onPrimary;"
        " padding: 4px 18px; }"
        "*[vpButton=\"filled\"]:disabled { color: @disabledInk;"
        " background: @disabledFill; }"
        "*[vpButton=\"text\"] { color: @primary;"
        " background: transparent; border: none; border-radius: 20px; padding: 9px 12px;"
        " font-weight: 600; }"
        "QPushButton[vpButton=\"text\"]:hover, QToolButton[vpButton=\"text\"]:hover"
        " { background: @primaryHover; }"
        "QPushButton[vpButton=\"text\"]:pressed, QToolButton[vpButton=\"text\"]:pressed"
        " { background: @primaryPressed; }"
        "QPushButton[vpButton=\"text\"]:focus, QToolButton[vpButton=\"text\"]:focus"
        " { border: 2px solid @primary; padding: 7px 10px; }"
        "QPushButton[vpButton=\"text\"]:disabled, QToolButton[vpButton=\"text\"]:disabled"
        " { color: @disabledInk; }"
        // Text fields: an outline that turns primary and thicker with the focus.
        "QLineEdit { color: @onSurface; background: @field; border: 1px solid @outline;"
        " border-radius: 8px; padding: 9px 12px; selection-background-color: @primary;"
        " selection-color: @onPrimary; }"
        "QLineEdit:hover { border-color: @onSurface; }"
        "QLineEdit:focus { border: 2px solid @primary; padding: 8px 11px; }"
        "QLineEdit:disabled { color: @disabledInk; border-color: @disabledFill; }"
        // Multi-line fields look like the one-line ones: outlined, rounded, on the field colour.
        "QPlainTextEdit, QTextEdit { color: @onSurface; background: @field;"
        " border: 1px solid @outline; border-radius: 8px; padding: 4px 6px;"
        " selection-background-color: @primary; selection-color: @onPrimary; }"
        "QPlainTextEdit:hover, QTextEdit:hover { border-color: @onSurface; }"
        "QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid @primary; padding: 3px 5px; }"
        "QPlainTextEdit:disabled, QTextEdit:disabled { color: @disabledInk;"
        " border-color: @disabledFill; }"
        // The buttons show their focus by their own rounded border, never a square frame; the
        // icon buttons, which have none, by a rounded ring of the focus colour within their size.
        "QPushButton, QToolButton { outline: none; }"
        "QToolButton:focus { border: 2px solid @focusRing; border-radius: 8px; }"
        // Radio buttons and sliders: the same ring round the whole control (the style's own
        // dotted frame round a radio's label is too faint to find), its room kept while the
        // control has no focus so nothing moves.
        "QRadioButton, QSlider { border: 2px solid transparent; border-radius: 8px;"
        " outline: none; }"
        "QRadioButton { padding: 4px 6px; }"
        "QRadioButton:focus, QSlider:focus { border-color: @focusRing; }"
        // Scroll bars: a slim rounded handle kept off the fields beside it, no arrows.
        "QScrollBar:vertical { background: transparent; width: @scrollpx; margin: 0; }"
        "QScrollBar::handle:vertical { background: @outlineVariant; border-radius: 3px;"
        " min-height: 32px; margin: 2px 3px 2px 5px; }"
        "QScrollBar:horizontal { background: transparent; height: @scrollpx; margin: 0; }"
        "QScrollBar::handle:horizontal { background: @outlineVariant; border-radius: 3px;"
        " min-width: 32px; margin: 5px 2px 3px 2px; }"
        "QScrollBar::handle:hover { background: @outline; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
        // Tabs: icon beside the label, the chosen one underlined in the primary colour.
        "QTabBar { qproperty-drawBase: 0; }"
        "QTabBar::tab { color: @onSurfaceVariant; background: transparent; border: none;"
        " border-bottom: 1px solid @outlineVariant; padding: 12px 24px; min-height: 24px;"
        " min-width: 120px;"
        " font-weight: 600; }"
        "QTabBar::tab:hover { background: @onSurfaceHover; }"
        "QTabBar::tab:selected { color: @primary; border-bottom: 3px solid @primary;"
        " padding-bottom: 10px; }"
        "QTabBar::tab:focus { color: @primary; }"
        // Progress: a flat primary line on a pale track, never Fusion's striped bar.
        "QProgressBar { background: @primaryContainer; border: none; border-radius: 2px;"
        " min-height: 4px; max-height: 8px; }"
        "QProgressBar::chunk { background: @primary; border-radius: 2px; }");
    const std::pair<const char *, QString> colours[] = {
        {"@focusRing", focusRingColor().name()},
        {"@primaryHover", rgba(s.primary, 0.08f)},
        {"@primaryPressed", rgba(s.primary, 0.12f)},
        {"@primaryContainer", s.primaryContainer.name()},
        {"@primaryLighter", s.primary.lighter(130).name()},
        {"@primaryLight", s.primary.lighter(115).name()},
        {"@primary", s.primary.name()},
        {"@onPrimaryContainer", s.onPrimaryContainer.name()},
        {"@onPrimary", s.onPrimary.name()},
        {"@onSurfaceVariant", s.onSurfaceVariant.name()},
        {"@onSurfaceHover", rgba(s.onSurface, 0.08f)},
        {"@onSurface", s.onSurface.name()},
        {"@outlineVariant", s.outlineVariant.name()},
        {"@outline", s.outline.name()},
        {"@field", s.surfaceContainerLowest.name()},
        {"@disabledInk", disabledInk},
        {"@disabledFill", disabledFill},
    };
    for (const auto &[name, value] : colours)
        sheet.replace(QLatin1String(name), value);
    // As wide as the style's own, so that the room left for scroll bars stays right.
    sheet.replace(QLatin1String("@scrollpx"),
                  QString::number(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)) +
                      QStringLiteral("px"));
    return sheet;
}

} // namespace vp
