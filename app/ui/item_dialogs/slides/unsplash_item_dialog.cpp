/*
 * Runs the dialog that searches a photo library, lets the user pick one hit, and downloads and
 * stores it before returning an image item. UnsplashItemState shares one client, taken from the
 * context, with its search runner, its thumbnail loader and the download; searchRequested feeds
 * the runner, each runner change calls redraw(), and redraw() rebuilds the grid only when the hit
 * list's version changes. select() moves a hit into m_selected and shows a card with "Changer",
 * and dropSelection() goes back to the grid. The save button is rewired to confirm(), a coroutine
 * that notifies, downloads, persists and completes the dialog, with m_downloading locking the
 * selection, duration and cancel meanwhile.
 */
#include "ui/item_dialogs/slides/unsplash_item_dialog.h"

#include "platform/clock.h"
#include "services/http/unsplash_client.h"
#include "services/storage/media_store.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/slides/photo_thumbnail_cell.h"
#include "ui/item_dialogs/slides/photo_thumbnails.h"
#include "ui/kit/card_row.h"
#include "ui/kit/duration_row.h"
#include "ui/kit/search_area.h"
#include "ui/kit/search_query_row.h"
#include "ui/kit/search_runner.h"
#include "ui/kit/spinner.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/vertical_scroll.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// Cell i goes to row i / 3 and column i % 3; hit 7, for example, lands in row 2, column 1.
constexpr int kColumns = 3;
constexpr int kCellSpacing = 6;
constexpr int kGridMaxHeight = 300;
constexpr int kCardThumbnail = 40;

// The form of one open dialog; it lives and dies with the dialog.
class UnsplashItemState : public QObject
{
  public:
    UnsplashItemState(ItemDialog *dialog, const ItemDialogContext &context)
        : QObject(dialog), m_dialog(dialog), m_media(context.media), m_clock(context.clock),
          m_client(context.lookups.photos(context.keys))
    {
        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();

        // The lambda holds its own copy of the shared client, so a search keeps it alive
        // independently of this state.
        m_runner = new SearchRunnerOf<UnsplashPhoto>(
            [client = m_client](QString query) { return client->search(std::move(query)); },
            QStringLiteral("Aucune photo trouvée pour cette recherche."), this);
        m_thumbnails = new PhotoThumbnails(m_client, 3, this);

        m_query = new SearchQueryRow(QStringLiteral("searchField"), QStringLiteral("Rechercher"),
                                     QStringLiteral("Ex. montagne, ballon, café..."), body);
        connect(m_query, &SearchQueryRow::searchRequested, this,
                [this] { m_runner->request(m_query->text()); });
        column->addWidget(m_query);

        m_grid = new QScrollArea(body);
        m_grid->setObjectName(QStringLiteral("photoGrid"));
        m_grid->setWidgetResizable(true);
        m_grid->setFrameShape(QFrame::NoFrame);
        m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_grid->setMaximumHeight(kGridMaxHeight);
        leaveFocusToContent(m_grid);
        // Hidden until a search has hits; redraw() decides from then on.
        m_grid->hide();
        column->addWidget(m_grid);

        m_cardSlot = new QVBoxLayout;
        m_cardSlot->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_cardSlot);

        m_duration = new DurationRow(UnsplashItemDialog::kDefaultDuration,
                                     UnsplashItemDialog::kDefaultDuration, 1, body);
        m_duration->hide();
        column->addWidget(m_duration);

        m_error = makeSearchErrorLabel(body);
        column->addWidget(m_error);

        // The cancel button may be missing; redraw() only touches it when it was found.
        m_cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        QPushButton *save = dialog->saveButton();
        // The spinner is a child of the save button: while downloading, the button's text is
        // blanked and the spinner is shown centred over it.
        m_saveSpinner = new Spinner(18, 2, Qt::white, save);
        m_saveSpinner->setObjectName(QStringLiteral("saveSpinner"));
        m_saveSpinner->setFixedSize(18, 18);
        m_saveSpinner->hide();
        // The item needs a download first: "Ajouter" starts it, and completeWith() closes the
        // dialog once the photo is stored.
        disconnect(save, &QPushButton::clicked, dialog, nullptr);
        connect(save, &QPushButton::clicked, this, [this] { confirm(); });
        // "Ajouter" is enabled only with a chosen photo and no download running.
        dialog->setValidity([this] { return m_selected.has_value() && !m_downloading; });

        connect(m_runner, &SearchRunner::changed, this, [this] {
            // A search that starts clears whatever the last one or a download said.
            if (m_runner->isSearching()) m_downloadError.reset();
            redraw();
        });
        redraw();
    }

  private:
    void redraw()
    {
        const bool selected = m_selected.has_value();
        m_query->setVisible(!selected);
        m_query->setSearching(m_runner->isSearching());
        // Cells are rebuilt only when the runner's hit list has a new version, so redraws caused
        // by a selection or a download leave the cells in place.
        if (m_listedVersion != m_runner->hitsVersion()) {
            m_listedVersion = m_runner->hitsVersion();
            rebuildGrid();
        }
        m_grid->setVisible(!selected && m_runner->hitCount() > 0);
        m_duration->setVisible(selected);
        m_duration->setEnabled(!m_downloading);
        if (m_change) m_change->setEnabled(!m_downloading);
        if (m_cancel) m_cancel->setEnabled(!m_downloading);

        // A download error takes precedence over the search error; only one line is shown.
        const std::optional<QString> error = m_downloadError ? m_downloadError : m_runner->error();
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());

        QPushButton *save = m_dialog->saveButton();
        save->setText(m_downloading ? QString() : QStringLiteral("Ajouter"));
        // Centred on the button's current size: a 100×36 button puts the 18-pixel spinner at (41,
        // 9).
        m_saveSpinner->move((save->width() - m_saveSpinner->width()) / 2,
                            (save->height() - m_saveSpinner->height()) / 2);
        m_saveSpinner->setVisible(m_downloading);
        m_dialog->refresh();
    }

    void rebuildGrid()
    {
        // The old grid leaves later: the cell whose click chose a photo is still in its handler.
        if (QWidget *old = m_grid->takeWidget()) old->deleteLater();
        // The box has no parent until setWidget hands it to the scroll area.
        auto *box = new QWidget;
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(kCellSpacing);
        const QList<UnsplashPhoto> &photos = m_runner->hits();
        for (int i = 0; i < photos.size(); ++i) {
            auto *cell = new PhotoThumbnailCell(m_thumbnails, photos.at(i).thumbUrl, 8, box);
            cell->setObjectName(QStringLiteral("photoCell%1").arg(i));
            connect(cell, &PhotoThumbnailCell::clicked, this, [this, i] { select(i); });
            grid->addWidget(cell, i / kColumns, i % kColumns);
        }
        for (int c = 0; c < kColumns; ++c)
            grid->setColumnStretch(c, 1);
        // An empty stretching row below the last one keeps the cells at the top when there are few
        // hits.
        grid->setRowStretch(grid->rowCount(), 1);
        m_grid->setWidget(box);
    }

    // Ignored while a download runs; take() returning nothing for the index leaves the dialog
    // unchanged.
    void select(int index)
    {
        if (m_downloading) return;
        std::optional<UnsplashPhoto> photo = m_runner->take(index);
        if (!photo) return;
        m_selected = std::move(photo);
        auto *thumbnail = new PhotoThumbnailCell(m_thumbnails, m_selected->thumbUrl, 6);
        thumbnail->setObjectName(QStringLiteral("chosenThumbnail"));
        thumbnail->setFixedSize(kCardThumbnail, kCardThumbnail);
        thumbnail->setCursor(Qt::ArrowCursor);
        m_change = new QPushButton(QStringLiteral("Changer"));
        m_change->setObjectName(QStringLiteral("changeButton"));
        connect(m_change, &QPushButton::clicked, this, [this] { dropSelection(); });
        const QString description = m_selected->description;
        // A photo without a description shows the generic "Photo sélectionnée" on its card.
        m_card = SearchArea::makeChosenCard(
            thumbnail, description.isEmpty() ? QStringLiteral("Photo sélectionnée") : description,
            QString(), m_change, m_dialog->body());
        m_cardSlot->addWidget(m_card);
        m_card->show();
        redraw();
    }

    void dropSelection()
    {
        // m_change is cleared first so that redraw() no longer enables or disables the button that
        // is about to be deleted.
        if (m_downloading) return;
        m_selected.reset();
        m_change = nullptr;
        // Not at once: "Changer" is the button whose click brought us here.
        m_card->hide();
        m_card->setObjectName(QString());
        m_card->deleteLater();
        m_card = nullptr;
        redraw();
    }

    // Client, media store, clock and photo are copied into locals before the first co_await; after
    // each wait, members are only used once stillShown(dialog) confirms the dialog still exists.
    QCoro::Task<> confirm()
    {
        if (!m_selected || m_downloading) co_return;
        QPointer<ItemDialog> dialog = m_dialog;
        // The download goes on if the dialog is dismissed meanwhile, and the file it stores stays.
        std::shared_ptr<UnsplashClient> client = m_client;
        const MediaStore *media = m_media;
        const Clock *clock = m_clock;
        const UnsplashPhoto photo = *m_selected;
        m_downloading = true;
        // One error line: an earlier search's message must not stand under the download.
        m_downloadError.reset();
        m_runner->clearError();
        redraw();
        std::optional<QString> failure;
        try {
            // The notification comes first; if it throws, the download never starts and the catch
            // blocks report the failure.
            QCoro::Task<> notifying = client->notifyDownload(photo);
            co_await std::move(notifying);
            QCoro::Task<QByteArray> downloading = client->downloadBytes(photo);
            QByteArray bytes = co_await std::move(downloading);
            // An empty body is turned into an error so that it takes the same reporting path as a
            // failed request.
            if (bytes.isEmpty()) {
                throw ServiceError(QStringLiteral("Téléchargement impossible : réponse vide."));
            }
            // The millisecond time serves both as the stored file's base name and as the new
            // item's id.
            const QString baseName = QString::number(clock->now().toMSecsSinceEpoch());
            QCoro::Task<QString> storing = media->persistBytes(std::move(bytes), baseName);
            const QString path = co_await std::move(storing);
            if (!stillShown(dialog)) co_return;
            const PlaylistItem item = PlaylistItem::unsplashImage(
                {.id = baseName, .durationSec = m_duration->seconds(), .localFilePath = path});
            // Cleared before completeWith() so the state no longer counts as downloading once the
            // item is handed over.
            m_downloading = false;
            dialog->completeWith(item);
            co_return;
        } catch (const UserError &error) {
            failure = error.message();
        } catch (const std::exception &) {
            failure = QStringLiteral("Téléchargement impossible.");
        }
        // A failure after the dialog was dismissed is dropped without touching the state.
        if (!stillShown(dialog)) co_return;
        m_downloadError = failure;
        m_downloading = false;
        redraw();
    }

    ItemDialog *m_dialog;
    const MediaStore *m_media;
    const Clock *m_clock;
    std::shared_ptr<UnsplashClient> m_client;
    SearchRunnerOf<UnsplashPhoto> *m_runner = nullptr;
    PhotoThumbnails *m_thumbnails = nullptr;
    SearchQueryRow *m_query = nullptr;
    QScrollArea *m_grid = nullptr;
    QVBoxLayout *m_cardSlot = nullptr;
    CardRow *m_card = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_cancel = nullptr;
    DurationRow *m_duration = nullptr;
    QLabel *m_error = nullptr;
    Spinner *m_saveSpinner = nullptr;
    std::optional<UnsplashPhoto> m_selected;
    std::optional<QString> m_downloadError;
    bool m_downloading = false;
    // -1 marks the grid as not yet built for any version of the hit list.
    int m_listedVersion = -1;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>> UnsplashItemDialog::show(QWidget *parent,
                                                                  ItemDialogContext context)
{
    // Passes false and no initial item: this dialog only adds, and its save button is always
    // labelled as an add.
    return showItemDialog<UnsplashItemState>(parent,
                                             {.objectName = QStringLiteral("unsplashItemDialog"),
                                              .fixedTitle = QStringLiteral("Photo Unsplash"),
                                              .saveLabel = ItemDialogConfig::SaveLabel::alwaysAdd},
                                             false, context);
}

} // namespace vp
