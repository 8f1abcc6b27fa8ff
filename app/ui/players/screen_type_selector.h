#pragma once

#include "models/players/screen_type.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace vp {

class ScreenTypeTile;

// The six screen types as tiles flowing in rows (6, 3 or 2 per row depending on the width),
// one selected and one marked "Détecté". A tapped tile is reported, not selected: the owner
// decides and calls setSelected().
class ScreenTypeSelector : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int kGap = 8;
    static constexpr int kTileHeight = 124;

    ScreenTypeSelector(std::optional<ScreenType> selected, std::optional<ScreenType> detected,
                       QWidget *parent = nullptr);

    void setSelected(std::optional<ScreenType> selected);
    std::optional<ScreenType> selected() const { return m_selected; }

    // Columns and tile width for an available width; no width (0 or less) counts as 360.
    static int columnsFor(int width);
    static int tileWidthFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void tapped(ScreenType type);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void layoutTiles();

    std::optional<ScreenType> m_selected;
    QList<ScreenTypeTile *> m_tiles;
};

} // namespace vp
