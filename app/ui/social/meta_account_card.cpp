/*
 * Builds the card that links a Facebook Page and the Instagram account attached to it. The
 * constructor gives MetaLinking a Page chooser, askPage, bound to this card, and showLink draws
 * the linked Page, its Instagram line and, when offered, "Changer de Page". The chooser is an
 * overlay dialog whose list makes only the rows in view, through LazyColumn and PlacedRows.
 * PageEntries builds each visible entry and, on a click, writes that Page into a slot shared with
 * askPage and accepts the dialog. askPage returns that slot once the dialog ends, so a dismissed
 * dialog answers nothing.
 */
#include "ui/social/meta_account_card.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/placed_rows.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/still_shown.h"
#include "utils/french_number.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// The embedded icon font is the edition whose code points have four digits.
constexpr char32_t kFacebookMark = 0xF20C;

// Tests the Instagram name, not hasInstagram: an empty name gives `without`, any other gives
// "Instagram : @" and the shown name.
QString instagramLine(const MetaPage &page, const QString &without)
{
    return page.instagram.isEmpty() ? without
                                    : QStringLiteral("Instagram : @") + shownName(page.instagram);
}

// More Pages than any account manages: past it the list says it was cut rather than growing
// without end.
constexpr qsizetype kMostPagesOffered = 10000;

// One entry of the Page chooser: the Page's name on one line and its Instagram account under it.
QPushButton *pageEntry(const MetaPage &page, int index, QWidget *parent)
{
    // The button has no text of its own: its two labels are children, so the Page name is set as
    // its accessible name.
    auto *entry = new QPushButton(parent);
    // Indexed by row, as in "metaPage_3" for the fourth Page, so each entry of the list can be
    // found by name.
    entry->setObjectName(QStringLiteral("metaPage_%1").arg(index));
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setAccessibleName(shownName(page.name));
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(makeIconLabel(QStringLiteral("flag"), 22, appColorScheme().primary, entry));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(shownName(page.name), entry);
    name->setObjectName(QStringLiteral("metaPageEntryName"));
    auto *detail = new ElidedLabel(
        instagramLine(page, QStringLiteral("Pas d’Instagram relié à cette Page")), entry);
    QFont small = detail->font();
    small.setPixelSize(12);
    detail->setFont(small);
    // Both labels let the mouse through, so a click on either text reaches the button and picks
    // the Page.
    for (QLabel *label : {static_cast<QLabel *>(name), static_cast<QLabel *>(detail)}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    // Stretch 1 gives the texts the width left beside the flag, so a long name is elided instead
    // of widening the entry.
    row->addLayout(texts, 1);
    return entry;
}

// The entries of the Page chooser; a click picks the Page and closes the dialog.
class PageEntries : public LazyRowWidgets
{
  public:
    // `picked` is shared with askPage, which reads it after the dialog has run; the dialog is not
    // owned here.
    PageEntries(QList<MetaPage> pages, OverlayDialog *dialog,
                std::shared_ptr<std::optional<MetaPage>> picked)
        : m_pages(std::move(pages)), m_dialog(dialog), m_picked(std::move(picked))
    {}

    // Every entry is as tall: two lines of text beside the flag, measured in the dialog's look.
    int sizeHint(int, int) override
    {
        // A height below zero means not yet measured: a throwaway entry is built once in the
        // dialog's body so it takes the dialog's style, measured, deleted, and the height is kept
        // for every later row.
        if (m_entryHeight < 0) {
            // The sample Page fills both lines, the name and an Instagram account, so the measure
            // covers two lines of text.
            QPushButton *sample = pageEntry(
                MetaPage{QStringLiteral("P"), QStringLiteral("Page"), QStringLiteral("page"), true},
                0, m_dialog->body());
            sample->ensurePolished();
            // The layout's own hint includes the 8-pixel top and bottom margins set in pageEntry.
            m_entryHeight = sample->layout()->sizeHint().height();
            delete sample;
        }
        return m_entryHeight;
    }

    QWidget *make(int row, QWidget *parent) override
    {
        QPushButton *entry = pageEntry(m_pages.at(row), row, parent);
        // The dialog is the connection's context, so the click stops reaching this lambda once the
        // dialog is destroyed; `row` is captured by value.
        QObject::connect(entry, &QPushButton::clicked, m_dialog, [this, row] {
            *m_picked = m_pages.at(row);
            // Accepting ends the dialog's run, after which askPage returns the Page just copied.
            m_dialog->accept();
        });
        return entry;
    }

  private:
    const QList<MetaPage> m_pages;
    OverlayDialog *m_dialog;
    std::shared_ptr<std::optional<MetaPage>> m_picked;
    int m_entryHeight = -1;
};

// "Sur quelle Page publier ?": one entry per Page; none when dismissed. Only the entries in view
// exist: an account that manages thousands of Pages opens the list as fast as one with two.
QCoro::Task<std::optional<MetaPage>> askPage(QPointer<QWidget> context, QList<MetaPage> pages)
{
    // A card already gone gets no dialog and answers nothing.
    if (!stillShown(context)) co_return std::nullopt;
    auto *dialog = new OverlayDialog(context, OverlayDialog::Placement::centre);
    dialog->setObjectName(QStringLiteral("metaPageChooser"));
    dialog->setMaximumPanelWidth(420);
    auto *title = new QLabel(QStringLiteral("Sur quelle Page publier ?"), dialog->body());
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    title->setFont(font);
    dialog->bodyLayout()->addWidget(title);
    // The count is kept before the cut so the note tells the real number: 12 000 Pages received
    // give a list of 10 000 and "sur 12 000 reçues".
    const qsizetype received = pages.size();
    if (received > kMostPagesOffered) {
        pages.resize(kMostPagesOffered);
        auto *cut = new QLabel(QStringLiteral("Seules les %1 premières Pages sont proposées "
                                              "(sur %2 reçues).")
                                   .arg(frenchInteger(kMostPagesOffered), frenchInteger(received)),
                               dialog->body());
        cut->setObjectName(QStringLiteral("metaPagesCut"));
        cut->setWordWrap(true);
        dialog->bodyLayout()->addWidget(cut);
    }
    // The column lives in the dialog's scroll area, which tells it which rows are in view and must
    // exist.
    auto *list = new LazyColumn(dialog->scrollArea(), dialog->body(), 0);
    list->setObjectName(QStringLiteral("metaPageList"));
    dialog->bodyLayout()->addWidget(list);
    // Stays empty unless an entry is clicked, so closing the dialog any other way returns nothing.
    auto picked = std::make_shared<std::optional<MetaPage>>();
    // Counts the Pages after the cut, so the rows placed match the entries PageEntries can make.
    auto *places = new PlacedRows(int(pages.size()), list);
    list->setModel(places, std::make_unique<PageEntries>(std::move(pages), dialog, picked));
    co_await dialog->run();
    co_return *picked;
}

} // namespace

MetaAccountCard::MetaAccountCard(Options options, QWidget *parent)
    : AccountCard(
          {.name = QStringLiteral("meta"),
           .icon = materialDesignGlyph(kFacebookMark),
           .title = QStringLiteral("Facebook et Instagram"),
           .site = QStringLiteral("Facebook"),
           .hint = QStringLiteral("Il faut un compte Facebook qui gère la Page de votre "
                                  "établissement. Pour Instagram, le compte doit être "
                                  "professionnel et relié à cette Page."),
           .connectLabel = QStringLiteral("Connecter Facebook et Instagram"),
           .disconnectTitle = QStringLiteral("Déconnecter Facebook et Instagram ?"),
           .disconnectBefore = QStringLiteral(
               "Vitrel Pannex ne pourra plus publier sur votre Page ni sur Instagram. L’accès est "
               "retiré chez Facebook et la connexion est effacée de "),
           .disconnectAfter = QStringLiteral(". Vos publications déjà en ligne restent en place.")},
          parent)
{
    // The chooser holds the card through a QPointer, so askPage sees a card that went away while
    // the link was waiting.
    auto choose = [this](QList<MetaPage> pages) {
        return askPage(QPointer<QWidget>(this), std::move(pages));
    };
    // The linking is a child of the card; whileShown makes it drop answers that arrive once the
    // card is no longer shown.
    m_linking = new MetaLinking(whileShown(std::move(options)), choose, this);
    follow(m_linking);
}

void MetaAccountCard::showLink(QVBoxLayout *layout, QHBoxLayout *buttons, QWidget *body)
{
    // Connected but with no Page yet is a state of its own: the card then asks for a Page instead
    // of naming one.
    const std::optional<MetaConnection> &linked = m_linking->connection();
    if (linked && linked->page) {
        QLabel *page =
            line(QStringLiteral("Page Facebook : ") + shownName(linked->page->name), body);
        page->setObjectName(QStringLiteral("metaPageName"));
        layout->addWidget(page);
        // The fallback text here differs from the chooser's, telling that only Facebook will get
        // the posts.
        QLabel *instagram =
            line(instagramLine(*linked->page, QStringLiteral("Pas de compte Instagram relié à "
                                                             "cette Page (publication sur "
                                                             "Facebook seulement).")),
                 body, true);
        instagram->setObjectName(QStringLiteral("metaInstagram"));
        layout->addWidget(instagram);
    } else {
        QLabel *none =
            line(QStringLiteral("Connecté. Choisissez la Page sur laquelle publier."), body);
        none->setObjectName(QStringLiteral("metaPageName"));
        layout->addWidget(none);
    }
    // Added to `buttons`, which holds what stands before "Déconnecter"; disabled like the card's
    // other buttons while a request is under way.
    if (m_linking->offersPageChange()) {
        auto *change = new QPushButton(QStringLiteral("Changer de Page"), body);
        change->setObjectName(QStringLiteral("metaChangePage"));
        applyOutlinedButtonStyle(change);
        change->setEnabled(!m_linking->busy());
        connect(change, &QPushButton::clicked, this, [this] { m_linking->choosePage(); });
        buttons->addWidget(change);
    }
}

} // namespace vp
