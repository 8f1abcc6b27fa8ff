#include "ui/legal_board/legal_documents_tab.h"

#include "app_services.h"
#include "models/legal/legal_document_draft.h"
#include "models/legal/legal_documents_view.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/row_buttons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/tappable_frame.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_document_dialog.h"
#include "ui/legal_board/legal_document_row.h"
#include "ui/legal_board/legal_folder_header.h"
#include "utils/file_labels.h"
#include "utils/french_spaces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vp {

namespace {

// Between two folder cards.
constexpr int kCardGap = 10;
// Between the lines of a card.
constexpr int kLineGap = 2;
// The band of the line above a document, drawn in its middle.
constexpr int kDivider = 3;

// What the style draws a card's frame over `rect` of `widget` with.
QStyleOptionFrame cardFrameOption(const QWidget *widget, const QRect &rect)
{
    QStyleOptionFrame option;
    option.initFrom(widget);
    option.frameShape = QFrame::StyledPanel;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.rect = rect;
    return option;
}

// The widths of a card's frame, as the style draws it.
QMargins frameMarginsOf(const QWidget *widget)
{
    const QStyleOptionFrame option = cardFrameOption(widget, QRect(0, 0, 100, 100));
    const QRect inside =
        widget->style()->subElementRect(QStyle::SE_ShapedFrameContents, &option, widget);
    return {inside.left(), inside.top(), option.rect.right() - inside.right(),
            option.rect.bottom() - inside.bottom()};
}

// Where a line's content stands in its slice of the card: under the card's frame, or the gap
// above the card, or the line's divider.
struct LinePlace
{
    enum Kind { Header, Empty, Document } kind = Header;
    bool firstOfCard = false;
    // Not the first card of the page: a gap above it.
    bool gapAbove = false;
    bool lastOfCard = false;
    bool lastOfFolder = false;
    bool sub = false;

    bool operator==(const LinePlace &) const = default;
    friend std::size_t qHash(const LinePlace &place, std::size_t seed = 0)
    {
        return qHashMulti(seed, place.kind, place.firstOfCard, place.gapAbove, place.lastOfCard,
                          place.lastOfFolder, place.sub);
    }

    QMargins margins(const QMargins &frame) const
    {
        const bool header = kind == Header;
        int top = firstOfCard ? (gapAbove ? kCardGap : 0) + frame.top() + 4
                              : (sub && !header ? 0 : kLineGap);
        int bottom = lastOfCard ? 4 + frame.bottom() : 0;
        int left = frame.left() + 8;
        int right = frame.right() + 8;
        // A sub-folder's lines stand in a box of their own, inside its home folder's card.
        if (sub) {
            left += 24;
            right += 8;
            top += header ? 4 : kLineGap;
            bottom += lastOfFolder ? 4 : 0;
        }
        if (kind == Document) top += kDivider + kLineGap;
        return {left, top, right, bottom};
    }
};

// A horizontal slice of a folder card: a card is drawn as one slice per line (its header, its
// "Aucun document" line, each of its documents), so that only the lines in view exist; each slice
// draws its part of the card's frame, and a document's divider, and lays out the line's one
// widget.
class CardSlice : public QWidget
{
  public:
    CardSlice(LinePlace place, QWidget *parent) : QWidget(parent), m_place(place) {}

    const LinePlace &place() const { return m_place; }
    // The slice stands at `place` in its card from now on.
    void setPlace(const LinePlace &place)
    {
        if (place == m_place) return;
        m_place = place;
        placeContent();
        update();
    }

    QWidget *content() const { return m_content; }
    void setContent(QWidget *content)
    {
        m_content = content;
        placeContent();
    }

  protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeContent();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int gap = m_place.firstOfCard && m_place.gapAbove ? kCardGap : 0;
        const QRect card = rect().adjusted(0, gap, 0, 0);
        painter.setClipRect(card);
        // The frame of the whole card, of which this slice shows its part.
        const QStyleOptionFrame option = cardFrameOption(
            this, card.adjusted(0, m_place.firstOfCard ? 0 : -16, 0, m_place.lastOfCard ? 0 : 16));
        style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
        if (m_place.kind == LinePlace::Document) {
            const QRect content = contentRect();
            const int y = content.top() - kLineGap - kDivider / 2 - 1;
            painter.setPen(appColorScheme().outlineVariant);
            painter.drawLine(content.left(), y, content.right(), y);
        }
    }

  private:
    QRect contentRect() const
    {
        return rect().marginsRemoved(m_place.margins(frameMarginsOf(this)));
    }

    void placeContent()
    {
        if (m_content) m_content->setGeometry(contentRect());
    }

    LinePlace m_place;
    QPointer<QWidget> m_content;
};

QLabel *makeEmptyLine(const QString &rubricId, QWidget *parent)
{
    QLabel *empty = makeSecondaryLabel(QStringLiteral("Aucun document"), parent, 13);
    empty->setObjectName(QStringLiteral("legalFolderEmpty_") + rubricId);
    empty->setContentsMargins(8, 4, 8, 8);
    return empty;
}

LegalDocumentFace shownOf(const LegalDocument &document, const QString &state)
{
    return {document.title,
            withNonBreakingSpaces(legalDocumentSubtitle(document, sizeLabel(document.sizeBytes))),
            document.kind == QLatin1String("pdf"), legalStateChip(state)};
}

} // namespace

// A folder as this redraw lists it.
struct LegalDocumentsTab::Folder
{
    LegalRubric rubric;
    bool sub = false;
    bool open = false;
    int count = 0;
    std::optional<QString> toRemove;
};

// What one redraw lists: the folders, and the lines of their cards top to bottom. Copies, not
// pointers into the board: a line scrolled into view after a change of the board, before the
// redraw that follows it, is made from this. The documents are the board's list as it was, shared
// until the board changes.
struct LegalDocumentsTab::Listing
{
    struct Line
    {
        enum Kind { Header, Empty, Document } kind = Header;
        // The home folder whose card holds the line, and the folder (a sub-folder, or the same)
        // whose line it is.
        int card = 0;
        int folder = 0;
        // A document's line: its position in `documents`.
        qsizetype document = -1;
        QString state;
        bool firstOfCard = false;
        bool lastOfCard = false;
        bool lastOfFolder = false;
    };

    QList<Folder> folders;
    QList<Line> lines;
    QList<LegalDocument> documents;
    QList<std::pair<QString, QString>> files;
    bool searching = false;

    LinePlace placeOf(int index) const
    {
        const Line &line = lines.at(index);
        LinePlace place;
        place.kind = LinePlace::Kind(line.kind);
        place.firstOfCard = line.firstOfCard;
        place.gapAbove = line.firstOfCard && index > 0;
        place.lastOfCard = line.lastOfCard;
        place.lastOfFolder = line.lastOfFolder;
        place.sub = folders.at(line.folder).sub;
        return place;
    }
};

// The lines of the listing last drawn, as the column asks them: a document's line is keyed by the
// document, a folder's by the folder, and the column keeps each line's height by its key and what
// that height depends on.
class LegalDocumentsTab::LineModel : public LazyColumnModel
{
  public:
    explicit LineModel(LegalDocumentsTab &tab) : LazyColumnModel(&tab) {}

    void setListing(std::shared_ptr<const Listing> listing)
    {
        m_listing = std::move(listing);
        emit reset();
    }
    const Listing &listing() const { return *m_listing; }

    // The rows' fonts or the sizes of their buttons changed: every line is measured again, the
    // faces the heights were kept under changing with them.
    void measuresChanged()
    {
        ++m_measuresTaken;
        if (m_listing) emit reset();
    }

    int count() const override { return m_listing ? int(m_listing->lines.size()) : 0; }
    int kind(int row) const override { return m_listing->lines.at(row).kind; }

    QString key(int row) const override
    {
        // A document's line is known by the document's id as it is, not copied, a folder's lines
        // by its id after a mark of their kind; a line taken for another of the same key is
        // checked before it is kept.
        const Listing::Line &line = m_listing->lines.at(row);
        if (line.kind == Listing::Line::Document) return m_listing->documents.at(line.document).id;
        return QLatin1Char("he"[line.kind]) + m_listing->folders.at(line.folder).rubric.id;
    }

    // What the line's height depends on: its place in its card, and the texts it draws.
    std::size_t face(int row) const override
    {
        const Listing::Line &line = m_listing->lines.at(row);
        const Folder &folder = m_listing->folders.at(line.folder);
        // The measures are part of it: lines measured with others are measured again.
        const std::size_t place = qHash(m_listing->placeOf(row), m_measuresTaken);
        switch (line.kind) {
        case Listing::Line::Header:
            return qHashMulti(place, folder.toRemove.has_value()) | 1;
        case Listing::Line::Empty:
            return place | 1;
        case Listing::Line::Document:
            break;
        }
        const LegalDocument &document = m_listing->documents.at(line.document);
        return qHashMulti(place, line.state, document.title, document.publishedAt.date(),
                          document.lastDay.value_or(QDate()), document.sizeBytes) |
               1;
    }

  private:
    std::shared_ptr<const Listing> m_listing;
    // How many times the measures were dropped.
    std::size_t m_measuresTaken = 0;
};

// The lines' widgets. The rows draw their texts themselves, and measure them the same way: a
// line's height comes from its texts' widths in the rows' fonts, wrapped only when they do not
// fit. A line kept over a redraw is brought to what it shows now, so that the focus in it stays
// where it is.
class LegalDocumentsTab::LineWidgets : public QObject, public LazyRowWidgets
{
  public:
    LineWidgets(LegalDocumentsTab &tab, LineModel &lines, QWidget *samples)
        : m_tab(tab), m_lines(lines), m_samples(samples)
    {
        samples->installEventFilter(this);
    }

    bool measured(int) const override { return true; }

    QWidget *make(int row, QWidget *parent) override
    {
        return m_tab.makeLine(m_lines.listing(), row, parent);
    }

    bool reuse(int row, QWidget *widget) override
    {
        return m_tab.showLine(m_lines.listing(), row, widget);
    }

    // A line of the card's middle; a document's with texts on one line each.
    int sizeHint(int kind, int width) override
    {
        LinePlace place;
        place.kind = LinePlace::Kind(kind);
        LegalDocumentFace sample;
        sample.title = QStringLiteral("A");
        sample.state = legalStateChip(QStringLiteral("shown"));
        return contentHeight(place, sample, width);
    }

    int measure(int row, int width) override
    {
        const Listing &listing = m_lines.listing();
        const LinePlace place = listing.placeOf(row);
        const Listing::Line &line = listing.lines.at(row);
        if (line.kind != Listing::Line::Document) return contentHeight(place, {}, width, row);
        return contentHeight(place, shownOf(listing.documents.at(line.document), line.state),
                             width);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The rows' fonts and the sizes of their buttons follow the style and the font.
        if (watched == m_samples &&
            (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)) {
            m_measures.reset();
            m_lines.measuresChanged();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // What lines are measured with: the rows' fonts and the sizes of their buttons, taken from
    // samples polished as the rows are.
    struct Measures
    {
        explicit Measures(QWidget *samples) : frame(frameMarginsOf(samples)), fonts(samples->font())
        {
            QToolButton *remove = makeLegalRemoveButton(QString(), samples);
            QPushButton *post = makeLegalPostButton(QString(), samples);
            QLabel *empty = makeEmptyLine(QString(), samples);
            for (QWidget *sample : {static_cast<QWidget *>(remove), static_cast<QWidget *>(post),
                                    static_cast<QWidget *>(empty)})
                sample->ensurePolished();
            removeButton = remove->sizeHint();
            postButton = post->sizeHint();
            emptyLine = empty->sizeHint().height();
            delete remove;
            delete post;
            delete empty;
        }

        QMargins frame;
        LegalRowFonts fonts;
        QSize removeButton;
        QSize postButton;
        int emptyLine = 0;
    };

    const Measures &measures()
    {
        if (!m_measures) m_measures.emplace(m_samples);
        return *m_measures;
    }

    // The height of a line placed as `place`: a document's showing `document`, a header's or an
    // empty line's of the listing's line `row`.
    int contentHeight(const LinePlace &place, const LegalDocumentFace &document, int width,
                      int row = -1)
    {
        const Measures &m = measures();
        const QMargins margins = place.margins(m.frame);
        const int inner = width - margins.left() - margins.right();
        int height = 0;
        switch (place.kind) {
        case LinePlace::Header:
            height = legalFolderHeaderHeight(
                place.sub,
                row >= 0 && m_lines.listing()
                                .folders.at(m_lines.listing().lines.at(row).folder)
                                .toRemove.has_value(),
                m.fonts, m.postButton);
            break;
        case LinePlace::Empty:
            height = m.emptyLine;
            break;
        case LinePlace::Document:
            height = legalPlaceDocument(document, inner, m.fonts, m.removeButton, false).height;
            break;
        }
        return margins.top() + height + margins.bottom();
    }

    LegalDocumentsTab &m_tab;
    LineModel &m_lines;
    // Never shown: the parent of the samples, each deleted once measured.
    QWidget *m_samples = nullptr;
    // Taken once, until the style or the font changes.
    std::optional<Measures> m_measures;
};

LegalDocumentsTab::LegalDocumentsTab(LegalBoardEditing &editing, QWidget *parent)
    : LegalBoardPage(editing, parent)
{
    setObjectName(QStringLiteral("legalDocumentsPage"));
}

void LegalDocumentsTab::build()
{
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
        redraw();
    });
    searchRow->addWidget(m_search, 1);
    m_clear = makeRowIconButton(QStringLiteral("legalSearchClear"), QStringLiteral("close"),
                                QStringLiteral("Effacer"), content);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        editor().texts().search.clear();
        redraw();
    });
    searchRow->addWidget(m_clear);
    m_openAll = new QPushButton(content);
    m_openAll->setObjectName(QStringLiteral("legalOpenAll"));
    applyTextButtonStyle(m_openAll);
    connect(m_openAll, &QPushButton::clicked, this, &LegalDocumentsTab::toggleAll);
    searchRow->addWidget(m_openAll);
    column->addLayout(searchRow);

    m_head = new QWidget(content);
    m_headLayout = new QVBoxLayout(m_head);
    m_headLayout->setContentsMargins(0, 0, 0, 0);
    m_headLayout->setSpacing(kCardGap);
    column->addWidget(m_head);
    m_scroll = setUpVerticalScroll(new QScrollArea(this), QStringLiteral("legalDocumentsScroll"));
    m_scroll->setWidget(content);
    // A board may hold thousands of documents: only the lines in view and a screenful around
    // them exist.
    m_rows = new LazyColumn(m_scroll, content, 0);
    auto *samples = new QWidget(m_rows);
    samples->hide();
    m_lines = new LineModel(*this);
    m_rows->setModel(m_lines, std::make_unique<LineWidgets>(*this, *m_lines, samples));
    column->addWidget(m_rows);
    column->addStretch(1);
    layout->addWidget(m_scroll);
}

void LegalDocumentsTab::showEvent(QShowEvent *event)
{
    LegalBoardPage::showEvent(event);
    if (m_stale) redraw();
}

void LegalDocumentsTab::refresh()
{
    redraw();
}

void LegalDocumentsTab::redraw()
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
                                  editor().services().clock->now(),
                                  &editor().viewState().titleFolds);
    m_openAll->setText(view.openAllLabel());
    m_openAll->setEnabled(view.openAllEnabled());

    // The tapped header or button may still be in its own click.
    releaseLayoutWidgets(m_headLayout);
    if (const std::optional<QString> purge = view.purgeButtonLabel()) {
        auto *button = new QPushButton(*purge, m_head);
        button->setObjectName(QStringLiteral("legalPurge"));
        button->setIcon(
            materialIcon(QStringLiteral("cleaning_services"), appColorScheme().primary, 20));
        applyOutlinedButtonStyle(button);
        connect(button, &QPushButton::clicked, this, [this] { deleteExpired(); });
        m_headLayout->addWidget(button, 0, Qt::AlignLeft);
    }
    if (const std::optional<QString> noMatch = view.noMatchText()) {
        QLabel *line = makeSecondaryLabel(*noMatch, m_head);
        line->setObjectName(QStringLiteral("legalNoMatch"));
        m_headLayout->addWidget(line);
    }
    m_head->setVisible(m_headLayout->count() > 0);

    auto listing = std::make_shared<Listing>();
    listing->documents = board.documents;
    listing->files = board.files;
    listing->searching = view.search().active();
    using Line = Listing::Line;
    const auto addFolder = [&](const LegalRubric &rubric, bool sub) {
        listing->folders.append({rubric, sub, view.isOpen(rubric.id), view.folderCount(rubric),
                                 view.toRemoveText(rubric, sub)});
        return int(listing->folders.size()) - 1;
    };
    // A folder's header, then, when it is open, its lines.
    const auto addLines = [&](const LegalRubric &rubric, bool sub, int card) {
        Line line;
        line.card = card;
        line.folder = sub ? addFolder(rubric, true) : card;
        listing->lines.append(line);
        if (!view.isOpen(rubric.id)) return;
        if (view.showsEmptyLine(rubric, sub)) {
            line.kind = Line::Empty;
            listing->lines.append(line);
        }
        line.kind = Line::Document;
        // No reserve per folder: the list grows by doubling, not by copying every line once per
        // folder.
        const QList<const LegalDocument *> documents = view.docsOf(rubric.id);
        for (const LegalDocument *document : documents) {
            Line &added = listing->lines.emplaceBack(line);
            added.document = document - board.documents.constData();
            added.state = view.stateOf(*document);
        }
    };
    for (const LegalRubric *home : view.shownFolders()) {
        const int card = addFolder(*home, false);
        const qsizetype first = listing->lines.size();
        addLines(*home, false, card);
        if (view.isOpen(home->id)) {
            for (const LegalRubric *child : view.shownSubFolders(*home)) {
                addLines(*child, true, card);
                listing->lines.last().lastOfFolder = true;
            }
        }
        listing->lines[first].firstOfCard = true;
        listing->lines.last().lastOfCard = true;
    }
    // A line already made whose key is still listed is kept and brought up to date: a keystroke
    // that narrows the search makes only the lines it brings into view, and a folder opened from
    // the keyboard keeps the focus on its header.
    m_lines->setListing(std::move(listing));
}

QWidget *LegalDocumentsTab::makeLine(const Listing &listing, int index, QWidget *parent)
{
    auto *slice = new CardSlice(listing.placeOf(index), parent);
    showLine(listing, index, slice);
    return slice;
}

bool LegalDocumentsTab::showLine(const Listing &listing, int index, QWidget *line)
{
    auto *slice = static_cast<CardSlice *>(line);
    const LinePlace place = listing.placeOf(index);
    if (place.kind != slice->place().kind) return false;
    slice->setPlace(place);
    const Listing::Line &shown = listing.lines.at(index);
    slice->setObjectName(QStringLiteral("legalFolder_") + listing.folders.at(shown.card).rubric.id);
    QWidget *content = slice->content();
    const Folder &folder = listing.folders.at(shown.folder);
    const QString &id = folder.rubric.id;
    switch (shown.kind) {
    case Listing::Line::Header: {
        LegalFolderFace face{LegalRubricIcon::lookOf(folder.rubric, listing.files),
                             folder.sub,
                             folder.rubric.name,
                             folder.toRemove,
                             legalDocumentCountText(folder.count),
                             folder.open};
        auto *header = static_cast<LegalFolderHeader *>(content);
        if (header) {
            header->setFace(std::move(face));
        } else {
            header = new LegalFolderHeader(id, std::move(face), slice);
            connect(header->postButton, &QPushButton::clicked, this,
                    [this, id] { addDocument(id); });
            slice->setContent(header);
        }
        // While searching every folder shows its matches: the header does not close it.
        header->setAction(listing.searching ? std::function<void()>()
                                            : [this, id] { toggleFolder(id); });
        break;
    }
    case Listing::Line::Empty:
        if (!content) slice->setContent(makeEmptyLine(id, slice));
        break;
    case Listing::Line::Document: {
        const LegalDocument &document = listing.documents.at(shown.document);
        LegalDocumentFace face = shownOf(document, shown.state);
        if (content) {
            static_cast<LegalDocumentRow *>(content)->setFace(std::move(face));
            break;
        }
        auto *row = new LegalDocumentRow(document.id, std::move(face), slice);
        slice->setContent(row);
        // The rows are drawn again after every change: act on the document as it is now.
        const auto current = [this, documentId = document.id]() -> std::optional<LegalDocument> {
            for (const LegalDocument &d : editor().board().documents) {
                if (d.id == documentId) return d;
            }
            return std::nullopt;
        };
        row->setAction([this, current] {
            if (const std::optional<LegalDocument> d = current()) editDocument(*d);
        });
        connect(row->removeButton, &QToolButton::clicked, this, [this, current] {
            if (const std::optional<LegalDocument> d = current()) deleteDocument(*d);
        });
        break;
    }
    }
    return true;
}

void LegalDocumentsTab::toggleFolder(const QString &rubricId)
{
    QSet<QString> &expanded = editor().viewState().expandedRubrics;
    if (!expanded.remove(rubricId)) expanded.insert(rubricId);
    redraw();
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
    redraw();
}

QCoro::Task<> LegalDocumentsTab::addDocument(std::optional<QString> rubricId)
{
    QPointer<LegalDocumentsTab> self(this);
    LegalBoardEditing *ed = &editor();
    if (ed->board().rubrics.isEmpty()) {
        ed->showMessage(legalNoRubricMessage());
        co_return;
    }
    // Taken before the wait: the shared services outlive the editor.
    const MediaStore &media = ed->services().media;
    const std::optional<LegalImportedFile> file = co_await ed->pickFile(LegalImportRow::document());
    if (!file) co_return;
    // The copy is the board's only once the document is posted.
    const auto dropCopy = [&media, path = file->localPath] { media.dropCopy(path); };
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
    ed->change([&] {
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
    ed->change([&] { legalReplaceDocument(ed->board(), *result); });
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
    ed->change([&] { legalRemoveDocuments(ed->board(), ids); });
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
    ed->change([&] { legalRemoveDocuments(ed->board(), expired); });
}

} // namespace vp
