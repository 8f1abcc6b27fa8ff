/*
 * Lets the user pick the kind of item to add, from a bottom sheet listing the catalogue's
 * categories, or every entry matching a search. At most one category is open at a time (m_open),
 * and outside round screens the choice is passed to the OpenCategoryMemory. Each change of the
 * search text or tap on a header calls rebuild, which replaces every row of the list and refills
 * m_headers. A tap on an entry stores its kind and accepts the sheet, and showAddItemSheet awaits
 * that choice.
 */
#include "ui/editor/add_item_sheet.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/dialog_choice.h"
#include "ui/kit/icon_badge.h"
#include "ui/kit/list_row.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/secondary_label.h"
#include "utils/french_number.h"

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

namespace {

// A line of the sheet that reacts to a tap as a whole.
class TapLine : public QAbstractButton
{
  public:
    // Hover is turned on so that paintTapRow can draw the hovered state, and strong focus lets the
    // keyboard reach each line.
    explicit TapLine(QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

    // With a layout the line is as large as its contents; without one it falls back to 240 by 48
    // (48 high at least).
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(240, 48); }
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->minimumSize() : QSize(0, 48);
    }

  protected:
    void paintEvent(QPaintEvent *) override { paintTapRow(this); }
};

// Children only draw: the line takes every click.
template <typename W> W *passive(W *widget)
{
    // Returns the same pointer, so a child can be made, passed and laid out in one expression.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

// On a round screen the "round" category is open from the start, whatever the memory holds, and
// that state is never written back to the memory.
AddItemSheet::AddItemSheet(QWidget *context, bool round, OpenCategoryMemory &memory)
    : BottomSheet(context), m_catalogue(AddItemCatalogue::of(round)), m_round(round),
      m_memory(memory),
      m_open(round ? std::optional<QString>(QStringLiteral("round")) : memory.openCategory())
{
    setObjectName(QStringLiteral("addItemSheet"));
    const ColorScheme &scheme = appColorScheme();

    QLabel *title = addTitle(QStringLiteral("Ajouter un élément"));
    title->setObjectName(QStringLiteral("addItemTitle"));
    title->setAlignment(Qt::AlignCenter);

    m_search = new QLineEdit(body());
    m_search->setObjectName(QStringLiteral("addItemSearch"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher un module…"));
    m_search->addAction(materialIcon(QStringLiteral("search"), scheme.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    // The clear action is kept so that rebuild can show it only while something is searched.
    m_clear = m_search->addAction(materialIcon(QStringLiteral("close"), scheme.onSurfaceVariant),
                                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("addItemSearchClear"));
    m_clear->setToolTip(QStringLiteral("Effacer"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // Every keystroke rebuilds the whole list; clearing the field through m_clear brings back the
    // categories through the same signal.
    connect(m_search, &QLineEdit::textChanged, this, &AddItemSheet::rebuild);
    contentLayout()->addWidget(m_search);

    m_list = new QWidget(body());
    m_list->setObjectName(QStringLiteral("addItemList"));
    auto *listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    contentLayout()->addWidget(m_list);

    QLabel *note = makeSecondaryLabel(
        round ? QStringLiteral("Photos et vidéos remplissent aussi le cercle. Les autres modules "
                               "sont masqués : pensés pour un écran rectangulaire, ils auraient "
                               "leurs bords coupés sur un écran rond.")
              : QStringLiteral("Écran rond : choisissez « Format de l'écran : rond » dans le "
                               "programme pour voir les modules qui lui sont destinés."),
        body(), 12);
    note->setObjectName(QStringLiteral("addItemNote"));
    contentLayout()->addWidget(note);

    // Fills the list once before the sheet is shown, with the remembered category open.
    rebuild();
}

void AddItemSheet::rebuild()
{
    const QString query = m_search->text();
    // A query of spaces only counts as no search: the categories stay and the clear button stays
    // hidden.
    const bool searching = !query.trimmed().isEmpty();
    m_clear->setVisible(searching);

    // The line that was tapped may be the one asking for this: its widgets go on the next turn.
    auto *layout = static_cast<QVBoxLayout *>(m_list->layout());
    // The pointers in m_headers belong to rows about to be deleted; the headers made below refill
    // it.
    m_headers.clear();
    while (QLayoutItem *old = layout->takeAt(0)) {
        if (QWidget *widget = old->widget()) {
            // Hidden at once so the old rows no longer show or take clicks while they wait for
            // deletion.
            widget->hide();
            widget->deleteLater();
        }
        delete old;
    }

    // Shown at once rather than on the next turn, so the list never shows a frame half-built.
    const auto put = [layout](QWidget *widget) {
        layout->addWidget(widget);
        widget->show();
    };
    // Browsing: a header for every category, the entries of the open one only, then a divider, so
    // a closed category shows one line.
    if (!searching) {
        for (const AddItemCategory &category : m_catalogue) {
            QWidget *header = makeHeader(category, m_list);
            m_headers.insert(category.key, header);
            put(header);
            if (m_open == category.key) {
                for (const AddItemEntry &entry : category.entries) {
                    put(makeEntry(entry, true, m_list));
                }
            }
            auto *divider = new QFrame(m_list);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            divider->setStyleSheet(
                QStringLiteral("color: %1;").arg(appColorScheme().outlineVariant.name()));
            put(divider);
        }
        return;
    }
    // Search results come flat from the whole catalogue, without headers, so m_headers stays empty
    // and toggleCategory cannot be reached.
    const QList<AddItemEntry> found = AddItemCatalogue::matches(m_catalogue, query);
    if (found.isEmpty()) {
        QLabel *none = makeSecondaryLabel(QStringLiteral("Aucun module ne correspond."), m_list);
        none->setObjectName(QStringLiteral("addItemNoMatch"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 16, 0, 16);
        put(none);
        return;
    }
    // Results are not indented: they sit under no header.
    for (const AddItemEntry &entry : found)
        put(makeEntry(entry, false, m_list));
}

QWidget *AddItemSheet::makeHeader(const AddItemCategory &category, QWidget *parent)
{
    const ColorScheme &scheme = appColorScheme();
    auto *line = new TapLine(parent);
    line->setObjectName(QStringLiteral("addItemCategory_") + category.key);
    line->setAccessibleName(category.title);
    // Dense enough for every closed category and the note to show at once in a small window.
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(12);
    // The badge takes the colour of its category, the same as the entries under it.
    row->addWidget(passive(new IconBadge(
        category.icon, AddItemCatalogue::categoryColor(category.key), 32, nullptr, line)));
    auto *title = passive(new QLabel(category.title, line));
    title->setObjectName(QStringLiteral("addItemCategoryTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    row->addWidget(title, 1);
    // The count is of the category's entries, in French digits, shown whether the category is open
    // or closed.
    QLabel *count = passive(makeSecondaryLabel(frenchInteger(category.entries.size()), line));
    count->setWordWrap(false);
    row->addWidget(count);
    const bool open = m_open == category.key;
    QLabel *arrow = passive(makeIconLabel(open ? QStringLiteral("keyboard_arrow_down")
                                               : QStringLiteral("keyboard_arrow_right"),
                                          24, scheme.onSurfaceVariant, line));
    arrow->setObjectName(open ? QStringLiteral("addItemArrowDown")
                              : QStringLiteral("addItemArrowRight"));
    row->addWidget(arrow);
    // A copy of the key, not a reference into the catalogue, is captured, since the lambda lives
    // as long as the row.
    const QString key = category.key;
    connect(line, &QAbstractButton::clicked, this,
            [this, key, line] { toggleCategory(key, line); });
    return line;
}

QWidget *AddItemSheet::makeEntry(const AddItemEntry &entry, bool indented, QWidget *parent)
{
    const ColorScheme &scheme = appColorScheme();
    auto *line = new TapLine(parent);
    line->setObjectName(QStringLiteral("addItemEntry_") +
                        QString::fromLatin1(ItemKind::of(entry.kind).name));
    line->setAccessibleName(entry.label);
    auto *row = new QHBoxLayout(line);
    // Entries under an open header are indented by 32 pixels instead of 8, which sets them off
    // from the header above them.
    row->setContentsMargins(indented ? 32 : 8, 6, 8, 6);
    row->setSpacing(12);
    auto *badge = passive(new IconBadge(
        entry.icon, AddItemCatalogue::colorOf(m_catalogue, entry.kind), 34, nullptr, line));
    badge->setObjectName(QStringLiteral("addItemEntryBadge"));
    row->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *labelRow = new QHBoxLayout;
    labelRow->setSpacing(8);
    auto *label = passive(new QLabel(entry.label, line));
    label->setObjectName(QStringLiteral("addItemEntryLabel"));
    label->setWordWrap(true);
    QFont medium = label->font();
    medium.setWeight(QFont::DemiBold);
    label->setFont(medium);
    labelRow->addWidget(label, 1);
    // The "nouveau" tag takes the theme's tertiary colours and sits beside the label, which takes
    // the remaining width.
    if (entry.isNew) {
        auto *tag = passive(new QLabel(QStringLiteral("nouveau"), line));
        tag->setObjectName(QStringLiteral("addItemNewTag"));
        tag->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 6px; "
                           "font-size: 11px;")
                .arg(scheme.tertiary.name(), scheme.onTertiary.name()));
        labelRow->addWidget(tag, 0, Qt::AlignVCenter);
    }
    texts->addLayout(labelRow);
    QLabel *subtitle = passive(makeSecondaryLabel(entry.subtitle, line));
    subtitle->setObjectName(QStringLiteral("addItemEntrySubtitle"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    // Only the kind is captured: choose needs nothing else from the entry.
    const KindId choice = entry.kind;
    connect(line, &QAbstractButton::clicked, this, [this, choice] { choose(choice); });
    return line;
}

void AddItemSheet::toggleCategory(const QString &key, QWidget *header)
{
    // A tap on the open category closes it, leaving none open; a tap on another opens it and
    // closes the first.
    if (m_open == key) {
        m_open.reset();
    } else {
        m_open = key;
    }
    // The memory keeps the closed state too, so the sheet opens next time with nothing open.
    if (!m_round) m_memory.remember(m_open);
    // The header tapped is made anew: the new one takes its place on screen and its focus, so
    // that the entries open under it and a second tap closes them again.
    const int top = header->mapTo(this, QPoint(0, 0)).y();
    const bool focused = header->hasFocus();
    rebuild();
    QWidget *again = m_headers.value(key);
    // The rebuilt list may hold no header for the key; then focus and position are left as they
    // are.
    if (!again) return;
    if (focused) again->setFocus(Qt::OtherFocusReason);
    holdInPlace(again, top);
}

void AddItemSheet::choose(KindId choice)
{
    // The choice is set before accept, so that whoever reads it when the sheet finishes finds it.
    m_choice = choice;
    accept();
}

QCoro::Task<std::optional<KindId>> showAddItemSheet(QWidget *context, bool round,
                                                    OpenCategoryMemory &memory)
{
    // The sheet is made on the heap, without a parent of its own beyond the BottomSheet's context.
    auto *sheet = new AddItemSheet(context, round, memory);
    co_return co_await awaitChoice(sheet, [](AddItemSheet &s) { return s.choice().value(); });
}

} // namespace vp
