#include "ui/programmes/programme_card.h"

#include "ui/items/item_thumbnail.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/icon_badge.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/rounded_surface.h"
#include "ui/kit/text_color.h"
#include "utils/color_for.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kCardRadius = 12;

// "+3": a label on a rounded tile of its own colour.
class MoreTile : public QLabel
{
  public:
    MoreTile(const QString &text, const QColor &tile, QWidget *parent)
        : QLabel(text, parent), m_tile(tile)
    {}

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        paintRoundedSurface(this, m_tile, 6);
        QLabel::paintEvent(event);
    }

  private:
    QColor m_tile;
};

} // namespace

ProgrammeCard::ProgrammeCard(const SavedPlaylist &playlist, const Clock &clock, QWidget *parent)
    : QFrame(parent), m_playlist(playlist)
{
    setObjectName(QStringLiteral("programmeCard"));
    setCursor(Qt::PointingHandCursor);
    const ColorScheme &scheme = appColorScheme();
    // Painted, with the palette for the texts: a style sheet per card would be parsed and
    // polished again for each of hundreds of programmes.
    m_background = scheme.surfaceContainerLow;

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(16);
    auto *badge = new IconBadge(playlist.roundScreen ? QStringLiteral("radio_button_checked")
                                                     : QStringLiteral("slideshow"),
                                colorFor(playlist.localId), 48, nullptr, this);
    badge->setObjectName(QStringLiteral("programmeBadge"));
    badge->leaveShadowToParent();
    m_badge = badge;
    layout->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *title = new QLabel(displayName(playlist), this);
    title->setObjectName(QStringLiteral("programmeTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    auto *line = new QLabel(subtitle(playlist), this);
    line->setObjectName(QStringLiteral("programmeSubtitle"));
    line->setTextFormat(Qt::PlainText);
    setTextColor(line, scheme.onSurfaceVariant);
    texts->addWidget(line);

    if (!playlist.items.isEmpty()) {
        auto *strip = new QWidget(this);
        strip->setObjectName(QStringLiteral("previewStrip"));
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 4, 0, 0);
        row->setSpacing(4);
        for (qsizetype i = 0; i < playlist.items.size() && i < kPreviewCount; ++i) {
            auto *thumbnail = new ItemThumbnail(playlist.items[i], 32, false, clock, strip);
            thumbnail->setObjectName(QStringLiteral("previewThumbnail"));
            row->addWidget(thumbnail);
        }
        if (const QString more = moreLabel(playlist); !more.isEmpty()) {
            auto *tile = new MoreTile(more, scheme.surfaceContainerHigh, strip);
            tile->setObjectName(QStringLiteral("previewMore"));
            tile->setFixedSize(32, 32);
            tile->setAlignment(Qt::AlignCenter);
            QFont small = tile->font();
            small.setPixelSize(11);
            tile->setFont(small);
            setTextColor(tile, scheme.onSurfaceVariant);
            row->addWidget(tile);
        }
        row->addStretch(1);
        texts->addWidget(strip);
    }
    layout->addLayout(texts, 1);

    auto *more = new QLabel(this);
    more->setPixmap(
        materialIcon(QStringLiteral("more_vert"), scheme.onSurfaceVariant).pixmap(24, 24));
    layout->addWidget(more, 0, Qt::AlignVCenter);

    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(kLongPressMs);
    connect(m_holdTimer, &QTimer::timeout, this, [this] {
        m_held = true;
        emit longPressed();
    });
}

QString ProgrammeCard::displayName(const SavedPlaylist &playlist)
{
    return playlist.name.isEmpty() ? QStringLiteral("Programme sans nom") : playlist.name;
}

QString ProgrammeCard::subtitle(const SavedPlaylist &playlist)
{
    return (playlist.roundScreen ? QStringLiteral("Écran rond · ") : QString()) +
           QString::number(playlist.items.size()) + QStringLiteral(" élément(s) · modifié le ") +
           playlist.updatedAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString ProgrammeCard::moreLabel(const SavedPlaylist &playlist)
{
    const qsizetype beyond = playlist.items.size() - kPreviewCount;
    return beyond > 0 ? QStringLiteral("+") + QString::number(beyond) : QString();
}

void ProgrammeCard::paintEvent(QPaintEvent *)
{
    paintRoundedSurface(this, m_background, kCardRadius);
    QPainter painter(this);
    m_badge->paintShadow(painter);
}

void ProgrammeCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
    m_held = false;
    m_holdTimer->start();
    event->accept();
}

void ProgrammeCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return QFrame::mouseReleaseEvent(event);
    const bool wasHeld = m_held || !m_holdTimer->isActive();
    m_holdTimer->stop();
    m_held = false;
    event->accept();
    if (!wasHeld && rect().contains(event->position().toPoint())) emit clicked();
}

} // namespace vp
