#include "ui/legal_board/legal_documents_tab.h"

#include "app_services.h"
#include "models/legal_document_draft.h"
#include "models/legal_documents_view.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/row_buttons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_document_dialog.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "ui/legal_board/legal_tappable_row.h"
#include "utils/file_labels.h"

#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

const QString kOrange = QStringLiteral("#9A4A00");

QLabel *boldLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// The state of a document: a small label on a rounded patch of its colour. Painted rather than
// styled: a page may hold thousands of them, and a style sheet per label costs more than the row.
class StateChip : public QLabel
{
  public:
    StateChip(const QString &code, QWidget *parent) : QLabel(parent)
    {
        const LegalStateChipStyle style = legalStateChip(code);
        setText(style.label);
        setTextFormat(Qt::PlainText);
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        bold.setPixelSize(11);
        setFont(bold);
        setContentsMargins(8, 2, 8, 2);
        m_background = QColor(style.background);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor(style.text));
        setPalette(palette);
        setProperty("background", style.background);
        setProperty("ink", style.text);
    }

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_background);
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        QLabel::paintEvent(event);
    }

  private:
    QColor m_background;
};

QLabel *coloured(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

LegalDocumentsTab::LegalDocumentsTab(LegalBoardEditing &editing, QWidget *parent)
    : LegalBoardPage(editing, parent)
{
    setObjectName(QStringLiteral("legalDocumentsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(10);

    auto *banner = new QFrame(content);
    banner->setObjectName(QStringLiteral("legalPostingBanner"));
    auto *bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(
        makeIconLabel(QStringLiteral("upload_file"), 28, appColorScheme().primary, banner));
    QLabel *bannerText = makeSecondaryLabel(legalPostingBannerText(), banner, 13);
    bannerText->setObjectName(QStringLiteral("legalPostingText"));
    bannerLayout->addWidget(bannerText, 1);
    auto *post = new QPushButton(QStringLiteral("Déposer un document"), banner);
    post->setObjectName(QStringLiteral("legalPostDocument"));
    post->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().onPrimary, 20));
    applyFilledButtonStyle(post);
    connect(post, &QPushButton::clicked, this, [this] { addDocument(); });
    bannerLayout->addWidget(post);
    column->addWidget(banner);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(editor().texts().search, content);
    m_search->setObjectName(QStringLiteral("legalDocumentSearch"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher un document…"));
    m_search->addAction(materialIcon(QStringLiteral("search"), appColorScheme().onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    // Only what the user types: searching redraws this page and marks nothing.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        editor().texts().search = text;
        refresh();
    });
    searchRow->addWidget(m_search, 1);
    m_clear = makeRowIconButton(QStringLiteral("legalSearchClear"), QStringLiteral("close"),
                                QStringLiteral("Effacer"), content);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        editor().texts().search.clear();
        refresh();
    });
    searchRow->addWidget(m_clear);
    m_openAll = new QPushButton(content);
    m_openAll->setObjectName(QStringLiteral("legalOpenAll"));
    applyTextButtonStyle(m_openAll);
    connect(m_openAll, &QPushButton::clicked, this, &LegalDocumentsTab::toggleAll);
    searchRow->addWidget(m_openAll);
    column->addLayout(searchRow);

    auto *list = new QWidget(content);
    m_listLayout = new QVBoxLayout(list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list);
    column->addStretch(1);

    auto *scroll =
        setUpVerticalScroll(new QScrollArea(this), QStringLiteral("legalDocumentsScroll"));
    scroll->setWidget(content);
    layout->addWidget(scroll);
}

void LegalDocumentsTab::showEvent(QShowEvent *event)
{
    LegalBoardPage::showEvent(event);
    if (m_stale) refresh();
}

void LegalDocumentsTab::refresh()
{
    // A board of thousands of documents takes a while to draw: the other pages' keystrokes do
    // not wait for a list nobody sees.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    const LegalBoardConfig &board = editor().board();
    const QString &typed = editor().texts().search;
    if (m_search->text() != typed) m_search->setText(typed);
    m_clear->setVisible(!typed.isEmpty());

    // One reading of the clock: every state and count of this redraw agrees with the others.
    const LegalDocumentsView view(board, typed, editor().viewState().expandedRubrics,
                                  editor().services().clock->now());
    m_openAll->setText(view.openAllLabel());
    m_openAll->setEnabled(view.openAllEnabled());

    // The tapped header or button may still be in its own click.
    releaseLayoutWidgets(m_listLayout);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (const std::optional<QString> purge = view.purgeButtonLabel()) {
        auto *button = new QPushButton(*purge, list);
        button->setObjectName(QStringLiteral("legalPurge"));
        button->setIcon(
            materialIcon(QStringLiteral("cleaning_services"), appColorScheme().primary, 20));
        applyOutlinedButtonStyle(button);
        connect(button, &QPushButton::clicked, this, [this] { deleteExpired(); });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    if (const std::optional<QString> noMatch = view.noMatchText()) {
        QLabel *line = makeSecondaryLabel(*noMatch, list);
        line->setObjectName(QStringLiteral("legalNoMatch"));
        column->addWidget(line);
    }
    for (const LegalRubric *folder : view.shownFolders())
        column->addWidget(folderCard(view, *folder, false, list));
    m_listLayout->addWidget(list);
}

QWidget *LegalDocumentsTab::folderCard(const LegalDocumentsView &view, const LegalRubric &rubric,
                                       bool subFolder, QWidget *parent)
{
    const LegalBoardConfig &board = editor().board();
    const QString id = rubric.id;
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("legalFolder_") + id);
    card->setFrameShape(subFolder ? QFrame::NoFrame : QFrame::StyledPanel);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(subFolder ? 24 : 8, 4, 8, 4);
    cardLayout->setSpacing(2);

    auto *header = new LegalTappableRow(card);
    header->setObjectName(QStringLiteral("legalFolderHeader_") + id);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 4, 4, 4);
    headerLayout->setSpacing(10);
    headerLayout->addWidget(new LegalRubricIcon(rubric, board.files, subFolder ? 26 : 30, header));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel *name = boldLabel(rubric.name, subFolder ? 14 : 15, header);
    name->setObjectName(QStringLiteral("legalFolderName_") + id);
    names->addWidget(name);
    if (const std::optional<QString> toRemove = view.toRemoveText(rubric, subFolder)) {
        QLabel *count = boldLabel(*toRemove, 12, header);
        count->setObjectName(QStringLiteral("legalFolderToRemove_") + id);
        coloured(count, QColor(kOrange));
        names->addWidget(count);
    }
    headerLayout->addLayout(names, 1);
    QLabel *badge =
        makeSecondaryLabel(legalDocumentCountText(view.folderCount(rubric)), header, 12);
    badge->setObjectName(QStringLiteral("legalFolderCount_") + id);
    headerLayout->addWidget(badge);
    auto *post = new QPushButton(QStringLiteral("Déposer"), header);
    post->setObjectName(QStringLiteral("legalFolderPost_") + id);
    post->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().primary, 18));
    applyTextButtonStyle(post);
    connect(post, &QPushButton::clicked, this, [this, id] { addDocument(id); });
    headerLayout->addWidget(post);
    const bool open = view.isOpen(id);
    QLabel *arrow =
        makeIconLabel(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), 22,
                      appColorScheme().onSurfaceVariant, header);
    arrow->setObjectName(QStringLiteral("legalFolderArrow_") + id);
    arrow->setProperty("open", open);
    headerLayout->addWidget(arrow);
    // While searching every folder shows its matches: the header does not close it.
    if (!view.search().active()) {
        header->setCursor(Qt::PointingHandCursor);
        header->tapped = [this, id] { toggleFolder(id); };
    }
    cardLayout->addWidget(header);
    if (!open) return card;

    if (view.showsEmptyLine(rubric, subFolder)) {
        QLabel *empty = makeSecondaryLabel(QStringLiteral("Aucun document"), card, 13);
        empty->setObjectName(QStringLiteral("legalFolderEmpty_") + id);
        empty->setContentsMargins(8, 4, 8, 8);
        cardLayout->addWidget(empty);
    }
    for (const LegalDocument *document : view.docsOf(id)) {
        auto *divider = new QFrame(card);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        QPalette line = divider->palette();
        line.setColor(QPalette::WindowText, appColorScheme().outlineVariant);
        divider->setPalette(line);
        cardLayout->addWidget(divider);
        cardLayout->addWidget(documentRow(view, *document, card));
    }
    if (!subFolder) {
        for (const LegalRubric *child : view.shownSubFolders(rubric))
            cardLayout->addWidget(folderCard(view, *child, true, card));
    }
    return card;
}

QWidget *LegalDocumentsTab::documentRow(const LegalDocumentsView &view,
                                        const LegalDocument &document, QWidget *parent)
{
    const QString id = document.id;
    auto *row = new LegalTappableRow(parent);
    row->setObjectName(QStringLiteral("legalDocument_") + id);
    row->setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 0, 4);
    layout->setSpacing(10);
    const bool pdf = document.kind == QLatin1String("pdf");
    layout->addWidget(
        makeIconLabel(pdf ? QStringLiteral("picture_as_pdf") : QStringLiteral("image"), 24,
                      appColorScheme().onSurfaceVariant, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(document.title, row);
    title->setObjectName(QStringLiteral("legalDocumentTitle_") + id);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    // Two lines at most: a long title is cut rather than pushing the list down.
    title->setMaximumHeight(2 * QFontMetrics(title->font()).lineSpacing());
    texts->addWidget(title);
    QLabel *subtitle =
        makeSecondaryLabel(legalDocumentSubtitle(document, sizeLabel(document.sizeBytes)), row, 12);
    subtitle->setObjectName(QStringLiteral("legalDocumentSubtitle_") + id);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    QLabel *chip = new StateChip(view.stateOf(document), row);
    chip->setObjectName(QStringLiteral("legalDocumentState_") + id);
    layout->addWidget(chip);
    QToolButton *remove =
        makeRowIconButton(QStringLiteral("legalDocumentRemove_") + id,
                          QStringLiteral("delete_outline"), QStringLiteral("Retirer"), row);
    layout->addWidget(remove);

    // The rows are drawn again after every change: act on the document as it is now.
    const auto current = [this, id]() -> std::optional<LegalDocument> {
        for (const LegalDocument &d : editor().board().documents) {
            if (d.id == id) return d;
        }
        return std::nullopt;
    };
    row->tapped = [this, current] {
        if (const std::optional<LegalDocument> d = current()) editDocument(*d);
    };
    connect(remove, &QToolButton::clicked, this, [this, current] {
        if (const std::optional<LegalDocument> d = current()) deleteDocument(*d);
    });
    return row;
}

void LegalDocumentsTab::toggleFolder(const QString &rubricId)
{
    QSet<QString> &expanded = editor().viewState().expandedRubrics;
    if (!expanded.remove(rubricId)) expanded.insert(rubricId);
    refresh();
}

void LegalDocumentsTab::toggleAll()
{
    const LegalBoardConfig &board = editor().board();
    QSet<QString> &expanded = editor().viewState().expandedRubrics;
    const LegalDocumentsView view(board, editor().texts().search, expanded,
                                  editor().services().clock->now());
    if (!view.openAllEnabled()) return;
    if (view.allOpen())
        expanded.clear();
    else
        expanded = legalAllRubricIds(board);
    refresh();
}

QCoro::Task<> LegalDocumentsTab::addDocument(std::optional<QString> rubricId)
{
    QPointer<LegalDocumentsTab> self(this);
    LegalBoardEditing *ed = &editor();
    if (ed->board().rubrics.isEmpty()) {
        ed->showMessage(legalNoRubricMessage());
        co_return;
    }
    const std::optional<LegalImportedFile> file = co_await ed->pickFile(LegalImportRow::document());
    if (!file) co_return;
    // The copy is the board's only once the document is posted.
    const auto dropCopy = [path = file->localPath] { QFile::remove(path); };
    if (!self || !ed->isOpen()) {
        dropCopy();
        co_return;
    }
    const LegalRubric *rubric = legalPostingRubric(ed->board(), rubricId);
    if (!rubric) {
        dropCopy();
        co_return;
    }
    const Clock &clock = *ed->services().clock;
    LegalDocument document =
        legalNewDocument(*rubric, file->pickedName, file->fileName, file->sizeBytes, clock.now());
    const std::optional<LegalDocument> result = co_await LegalDocumentDialog::show(
        ed->dialogContext(), std::move(document), legalRubricChoices(ed->board()), true, clock);
    if (!result || !self || !ed->isOpen()) {
        dropCopy();
        co_return;
    }
    ed->changed([&] {
        legalAddPosted(ed->board(), ed->viewState().expandedRubrics, *result, file->localPath);
    });
}

QCoro::Task<> LegalDocumentsTab::editDocument(LegalDocument document)
{
    QPointer<LegalDocumentsTab> self(this);
    LegalBoardEditing *ed = &editor();
    const std::optional<LegalDocument> result = co_await LegalDocumentDialog::show(
        ed->dialogContext(), std::move(document), legalRubricChoices(ed->board()), false,
        *ed->services().clock);
    if (!result || !self || !ed->isOpen()) co_return;
    ed->changed([&] { legalReplaceDocument(ed->board(), *result); });
}

QCoro::Task<> LegalDocumentsTab::deleteDocument(LegalDocument document)
{
    QPointer<LegalDocumentsTab> self(this);
    LegalBoardEditing *ed = &editor();
    const bool confirmed =
        co_await askConfirmation(ed->dialogContext(), legalRemoveTitle(), legalRemoveText(document),
                                 QStringLiteral("Retirer"));
    if (!confirmed || !self || !ed->isOpen()) co_return;
    const QSet<QString> ids = {document.id};
    ed->changed([&] { legalRemoveDocuments(ed->board(), ids); });
}

QCoro::Task<> LegalDocumentsTab::deleteExpired()
{
    QPointer<LegalDocumentsTab> self(this);
    LegalBoardEditing *ed = &editor();
    // The documents listed when the question opens: one that expires meanwhile stays.
    const QSet<QString> expired = legalExpiredIds(ed->board(), ed->services().clock->now());
    if (expired.isEmpty()) co_return;
    const bool keep = ed->board().keepExpired;
    const bool confirmed = co_await askConfirmation(
        ed->dialogContext(), legalPurgeTitle(keep),
        legalPurgeText(static_cast<int>(expired.size()), keep), QStringLiteral("Supprimer"));
    if (!confirmed || !self || !ed->isOpen()) co_return;
    ed->changed([&] { legalRemoveDocuments(ed->board(), expired); });
}

} // namespace vp
