#pragma once

#include "models/saved_playlist.h"

#include <QColor>
#include <QFrame>

class QTimer;

namespace vp {

class Clock;
class IconBadge;

// One programme of the programmes list: its badge, name, item count and date, and the
// thumbnails of its first items. A click asks for its actions; holding the press asks to rename.
class ProgrammeCard : public QFrame
{
    Q_OBJECT

  public:
    static constexpr int kPreviewCount = 8;
    static constexpr int kLongPressMs = 500;

    ProgrammeCard(const SavedPlaylist &playlist, const Clock &clock, QWidget *parent = nullptr);

    const SavedPlaylist &playlist() const { return m_playlist; }

    // The name, or "Programme sans nom".
    static QString displayName(const SavedPlaylist &playlist);
    // "Écran rond · 3 élément(s) · modifié le 12/03/2025 10:42", in local time.
    static QString subtitle(const SavedPlaylist &playlist);
    // "+3" for 11 items; empty when every item has its thumbnail.
    static QString moreLabel(const SavedPlaylist &playlist);

  signals:
    void clicked();
    void longPressed();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    SavedPlaylist m_playlist;
    QColor m_background;
    // Its shadow is painted with the card's surface.
    IconBadge *m_badge = nullptr;
    QTimer *m_holdTimer = nullptr;
    bool m_held = false;
};

} // namespace vp
