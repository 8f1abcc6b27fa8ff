#include "ui/legal_board/legal_board_editor_screen.h"

#include "app_services.h"
#include "models/legal/legal_place.h"
#include "platform/worker_job.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/screen_stack.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/legal_board/legal_documents_tab.h"
#include "ui/legal_board/legal_layout_tab.h"
#include "ui/legal_board/legal_rubrics_tab.h"
#include "ui/legal_board/legal_settings_tab.h"
#include "ui/shell/dialog_registry.h"
#include "utils/file_labels.h"
#include "utils/french_number.h"
#include "utils/user_error.h"
#include "utils/uuid.h"
#include "utils/web_scheme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vp {

namespace {

const QString kTitle = QStringLiteral("Affichage légal");

} // namespace

// The board of `item`, or a new one; a board too large for the editor is refused before it is
// read.
LegalBoardEditorScreen::ReadBoard
LegalBoardEditorScreen::readBoard(const std::optional<PlaylistItem> &item, const QDateTime &now)
{
    ReadBoard read;
    if (!item) {
        read.board = LegalBoardConfig::withDefaults();
        return read;
    }
    if (const std::optional<QString> refusal = LegalBoardConfig::tooLargeReason(*item))
        throw UserError(*refusal);
    read.board = LegalBoardConfig::fromItem(*item, now, &read.cutTexts);
    read.titleFolds.prepare(read.board.documents);
    return read;
}

LegalBoardEditorScreen::LegalBoardEditorScreen(AppServices &services, ReadBoard read,
                                               std::optional<PlaylistItem> &&initial,
                                               QWidget *parent)
    : QWidget(parent), m_services(services), m_initial(std::move(initial)),
      m_cutTexts(read.cutTexts), m_board(std::move(read.board)), m_newId(&newUuid)
{
    setObjectName(QStringLiteral("legalBoardEditor"));
    setAutoFillBackground(true);

    m_texts.commune = m_board.communeName;
    m_texts.subtitle = m_board.subtitle;
    m_texts.feed = m_board.tickerFeedUrl.value_or(QString());
    m_texts.tickerText = m_board.tickerText.value_or(QString());
    m_texts.weatherCity = m_board.weatherCity;
    m_texts.idleMessage = m_board.idleMessage;
    const QString feed = m_texts.feed.trimmed();
    m_view.titleFolds = std::move(read.titleFolds);
    m_view.customFeed = !feed.isEmpty();
    for (const RssPreset &preset : LegalPlace::feeds(m_board.communeName)) {
        if (preset.url == feed) m_view.customFeed = false;
    }
    // Leaving a board that was never saved loses it: ask as for any change.
    m_dirty = !m_initial;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(kTitle, this);
    connect(bar, &AppBar::backRequested, this, [this] { leave(); });
    auto *saveButton = new QPushButton(QStringLiteral("Enregistrer"), bar);
    saveButton->setObjectName(QStringLiteral("legalSave"));
    saveButton->setIcon(materialIcon(QStringLiteral("check"), appColorScheme().primary, 20));
    applyTextButtonStyle(saveButton);
    connect(saveButton, &QPushButton::clicked, this, &LegalBoardEditorScreen::save);
    bar->layout()->addWidget(saveButton);
    layout->addWidget(bar);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("legalTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setExpanding(true);
    m_tabs->tabBar()->setElideMode(Qt::ElideRight);
    drawFocusRingOverCurrentTab(m_tabs->tabBar());
    // The pages in tab order. Only the first, shown at opening, is built now; each other one is
    // built when the user first turns to it.
    m_pages = {new LegalRubricsTab(*this), new LegalDocumentsTab(*this), new LegalLayoutTab(*this),
               new LegalSettingsTab(*this)};
    const QStringList labels = {QStringLiteral("Rubriques"), QStringLiteral("Documents"),
                                QStringLiteral("Mise en page"), QStringLiteral("Réglages")};
    for (int i = 0; i < m_pages.size(); ++i)
        m_tabs->addTab(m_pages.at(i), labels.at(i));
    layout->addWidget(m_tabs, 1);
    m_pages.first()->ensureBuilt();
}

LegalBoardEditorScreen::~LegalBoardEditorScreen()
{
    if (ScreenStack *stack = ScreenStack::of(this)) stack->setBackHandler(this, {});
    finish();
    // A board of thousands of documents takes a while to free: the pages, which share its lists,
    // go first, and the board, the stored item and what the searches kept of the documents are
    // freed on a worker thread.
    delete m_tabs;
    m_pages.clear();
    freeOnWorker(std::move(m_board));
    freeOnWorker(std::move(m_initial));
    freeOnWorker(std::move(m_view.titleFolds));
}

QCoro::Task<std::optional<PlaylistItem>>
LegalBoardEditorScreen::open(QWidget *context, AppServices &services,
                             std::optional<PlaylistItem> initial)
{
    if (!ScreenStack::of(context)) co_return std::nullopt;
    // A board of thousands of documents takes a moment to read: it is read on a worker thread
    // while the window goes on, and the item comes back with it.
    struct Reading
    {
        std::optional<PlaylistItem> item;
        std::optional<ReadBoard> read;
        QString title;
        QString refusal;
    };
    // Handed back behind a pointer: the item's JSON is as large as the board.
    WorkerJob<std::unique_ptr<Reading>> reading = onWorker(
        [](std::optional<PlaylistItem> item, const QDateTime &now) {
            auto read = std::make_unique<Reading>();
            Reading &done = *read;
            try {
                done.read = readBoard(item, now);
            } catch (const JsonTypeError &error) {
                done.title = QStringLiteral("Affichage légal illisible");
                done.refusal = error.message();
            } catch (const UserError &error) {
                done.title = QStringLiteral("Affichage légal trop grand");
                done.refusal = error.message();
            }
            done.item = std::move(item);
            return read;
        },
        std::move(initial), services.clock->now());
    QPointer<QWidget> from(context);
    const std::unique_ptr<Reading> read = co_await reading;
    Reading &board = *read;
    if (!from) co_return std::nullopt;
    ScreenStack *stack = ScreenStack::of(context);
    if (!stack) co_return std::nullopt;
    LegalBoardEditorScreen *screen = nullptr;
    const QString title = board.title;
    const QString refusal = board.refusal;
    if (board.read) {
        screen = new LegalBoardEditorScreen(services, std::move(*board.read), std::move(board.item),
                                            nullptr);
    }
    if (!screen) {
        // The item stays as it is stored; saving defaults over it would lose the board.
        co_await showAlert(context, title, refusal);
        co_return std::nullopt;
    }
    QPointer<LegalBoardEditorScreen> guard(screen);
    connect(stack, &ScreenStack::screenClosed, screen, [guard](QWidget *closed) {
        if (guard && closed == guard.data()) guard->finish();
    });
    ScreenOutcome<PlaylistItem>::Completion completion = screen->m_outcome.completion();
    stack->push(screen);
    stack->setBackHandler(screen, [guard] {
        if (guard) guard->leave();
    });
    if (const int cut = screen->m_cutTexts; cut > 0) {
        const QString limit = frenchInteger(kLegalMaxTextLength);
        screen->showMessage(cut == 1 ? QStringLiteral("Un texte de plus de %1 caractères a été "
                                                      "coupé ; il sera enregistré ainsi.")
                                           .arg(limit)
                                     : QStringLiteral("%1 textes de plus de %2 caractères ont été "
                                                      "coupés ; ils seront enregistrés ainsi.")
                                           .arg(frenchInteger(cut))
                                           .arg(limit));
    }
    co_return co_await completion;
}

void LegalBoardEditorScreen::change(const std::function<void()> &action)
{
    if (action) action();
    m_view.titleFolds.forgetDocuments();
    m_dirty = true;
    for (LegalBoardPage *page : m_pages) {
        if (page->isBuilt()) page->refresh();
    }
}

QCoro::Task<> LegalBoardEditorScreen::save()
{
    // One save at a time: a second press while the board is written does nothing more.
    if (m_saving) co_return;
    QPointer<LegalBoardEditorScreen> self(this);
    const QString id = m_initial ? m_initial->id : newUuid();
    const QString weatherApiKey = m_services.apiKeys.openWeatherMapApiKey;
    for (;;) {
        m_board.communeName = m_texts.commune;
        m_board.subtitle = m_texts.subtitle;
        m_board.tickerFeedUrl = m_texts.feed;
        m_board.tickerText = m_texts.tickerText;
        m_board.weatherCity = m_texts.weatherCity.trimmed();
        m_board.idleMessage = m_texts.idleMessage.trimmed();
        const QString feed = m_texts.feed.trimmed();
        if (m_board.tickerMode == QLatin1String("rss") && !feed.isEmpty() && !hasWebScheme(feed)) {
            showMessage(
                QStringLiteral("L'adresse du flux d'actualités doit commencer par https://"));
            co_return;
        }
        if (m_board.weatherEnabled && m_board.weatherCity.isEmpty()) {
            showMessage(QStringLiteral("Indiquez la ville pour la météo, ou coupez la météo."));
            co_return;
        }
        m_dirty = false;
        // A board of thousands of documents takes a while to write: it is written on a worker
        // thread from a copy, while the window goes on.
        m_saving = true;
        WorkerJob<std::unique_ptr<PlaylistItem>> writing = onWorker(
            [](const LegalBoardConfig &board, const QString &id, const QString &weatherApiKey) {
                return std::make_unique<PlaylistItem>(board.toItem(id, weatherApiKey));
            },
            m_board, id, weatherApiKey);
        const std::unique_ptr<PlaylistItem> item = co_await writing;
        if (!self) co_return;
        m_saving = false;
        if (!isOpen()) co_return;
        // A change made meanwhile is saved too: the board is written again with it.
        if (!m_dirty) {
            close(std::move(*item));
            co_return;
        }
    }
}

QCoro::Task<> LegalBoardEditorScreen::leave()
{
    if (!m_dirty) {
        close(std::nullopt);
        co_return;
    }
    // One question at a time: a second back press while it is open does nothing more.
    if (m_asking) co_return;
    m_asking = true;
    QPointer<LegalBoardEditorScreen> self(this);
    const bool leaving = co_await askToLeaveUnsaved(
        this, QStringLiteral("Les modifications de l'Affichage légal seront perdues."));
    if (!self) co_return;
    m_asking = false;
    if (!stillShown(self) || !leaving) co_return;
    m_dirty = false;
    close(std::nullopt);
}

void LegalBoardEditorScreen::close(std::optional<PlaylistItem> item)
{
    m_outcome.setResult(std::move(item));
    if (ScreenStack *stack = ScreenStack::of(this)) {
        stack->pop(this);
    } else {
        finish();
    }
}

void LegalBoardEditorScreen::finish()
{
    m_outcome.finish();
}

bool LegalBoardEditorScreen::isOpen() const
{
    return !m_outcome.isDone() && stillShown(this);
}

void LegalBoardEditorScreen::showMessage(const QString &text)
{
    showSnackBar(this, text, SnackBar::kDuration);
}

QString LegalBoardEditorScreen::freshBaseName(const QString &prefix, const QString &extension) const
{
    // Eight hexadecimal digits collide now and then; a copy must never replace another file of
    // the media folder or a file the board already lists.
    const auto candidate = [&] { return prefix + QLatin1Char('_') + m_newId().left(8).toLower(); };
    const auto listed = [&](const QString &name) {
        return std::any_of(m_board.files.begin(), m_board.files.end(),
                           [&](const auto &entry) { return entry.first == name; });
    };
    return m_services.media.freeBaseName(candidate, extension, listed);
}

QCoro::Task<std::optional<LegalImportedFile>> LegalBoardEditorScreen::pickFile(LegalImportRow row)
{
    QPointer<LegalBoardEditorScreen> self(this);
    const QList<FileTypeFilter> filters = {{row.filterLabel, row.extensions}};
    const std::optional<QString> picked = co_await m_services.files->pickFile(
        this, QStringLiteral("Choisir un fichier"), filters, row.startIn);
    if (!picked || picked->isEmpty() || !isOpen()) co_return std::nullopt;
    // The chooser reports no size of its own: the file on disk tells it.
    const qint64 size = FilePicker::sizeOf(*picked);
    if (size > row.limitBytes) {
        const QString text = QStringLiteral("« ") + baseName(*picked) + QStringLiteral(" » fait ") +
                             sizeLabel(size) + QStringLiteral(", au-delà de ") +
                             sizeLabel(row.limitBytes) + QStringLiteral(".\n\n") + row.advice;
        const QStringList understood = {QStringLiteral("Compris")};
        co_await askChoice(this, row.title, text, understood);
        co_return std::nullopt;
    }
    const QString base = freshBaseName(row.prefix, MediaStore::extensionOf(*picked));
    QString failure;
    try {
        const QString copy = co_await m_services.media.persist(*picked, base);
        co_return LegalImportedFile{baseName(copy), copy, size, baseName(*picked)};
    } catch (const MediaStoreError &error) {
        failure = error.message();
    }
    if (self && isOpen()) co_await showAlert(this, QStringLiteral("Import impossible"), failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> LegalBoardEditorScreen::pickImage(QString prefix)
{
    QPointer<LegalBoardEditorScreen> self(this);
    const std::optional<LegalImportedFile> file =
        co_await pickFile(LegalImportRow::picture(prefix));
    if (!file || !self || !isOpen()) co_return std::nullopt;
    m_board.files.append({file->fileName, file->localPath});
    co_return file->fileName;
}

void LegalBoardEditorScreen::serve(DialogRegistry &dialogs, AppServices &services)
{
    AppServices *owner = &services;
    dialogs.item(KindId::legalBoard) = [owner](QWidget *context, const ItemKind &,
                                               DialogRegistry::Initial initial) {
        return open(context, *owner, std::move(initial));
    };
}

} // namespace vp
