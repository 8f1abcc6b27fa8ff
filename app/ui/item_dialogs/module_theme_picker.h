#pragma once

#include "utils/json_fields.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace vp {

// The dark or light theme of the feed-type items: the caption "Thème", two segments "Sombre" and
// "Clair" with exactly one selected, and an optional grey note. It keeps no value of its own:
// a tap on the other segment is reported and the owner calls setValue() (or builds it anew).
class ModuleThemePicker : public QWidget
{
    Q_OBJECT

  public:
    ModuleThemePicker(const std::optional<QString> &value,
                      std::function<void(const QString &)> onChanged,
                      const std::optional<QString> &help = std::nullopt, QWidget *parent = nullptr);

    // A picker that keeps `*theme` ("light" or "dark") up to date itself, for a dialog that has
    // nothing else to follow the theme; `theme` must outlive the picker.
    static ModuleThemePicker *keeping(QString *theme, QWidget *parent,
                                      const std::optional<QString> &help = std::nullopt);

    void setValue(const std::optional<QString> &value);
    // "light" or "dark", as shown.
    QString value() const { return m_value; }

    // "light" for the text "light", "dark" for anything else and for nothing.
    static QString normalize(const std::optional<QString> &value);
    static QString normalize(const Json *value);

  private:
    QString m_value;
    std::function<void(const QString &)> m_onChanged;
    QToolButton *m_dark = nullptr;
    QToolButton *m_light = nullptr;
};

} // namespace vp
