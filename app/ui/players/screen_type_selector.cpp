/*
 * Lays out one checkable tile per screen type in a grid computed from the widget's own width.
 * columnsFor() and tileWidthFor() place the tiles, and heightForWidth() lets layouts give the grid
 * enough rows. Clicks never change the selection here: a tile's click restores the highlight from
 * m_selected and emits tapped(), and only setSelected() moves it.
 */
#include "ui/players/screen_type_selector.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/text_color.h"
#include "ui/sending/screen_type_schematic.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kUnboundedWidth = 360;

int effectiveWidth(int width)
{
    // Non-positive widths, as before the first resize, are measured as 360.
    return width > 0 ? width : kUnboundedWidth;
}

} // namespace

// One type: its drawing, its name and, under the detected type, the word "Détecté".
class ScreenTypeTile : public QAbstractButton
{
  public:
    ScreenTypeTile(ScreenType type, bool detected, QWidget *parent)
        : QAbstractButton(parent), m_type(type)
    {
        setObjectName(QStringLiteral("screenTypeTile_%1").arg(wireName(type)));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(screenTypeLabel(type));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 10, 6, 8);
        layout->setSpacing(0);
        m_drawing = new ScreenTypeSchematic(type, 48, std::nullopt, this);
        layout->addWidget(m_drawing, 0, Qt::AlignHCenter);
        layout->addSpacing(6);
        m_label = new QLabel(screenTypeLabel(type), this);
        m_label->setObjectName(QStringLiteral("screenTypeLabel"));
        m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_label->setWordWrap(true);
        // Fixed label and mark heights keep tiles with and without "Détecté" laid out alike; an
        // empty mark still takes its 14 pixels.
        m_label->setFixedHeight(32);
        // Clicks on the labels pass through to the tile, which is the button.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_label);
        auto *mark = new QLabel(detected ? QStringLiteral("Détecté") : QString(), this);
        mark->setObjectName(QStringLiteral("screenTypeDetected"));
        mark->setAlignment(Qt::AlignHCenter);
        QFont markFont = mark->font();
        markFont.setPixelSize(10);
        mark->setFont(markFont);
        mark->setFixedHeight(14);
        setTextColor(mark, appColorScheme().primary);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(mark);
        setSelected(false);
    }

    ScreenType type() const { return m_type; }

    void setSelected(bool selected)
    {
        setChecked(selected);
        const ColorScheme &scheme = appColorScheme();
        // The selected tile draws in the primary colour with its name in bold; the others use the
        // variant colour and regular weight.
        m_drawing->setColor(selected ? scheme.primary : scheme.onSurfaceVariant);
        QFont font = m_label->font();
        font.setPixelSize(12);
        font.setBold(selected);
        m_label->setFont(font);
        update();
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &scheme = appColorScheme();
        QColor fill = scheme.onSurface;
        fill.setAlpha(15);
        // Checked tiles use the container colour, the others a faint tint of the surface text
        // colour.
        if (isChecked()) fill = scheme.primaryContainer;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(path, fill);
        if (hasFocus()) paintFocusRing(painter, QRectF(rect()), kRadius);
    }

  private:
    static constexpr qreal kRadius = 12;

    ScreenType m_type;
    ScreenTypeSchematic *m_drawing = nullptr;
    QLabel *m_label = nullptr;
};

ScreenTypeSelector::ScreenTypeSelector(std::optional<ScreenType> selected,
                                       std::optional<ScreenType> detected, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("screenTypeSelector"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const ScreenType type : allScreenTypes) {
        // Comparing the optional with a type is false when nothing was detected, so then no tile
        // gets the mark.
        auto *tile = new ScreenTypeTile(type, detected == type, this);
        connect(tile, &QAbstractButton::clicked, this, [this, type] {
            // The tile is not toggled by the click itself; the owner chooses.
            setSelected(m_selected);
            emit tapped(type);
        });
        m_tiles.append(tile);
    }
    setSelected(selected);
    layoutTiles();
}

void ScreenTypeSelector::setSelected(std::optional<ScreenType> selected)
{
    m_selected = selected;
    for (ScreenTypeTile *tile : m_tiles)
        tile->setSelected(selected == tile->type());
}

int ScreenTypeSelector::columnsFor(int width)
{
    width = effectiveWidth(width);
    if (width >= 600) return 6;
    if (width >= 300) return 3;
    return 2;
}

int ScreenTypeSelector::tileWidthFor(int width)
{
    width = effectiveWidth(width);
    const int columns = columnsFor(width);
    // E.g. width 360 gives 3 columns of (360 − 16) / 3 = 114 pixels; width 1 gives 2 columns and a
    // negative quotient, clamped to 0.
    return qMax(0, (width - kGap * (columns - 1)) / columns);
}

int ScreenTypeSelector::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rows round up: 6 tiles in 3 columns make 2 rows, so 2 × 124 + 8 = 256 pixels.
    const int rows = (static_cast<int>(m_tiles.size()) + columns - 1) / columns;
    return rows * kTileHeight + (rows - 1) * kGap;
}

QSize ScreenTypeSelector::sizeHint() const
{
    return {kUnboundedWidth, heightForWidth(kUnboundedWidth)};
}

QSize ScreenTypeSelector::minimumSizeHint() const
{
    // Room for two 60-pixel columns and one gap, at the height a 2-column grid needs.
    return {2 * 60 + kGap, heightForWidth(1)};
}

void ScreenTypeSelector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTiles();
}

void ScreenTypeSelector::layoutTiles()
{
    const int columns = columnsFor(width());
    const int tileWidth = tileWidthFor(width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // Row-major: at width 360, tile 4 sits in column 1, row 1, at (122, 132).
        m_tiles.at(i)->setGeometry(column * (tileWidth + kGap), row * (kTileHeight + kGap),
                                   tileWidth, kTileHeight);
    }
}

} // namespace vp
