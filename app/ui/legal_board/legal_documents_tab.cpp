#include "ui/legal_board/legal_documents_tab.h"

#include "app_services.h"
#include "models/legal/legal_document_draft.h"
#include "models/legal/legal_documents_view.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/release_layout_widgets.h"
#include "ui/kit/rounded_surface.h"
#include "ui/kit/row_buttons.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/text_color.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/legal_document_dialog.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "ui/legal_board/legal_tappable_row.h"
#include "utils/file_labels.h"
#include "utils/french_spaces.h"

#include <QFontMetrics>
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

#include <map>
#include <utility>

namespace vp {

namespace {

const QString kOrange = QStringLiteral("#9A4A00");
// What a line made shows, to tell whether a later listing can keep it.
constexpr char kLineProperty[] = "vpLegalLine";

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
        setTextColor(this, QColor(style.text));
        setProperty("background", style.background);
        setProperty("ink", style.text);
    }

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        paintRoundedSurface(this, m_background, 6);
        QLabel::paintEvent(event);
    }

  private:
    QColor m_background;
};

// Between two folder cards.
constexpr int kCardGap = 10;
// Between the lines of a card.
constexpr int kLineGap = 2;

// A horizontal slice of a folder card: a card is drawn as one slice per line (its header, its
// "Aucun document" line, each of its documents), so that only the lines in view exist; each slice
// draws its part of the card's frame.
class CardSlice : public QWidget
{
  public:
    // `gap` pixels stay blank above the card's first slice; `lead` separates a line from the one
    // above it in the card.
    CardSlice(bool first, bool last, int gap, int lead, QWidget *parent)
        : QWidget(parent), m_first(first), m_last(last), m_gap(gap)
    {
        const QMargins frame = frameMargins(this);
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(kLineGap);
        layout->setContentsMargins(frame.left() + 8, gap + (first ? frame.top() + 4 : lead),
                                   frame.right() + 8, last ? 4 + frame.bottom() : 0);
    }

    // The widths of a card's frame, as the style draws it.
    static QMargins frameMargins(const QWidget *widget)
    {
        QStyleOptionFrame option = frameOption(widget);
        option.rect = QRect(0, 0, 100, 100);
        const QRect inside =
            widget->style()->subElementRect(QStyle::SE_ShapedFrameContents, &option, widget);
        return {inside.left(), inside.top(), option.rect.right() - inside.right(),
                option.rect.bottom() - inside.bottom()};
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect card = rect().adjusted(0, m_gap, 0, 0);
        painter.setClipRect(card);
        // The frame of the whole card, of which this slice shows its part.
        QStyleOptionFrame option = frameOption(this);
        option.rect = card.adjusted(0, m_first ? 0 : -16, 0, m_last ? 0 : 16);
        style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
    }

  private:
    static QStyleOptionFrame frameOption(const QWidget *widget)
    {
        QStyleOptionFrame option;
        option.initFrom(widget);
        option.frameShape = QFrame::StyledPanel;
        option.lineWidth = 1;
        option.midLineWidth = 0;
        return option;
    }

    bool m_first;
    bool m_last;
    int m_gap;
};

QFrame *makeDivider(QWidget *parent)
{
    auto *divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    QPalette line = divider->palette();
    line.setColor(QPalette::WindowText, appColorScheme().outlineVariant);
    divider->setPalette(line);
    return divider;
}

QLabel *makeEmptyLine(const QString &rubricId, QWidget *parent)
{
    QLabel *empty = makeSecondaryLabel(QStringLiteral("Aucun document"), parent, 13);
    empty->setObjectName(QStringLiteral("legalFolderEmpty_") + rubricId);
    empty->setContentsMargins(8, 4, 8, 8);
    return empty;
}

int heightAt(QWidget *widget, int width)
{
    widget->ensurePolished();
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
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
};

// The lines of the listing last drawn, as the column asks them. Every line of a kind is as tall,
// but for a document's title and dates, which wrap in the width left to them: the lines are
// measured on samples, the texts by their fonts, and the column keeps each line's height by its
// key and what that height depends on.
class LegalDocumentsTab::LineModel : public LazyColumnModel
{
  public:
    LineModel(LegalDocumentsTab &tab, QWidget *samples)
        : LazyColumnModel(&tab), m_tab(tab), m_samples(samples)
    {}

    void setListing(std::shared_ptr<const Listing> listing)
    {
        // The faces of the documents hold while the board's list is the one they were taken from,
        // its data shared with the listing's: a keystroke lists thousands of them again.
        if (m_facesOf.constData() != listing->documents.constData() ||
            m_facesOf.size() != listing->documents.size()) {
            m_facesOf = listing->documents;
            m_documentFaces.fill(0, m_facesOf.size());
        }
        m_listing = std::move(listing);
        // The samples are measured again for each listing, as the style may have changed.
        m_measures = {};
        emit reset();
    }

    int count() const override { return m_listing ? int(m_listing->lines.size()) : 0; }
    int kind(int row) const override { return m_listing->lines.at(row).kind; }
    bool measured(int) const override { return true; }

    QString key(int row) const override
    {
        // A document's line is known by the document's id as it is, not copied, a folder's lines
        // by its id after a mark of their kind; a line taken for another of the same key is
        // checked before it is kept.
        const Listing::Line &line = m_listing->lines.at(row);
        if (line.kind == Listing::Line::Document) return m_listing->documents.at(line.document).id;
        return QLatin1Char("he"[line.kind]) + m_listing->folders.at(line.folder).rubric.id;
    }

    std::size_t face(int row) const override
    {
        const Listing::Line &line = m_listing->lines.at(row);
        const bool sub = m_listing->folders.at(line.folder).sub;
        const std::size_t place =
            qHashMulti(0, line.kind, line.firstOfCard && row > 0, line.firstOfCard, line.lastOfCard,
                       line.lastOfFolder, sub);
        switch (line.kind) {
        case Listing::Line::Header:
            return qHashMulti(place, m_listing->folders.at(line.folder).toRemove.has_value());
        case Listing::Line::Empty:
            return place;
        case Listing::Line::Document:
            break;
        }
        return qHashMulti(place, line.state, documentFace(line.document));
    }

    QWidget *make(int row, QWidget *parent) override
    {
        return m_tab.makeRow(*m_listing, row, parent);
    }

    bool update(int row, QWidget *widget) override
    {
        return widget->property(kLineProperty).toString() == lineSignature(*m_listing, row);
    }

    // A line of the card's middle; a document's with texts on one line each.
    int sizeHint(int kind, int width) override
    {
        const Measures &measures = measuresAt(width);
        switch (kind) {
        case Listing::Line::Header:
            return kLineGap + headerHeight(Folder{});
        case Listing::Line::Empty:
            return kLineGap + emptyHeight(false);
        default:
            break;
        }
        if (m_measures.oneLineDocument < 0) {
            auto *row = m_tab.documentRow(sampleDocument(), QString(), m_samples);
            m_measures.oneLineDocument = measures.divider + 2 * kLineGap + row->sizeHint().height();
            delete row;
        }
        return m_measures.oneLineDocument;
    }

    int measure(int row, int width) override
    {
        const Measures &measures = measuresAt(width);
        const Listing::Line &line = m_listing->lines.at(row);
        const Folder &folder = m_listing->folders.at(line.folder);
        const bool header = line.kind == Listing::Line::Header;
        int height = line.firstOfCard ? (row > 0 ? kCardGap : 0) + measures.frame.top() + 4
                                      : (folder.sub && !header ? 0 : kLineGap);
        if (folder.sub) height += (header ? 4 : kLineGap) + (line.lastOfFolder ? 4 : 0);
        if (line.lastOfCard) height += 4 + measures.frame.bottom();
        switch (line.kind) {
        case Listing::Line::Header:
            return height + headerHeight(folder);
        case Listing::Line::Empty:
            return height + emptyHeight(folder.sub);
        case Listing::Line::Document:
            break;
        }
        const LegalDocument &document = m_listing->documents.at(line.document);
        const TextRoom &room = textRoom(document, line.state, folder.sub);
        const auto wrapped = [&](const QFontMetrics &metrics, const QString &text) {
            return metrics
                .boundingRect(0, 0, room.width, 2000, Qt::AlignLeft | Qt::TextWordWrap, text)
                .height();
        };
        const std::pair texts(
            std::min(room.titleMost, wrapped(room.title, document.title)),
            wrapped(room.subtitle, withNonBreakingSpaces(legalDocumentSubtitle(
                                       document, sizeLabel(document.sizeBytes)))));
        auto found = m_measures.rowsByTexts.find(texts);
        if (found == m_measures.rowsByTexts.end()) {
            QLabel *title = nullptr;
            QLabel *subtitle = nullptr;
            QWidget *sample = sampleRow(document, line.state, &title, &subtitle);
            title->setFixedHeight(texts.first);
            subtitle->setFixedHeight(texts.second);
            found = m_measures.rowsByTexts.emplace(texts, sample->sizeHint().height()).first;
            delete sample;
        }
        return height + measures.divider + kLineGap + found->second;
    }

  private:
    // Where the texts of a document wrap, by its state (its chip's width) and depth.
    struct TextRoom
    {
        int width = 0;
        QFontMetrics title;
        QFontMetrics subtitle;
        int titleMost = 0;
    };
    // What the lines of the listing are measured with, at one width.
    struct Measures
    {
        int width = -1;
        QMargins frame;
        int divider = 0;
        int oneLineDocument = -1;
        std::map<std::pair<bool, bool>, int> headers;
        std::map<bool, int> empty;
        std::map<std::pair<QString, bool>, TextRoom> rooms;
        std::map<std::pair<int, int>, int> rowsByTexts;
    };

    const Measures &measuresAt(int width)
    {
        if (m_measures.width != width) {
            m_measures = {};
            m_measures.width = width;
            m_measures.frame = CardSlice::frameMargins(m_samples);
            QFrame *divider = makeDivider(m_samples);
            m_measures.divider = heightAt(divider, width);
            delete divider;
        }
        return m_measures;
    }

    int contentWidth(bool sub) const
    {
        return m_measures.width - m_measures.frame.left() - m_measures.frame.right() - 16 -
               (sub ? 32 : 0);
    }

    int headerHeight(const Folder &folder)
    {
        const std::pair key(folder.sub, folder.toRemove.has_value());
        auto found = m_measures.headers.find(key);
        if (found == m_measures.headers.end()) {
            QWidget *sample = m_tab.folderHeader(*m_listing, folder, m_samples);
            found =
                m_measures.headers.emplace(key, heightAt(sample, contentWidth(folder.sub))).first;
            delete sample;
        }
        return found->second;
    }

    int emptyHeight(bool sub)
    {
        auto found = m_measures.empty.find(sub);
        if (found == m_measures.empty.end()) {
            QLabel *sample = makeEmptyLine(QString(), m_samples);
            found = m_measures.empty.emplace(sub, heightAt(sample, contentWidth(sub))).first;
            delete sample;
        }
        return found->second;
    }

    QWidget *sampleRow(const LegalDocument &document, const QString &state, QLabel **title,
                       QLabel **subtitle)
    {
        QWidget *row = m_tab.documentRow(document, state, m_samples);
        row->ensurePolished();
        *title = row->findChild<QLabel *>(QStringLiteral("legalDocumentTitle_") + document.id);
        *subtitle =
            row->findChild<QLabel *>(QStringLiteral("legalDocumentSubtitle_") + document.id);
        return row;
    }

    // A document of the listing, titled on one line.
    LegalDocument sampleDocument() const
    {
        LegalDocument sample =
            m_listing->documents.isEmpty() ? LegalDocument() : m_listing->documents.first();
        sample.id = QStringLiteral("sample");
        sample.title = QStringLiteral("A");
        return sample;
    }

    const TextRoom &textRoom(const LegalDocument &document, const QString &state, bool sub)
    {
        auto found = m_measures.rooms.find({state, sub});
        if (found == m_measures.rooms.end()) {
            QLabel *title = nullptr;
            QLabel *subtitle = nullptr;
            QWidget *row = sampleRow(document, state, &title, &subtitle);
            row->resize(contentWidth(sub), 200);
            row->layout()->activate();
            found = m_measures.rooms
                        .emplace(std::pair(state, sub),
                                 TextRoom{title->width(), QFontMetrics(title->font()),
                                          QFontMetrics(subtitle->font()), title->maximumHeight()})
                        .first;
            delete row;
        }
        return found->second;
    }

    // What the height of a document's line depends on in the document, by its position.
    std::size_t documentFace(qsizetype position) const
    {
        std::size_t &face = m_documentFaces[position];
        if (face == 0) {
            const LegalDocument &document = m_facesOf.at(position);
            face = qHashMulti(1, document.title, document.publishedAt.date(),
                              document.lastDay.value_or(QDate()), document.sizeBytes) |
                   1;
        }
        return face;
    }

    LegalDocumentsTab &m_tab;
    // The documents whose faces are kept, and those faces; 0 for one not taken yet.
    QList<LegalDocument> m_facesOf;
    mutable QList<std::size_t> m_documentFaces;
    // Never shown: the parent of the samples, each deleted once measured.
    QWidget *m_samples = nullptr;
    std::shared_ptr<const Listing> m_listing;
    Measures m_measures;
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
    m_lines = new LineModel(*this, samples);
    m_rows->setModel(m_lines);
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
    // A line already made that stands the same in this listing is kept: a keystroke that narrows
    // the search makes only the lines it brings into view.
    m_lines->setListing(std::move(listing));
}

QString LegalDocumentsTab::lineSignature(const Listing &listing, int index)
{
    const Listing::Line &line = listing.lines.at(index);
    const Folder &folder = listing.folders.at(line.folder);
    QStringList parts = {QString::number(line.kind),
                         QString::number(int(line.firstOfCard && index > 0)),
                         QString::number(int(line.firstOfCard)),
                         QString::number(int(line.lastOfCard)),
                         QString::number(int(line.lastOfFolder)),
                         QString::number(int(folder.sub)),
                         listing.folders.at(line.card).rubric.id,
                         folder.rubric.id};
    switch (line.kind) {
    case Listing::Line::Header: {
        const LegalRubric &rubric = folder.rubric;
        parts << rubric.name << rubric.picto.value_or(QString()) << rubric.iconBg << rubric.color
              << LegalRubricIcon::localPath(listing.files, rubric.iconFileName).value_or(QString())
              << QString::number(folder.count) << folder.toRemove.value_or(QString())
              << QString::number(int(folder.open)) << QString::number(int(listing.searching));
        break;
    }
    case Listing::Line::Empty:
        break;
    case Listing::Line::Document: {
        const LegalDocument &document = listing.documents.at(line.document);
        parts << document.title << document.kind << line.state
              << legalDocumentSubtitle(document, sizeLabel(document.sizeBytes));
        break;
    }
    }
    return parts.join(QChar(0x1F));
}

QWidget *LegalDocumentsTab::makeRow(const Listing &listing, int index, QWidget *parent)
{
    const Listing::Line &line = listing.lines.at(index);
    const Folder &card = listing.folders.at(line.card);
    const Folder &folder = listing.folders.at(line.folder);
    const bool inSub = folder.sub;
    const bool header = line.kind == Listing::Line::Header;
    // A sub-folder's header follows the line above it in the card and starts its own box.
    auto *slice = new CardSlice(line.firstOfCard, line.lastOfCard,
                                line.firstOfCard && index > 0 ? kCardGap : 0,
                                inSub && !header ? 0 : kLineGap, parent);
    slice->setObjectName(QStringLiteral("legalFolder_") + card.rubric.id);
    QWidget *host = slice;
    auto *lines = static_cast<QVBoxLayout *>(slice->layout());
    if (inSub) {
        host = new QWidget(slice);
        host->setObjectName(QStringLiteral("legalFolder_") + folder.rubric.id);
        lines = new QVBoxLayout(host);
        lines->setContentsMargins(24, header ? 4 : kLineGap, 8, line.lastOfFolder ? 4 : 0);
        lines->setSpacing(kLineGap);
        slice->layout()->addWidget(host);
    }
    switch (line.kind) {
    case Listing::Line::Header:
        lines->addWidget(folderHeader(listing, folder, host));
        break;
    case Listing::Line::Empty:
        lines->addWidget(makeEmptyLine(folder.rubric.id, host));
        break;
    case Listing::Line::Document:
        lines->addWidget(makeDivider(host));
        lines->addWidget(documentRow(listing.documents.at(line.document), line.state, host));
        break;
    }
    slice->setProperty(kLineProperty, lineSignature(listing, index));
    return slice;
}

QWidget *LegalDocumentsTab::folderHeader(const Listing &listing, const Folder &folder,
                                         QWidget *parent)
{
    const LegalRubric &rubric = folder.rubric;
    const bool subFolder = folder.sub;
    const QString id = rubric.id;
    auto *header = new LegalTappableRow(parent);
    header->setObjectName(QStringLiteral("legalFolderHeader_") + id);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 4, 4, 4);
    headerLayout->setSpacing(10);
    headerLayout->addWidget(
        new LegalRubricIcon(rubric, listing.files, subFolder ? 26 : 30, header));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel *name = boldLabel(rubric.name, subFolder ? 14 : 15, header);
    name->setObjectName(QStringLiteral("legalFolderName_") + id);
    names->addWidget(name);
    if (folder.toRemove) {
        QLabel *count = boldLabel(*folder.toRemove, 12, header);
        count->setObjectName(QStringLiteral("legalFolderToRemove_") + id);
        coloured(count, QColor(kOrange));
        names->addWidget(count);
    }
    headerLayout->addLayout(names, 1);
    QLabel *badge = makeSecondaryLabel(legalDocumentCountText(folder.count), header, 12);
    badge->setObjectName(QStringLiteral("legalFolderCount_") + id);
    headerLayout->addWidget(badge);
    auto *post = new QPushButton(QStringLiteral("Déposer"), header);
    post->setObjectName(QStringLiteral("legalFolderPost_") + id);
    post->setIcon(materialIcon(QStringLiteral("add"), appColorScheme().primary, 18));
    applyTextButtonStyle(post);
    connect(post, &QPushButton::clicked, this, [this, id] { addDocument(id); });
    headerLayout->addWidget(post);
    QLabel *arrow =
        makeIconLabel(folder.open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                      22, appColorScheme().onSurfaceVariant, header);
    arrow->setObjectName(QStringLiteral("legalFolderArrow_") + id);
    arrow->setProperty("open", folder.open);
    headerLayout->addWidget(arrow);
    // While searching every folder shows its matches: the header does not close it.
    if (!listing.searching) {
        header->setCursor(Qt::PointingHandCursor);
        header->tapped = [this, id] { toggleFolder(id); };
    }
    return header;
}

QWidget *LegalDocumentsTab::documentRow(const LegalDocument &document, const QString &state,
                                        QWidget *parent)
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
    auto *title = new ElidedLabel(document.title, row);
    title->setObjectName(QStringLiteral("legalDocumentTitle_") + id);
    // Two lines at most: a long title is cut rather than pushing the list down.
    title->setMaximumLines(2);
    texts->addWidget(title);
    QLabel *subtitle =
        makeSecondaryLabel(legalDocumentSubtitle(document, sizeLabel(document.sizeBytes)), row, 12);
    subtitle->setObjectName(QStringLiteral("legalDocumentSubtitle_") + id);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    QLabel *chip = new StateChip(state, row);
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
