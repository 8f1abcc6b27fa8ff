#pragma once

#include "ui/kit/material_icons.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace vp {

// The bar of destinations at the bottom of the home screen: an icon over a label for each, the
// selected one marked by a tinted pill behind its icon, the filled form of its icon and a bold
// label; the others show their outlined icon.
class BottomNavigationBar : public QWidget
{
    Q_OBJECT

  public:
    explicit BottomNavigationBar(QWidget *parent = nullptr);

    // Adds a destination; returns its button (named by the caller for tests and accessibility).
    QAbstractButton *addDestination(const IconGlyph &outlined, const IconGlyph &filled,
                                    const QString &label);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    int count() const { return static_cast<int>(m_buttons.size()); }
    QAbstractButton *destination(int index) const;
    // The icon destination `index` shows in its present state.
    IconGlyph shownIcon(int index) const;

  signals:
    void currentChanged(int index);

  private:
    QList<QAbstractButton *> m_buttons;
    int m_current = -1;
};

} // namespace vp
