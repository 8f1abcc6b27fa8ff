#pragma once

#include "models/playlist_item.h"
#include "ui/editor/item_tile_face.h"

#include <QFrame>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace vp {

class Clock;
class DurationField;
class ElidedLabel;
class ItemThumbnail;

// The card of one programme item in the editor: thumbnail, title, summary of its settings, and
// the rows that set its duration, picture fit and transition. A video gets a compact line whose
// settings fold out. The tile never changes the item: it reports each change through a signal,
// and the editor hands the changed item's face back with setFace. The editor keeps one tile per
// item id, so a field being typed in keeps its focus and text across those round trips. The tile
// keeps the item's face, not the item: a board's item carries thousands of documents.
class PlaylistItemTile : public QFrame
{
    Q_OBJECT

  public:
    // `round`: the programme is made for the round screen. `trimVideo`: a video is cut to its
    // duration instead of played to its end. The clock gives "today" and the clock thumbnails'
    // time.
    PlaylistItemTile(const PlaylistItem &item, bool round, bool trimVideo, const Clock &clock,
                     QWidget *parent = nullptr);
    // The tile of an item whose face was taken before.
    PlaylistItemTile(const ItemTileFace &face, const Clock &clock, QWidget *parent = nullptr);

    void setItem(const PlaylistItem &item, bool round, bool trimVideo);
    // Draws `face` when it differs from the one shown.
    void setFace(const ItemTileFace &face);
    const ItemTileFace &face() const { return m_face; }
    const QString &itemId() const { return m_face.id; }
    // Whether a video tile shows its settings.
    bool isExpanded() const { return m_expanded; }
    // Unfolds or folds a video tile's settings, as its own button does, but without telling.
    void setExpanded(bool expanded);

    static QString titleOf(const PlaylistItem &item);
    static bool hasEditButton(const PlaylistItem &item);
    static bool hasFitRow(const PlaylistItem &item, bool round);
    // A web page, a feed or a QR code, round or not: its subtitle is an address, on one line.
    static bool hasAddressSubtitle(const PlaylistItem &item);
    static bool hasTransitionRow(const PlaylistItem &item);
    // The file name a video tile shows.
    static QString videoName(const PlaylistItem &item);
    static QString videoSummary(const PlaylistItem &item, bool trimVideo);

  signals:
    void editRequested();
    void deleteRequested();
    void durationChanged(std::optional<int> seconds);
    void trimVideoToggled(bool trim);
    void keepAspectToggled(bool keep);
    void transitionChanged(const QString &wireName);
    // The user unfolded or folded a video tile's settings: the tile's height changed.
    void expandedToggled(bool expanded);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void build();
    void buildCard();
    void buildVideo();
    QWidget *makeFitCheck(QWidget *parent);
    QWidget *makeTransitionRow(QWidget *parent);
    QWidget *makeDurationRow(QWidget *parent);
    QToolButton *makeIconButton(const QString &icon, const QString &tooltip, const char *name,
                                QWidget *parent);
    void refresh();
    void toggleExpanded();

    ItemTileFace m_face;
    bool m_expanded = false;
    bool m_builtAsVideo = false;
    const Clock &m_clock;

    QWidget *m_content = nullptr;
    ItemThumbnail *m_thumbnail = nullptr;
    ElidedLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QToolButton *m_editButton = nullptr;
    QToolButton *m_toggleButton = nullptr;
    QWidget *m_roundNote = nullptr;
    QWidget *m_durationRow = nullptr;
    QLabel *m_boardNote = nullptr;
    DurationField *m_duration = nullptr;
    QLabel *m_secondsUnit = nullptr;
    QLabel *m_untrimmedNote = nullptr;
    QCheckBox *m_trimCheck = nullptr;
    QCheckBox *m_fitCheck = nullptr;
    QWidget *m_transitionRow = nullptr;
    QComboBox *m_transitionBox = nullptr;
    QWidget *m_nameArea = nullptr;
    QWidget *m_settings = nullptr;
};

} // namespace vp
