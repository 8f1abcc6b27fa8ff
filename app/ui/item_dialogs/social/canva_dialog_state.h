#pragma once

#include "models/accounts/canva_design_list.h"
#include "models/modules/canva_settings.h"
#include "models/playlist_item.h"
#include "ui/item_dialogs/social/canva_dialog.h"
#include "utils/json_fields.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace vp {

class CanvaLinking;
class ChoiceChip;
class FlowLayout;
class ItemDialog;
class LazyColumn;
class PhotoThumbnails;

// The form of one open Canva dialog: the link of the account, the grid of its designs and the
// settings of the chosen one. It lives and dies with the dialog.
class CanvaDialogState : public QObject
{
  public:
    CanvaDialogState(ItemDialog *dialog, CanvaDialog::Options options,
                     std::optional<PlaylistItem> initial);

  private:
    class RowModel;
    class RowWidgets;

    bool canSave() const;
    PlaylistItem build() const;

    // The parts of the dialog that stay: the badge beside the title, the message box, and the
    // body of each phase; render() shows the one of the phase.
    void buildFrame();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // floor(width / card width) columns, 2 to 4, for the width the list shows. It is measured as
    // if the scroll bar were shown, so that its coming and going never changes the count.
    int columnsForWidth() const;
    // Lays the cards out again when the width changes their number of columns; the chosen one
    // and the list's scroll position stay as they are.
    void placeCards();
    QWidget *makeRow(int row, QWidget *parent);

    // The lasting fields go back to the dialog before their old body goes; the new body takes
    // those it shows.
    void detachLasting();
    // The body of the phase goes above the grid, which stays in place whatever is drawn again
    // (it may hold thousands of cards); the connected body's end goes below it.
    void replaceBody(QWidget *body, QWidget *tail);
    void render();
    void renderDisconnected(QWidget *body, QVBoxLayout *layout);
    void renderWaiting(QWidget *body, QVBoxLayout *layout);
    void renderConnected(QWidget *body, QVBoxLayout *layout);
    // Below the grid: the list's progress or "Afficher plus", then the chosen design's options.
    QWidget *renderConnectedEnd();
    ChoiceChip *chip(const QString &text, const QString &name, bool selected, QWidget *parent,
                     std::function<void()> tapped);
    QWidget *chipRow(QWidget *parent, FlowLayout *&row);
    QWidget *renderOptions(QWidget *parent);

    QCoro::Task<> askToDisconnect();
    void clearDesigns();
    void select(const CanvaDesign &design);
    QCoro::Task<> loadDesigns(bool more);

    ItemDialog *m_dialog;
    CanvaDialog::Options m_options;
    std::optional<PlaylistItem> m_initial;
    Json m_cfg;
    CanvaSettings m_settings;
    CanvaLinking *m_linking = nullptr;
    PhotoThumbnails *m_thumbnails = nullptr;
    bool m_picked = false;
    bool m_syncNow = false;
    QString m_durationText = QStringLiteral("30");

    CanvaDesignList m_list;
    bool m_listing = false;

    QLabel *m_message = nullptr;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_duration = nullptr;
    LazyColumn *m_grid = nullptr;
    RowModel *m_rows = nullptr;
    QScrollArea *m_scroll = nullptr;
    int m_columns = 2;
    QWidget *m_body = nullptr;
    QWidget *m_tail = nullptr;
};

} // namespace vp
