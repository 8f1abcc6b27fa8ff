/*
 * Builds the theme picker: a caption, a bar of two checkable tool buttons styled as one outlined
 * control, focus rings drawn to their corners, and an optional note. A click never changes the
 * selection by itself. The handler puts back the current m_value and passes the clicked code to
 * m_onChanged, so the shown choice moves only when the owner calls setValue(). keeping() closes
 * that loop for a plain QString: its callback writes the string and then shows the new value.
 */
#include "ui/item_dialogs/module_theme_picker.h"

#include "models/modules/module_theme.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

QToolButton *makeSegment(const QString &text, const QString &icon, const QString &name,
                         QWidget *parent)
{
    // Expanding width lets the two segments share the bar equally, and being checkable lets the
    // :checked rule fill the selected one.
    auto *segment = new QToolButton(parent);
    segment->setObjectName(name);
    segment->setText(text);
    segment->setIcon(materialIcon(icon, appColorScheme().onSurface, 18));
    segment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    segment->setMinimumHeight(40);
    segment->setCheckable(true);
    segment->setCursor(Qt::PointingHandCursor);
    return segment;
}

} // namespace

ModuleThemePicker::ModuleThemePicker(const std::optional<QString> &value,
                                     std::function<void(const QString &)> onChanged,
                                     const std::optional<QString> &help, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("moduleThemePicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Thème"), this));

    const ColorScheme &scheme = appColorScheme();
    auto *segments = new QWidget(this);
    // One outlined bar split in two, the selected half filled.
    segments->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; padding: 0 12px; color: %2;"
                       " background: transparent; }"
                       "QToolButton:checked { background: %3; color: %4; }"
                       "QToolButton#themeDark { border-top-left-radius: 20px;"
                       " border-bottom-left-radius: 20px; border-right: none; }"
                       "QToolButton#themeLight { border-top-right-radius: 20px;"
                       " border-bottom-right-radius: 20px; }")
            .arg(scheme.outline.name(), scheme.onSurface.name(), scheme.secondaryContainer.name(),
                 scheme.onSecondaryContainer.name()));
    auto *row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_dark = makeSegment(QStringLiteral("Sombre"), QStringLiteral("dark_mode"),
                         QStringLiteral("themeDark"), segments);
    m_light = makeSegment(QStringLiteral("Clair"), QStringLiteral("light_mode"),
                          QStringLiteral("themeLight"), segments);
    row->addWidget(m_dark);
    row->addWidget(m_light);
    // The bar's style sheet draws no focus: the ring follows the segment's own corners.
    drawFocusRingOver(m_dark, RingCorners{20, 0, 0, 20});
    drawFocusRingOver(m_light, RingCorners{0, 20, 20, 0});
    layout->addWidget(segments);
    if (help) {
        QLabel *note = makeSecondaryLabel(*help, this, 12);
        note->setObjectName(QStringLiteral("themeHelp"));
        layout->addWidget(note);
    }

    for (QToolButton *segment : {m_dark, m_light}) {
        const QString code = segment == m_dark ? QStringLiteral("dark") : QStringLiteral("light");
        connect(segment, &QToolButton::clicked, this, [this, code] {
            // Qt toggles a checkable button before it emits clicked, so setValue(shown) undoes
            // that toggle. Example: with "dark" shown, a tap on "Clair" checks it,
            // setValue("dark") unchecks it again, and then onChanged("light") runs. A tap on the
            // already selected segment is restored the same way and reports nothing.
            const QString shown = m_value;
            // The selection follows the owner's value, not the click.
            setValue(shown);
            if (code != shown && m_onChanged) m_onChanged(code);
        });
    }
    // This sets the initial m_value and state; it must come after both segments exist.
    setValue(value);
}

ModuleThemePicker *ModuleThemePicker::keeping(QString *theme, QWidget *parent,
                                              const std::optional<QString> &help)
{
    // The callback needs the picker's own pointer, so the picker is built with none and given it
    // afterwards. `theme` is read at once, so it must not be null.
    auto *picker = new ModuleThemePicker(*theme, {}, help, parent);
    picker->m_onChanged = [picker, theme](const QString &code) {
        *theme = code;
        // The call to setValue() is what moves the selection, since clicks alone never do.
        picker->setValue(code);
    };
    return picker;
}

void ModuleThemePicker::setValue(const std::optional<QString> &value)
{
    m_value = normalize(value);
    // Both segments are set from the normalized value, which also overrides any toggle a click
    // made.
    m_dark->setChecked(m_value == QStringLiteral("dark"));
    m_light->setChecked(m_value == QStringLiteral("light"));
}

QString ModuleThemePicker::normalize(const std::optional<QString> &value)
{
    return normalizeModuleTheme(value);
}

// The overload reads a JSON settings field directly; both overloads share normalizeModuleTheme's
// rules.
QString ModuleThemePicker::normalize(const Json *value)
{
    return normalizeModuleTheme(value);
}

} // namespace vp
