#include "ui/social/meta_account_card.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/still_shown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr char32_t kFacebookMark = 0xF020C;

QString instagramLine(const MetaPage &page, const QString &without)
{
    return page.instagram.isEmpty() ? without : QStringLiteral("Instagram : @") + page.instagram;
}

// "Sur quelle Page publier ?": one entry per Page; none when dismissed.
QCoro::Task<std::optional<MetaPage>> askPage(QPointer<QWidget> context, QList<MetaPage> pages)
{
    if (!stillShown(context)) co_return std::nullopt;
    auto *dialog = new OverlayDialog(context, OverlayDialog::Placement::centre);
    dialog->setObjectName(QStringLiteral("metaPageChooser"));
    dialog->setMaximumPanelWidth(420);
    auto *title = new QLabel(QStringLiteral("Sur quelle Page publier ?"), dialog->body());
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    title->setFont(font);
    dialog->bodyLayout()->addWidget(title);
    auto picked = std::make_shared<std::optional<MetaPage>>();
    for (int i = 0; i < pages.size(); ++i) {
        const MetaPage &page = pages.at(i);
        auto *entry = new QPushButton(dialog->body());
        entry->setObjectName(QStringLiteral("metaPage_%1").arg(i));
        entry->setFlat(true);
        entry->setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(entry);
        row->addWidget(makeIconLabel(QStringLiteral("flag"), 22, appColorScheme().primary));
        auto *texts = new QVBoxLayout;
        auto *name = new QLabel(page.name, entry);
        name->setTextFormat(Qt::PlainText);
        auto *detail = new QLabel(
            instagramLine(page, QStringLiteral("Pas d’Instagram relié à cette Page")), entry);
        detail->setTextFormat(Qt::PlainText);
        detail->setStyleSheet(QStringLiteral("font-size: 12px;"));
        for (QLabel *label : {name, detail}) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(label);
        }
        row->addLayout(texts, 1);
        entry->setMinimumHeight(name->sizeHint().height() + detail->sizeHint().height() + 20);
        QObject::connect(entry, &QPushButton::clicked, dialog, [dialog, picked, page] {
            *picked = page;
            dialog->accept();
        });
        dialog->bodyLayout()->addWidget(entry);
    }
    co_await dialog->run();
    co_return *picked;
}

} // namespace

MetaAccountCard::MetaAccountCard(Options options, QWidget *parent)
    : AccountCard(QStringLiteral("meta"), materialDesignGlyph(kFacebookMark),
                  QStringLiteral("Facebook et Instagram"), QStringLiteral("Facebook"), parent)
{
    // A card closed but not yet deleted takes no more answers, as the program's other screens.
    options.stillWanted = [this] { return stillShown(this); };
    auto choose = [this](QList<MetaPage> pages) {
        return askPage(QPointer<QWidget>(this), std::move(pages));
    };
    m_linking = new MetaLinking(std::move(options), choose, this);
    follow(m_linking);
}

QWidget *MetaAccountCard::renderDisconnected()
{
    return disconnectedBody(QStringLiteral("Il faut un compte Facebook qui gère la Page de votre "
                                           "établissement. Pour Instagram, le compte doit être "
                                           "professionnel et relié à cette Page."),
                            QStringLiteral("Connecter Facebook et Instagram"),
                            [this] { m_linking->connectAccount(); });
}

QWidget *MetaAccountCard::renderConnected()
{
    QVBoxLayout *layout = nullptr;
    QWidget *body = newBody(layout);
    const std::optional<MetaConnection> &linked = m_linking->connection();
    if (linked && linked->page) {
        QLabel *page = line(QStringLiteral("Page Facebook : ") + linked->page->name, body);
        page->setObjectName(QStringLiteral("metaPageName"));
        layout->addWidget(page);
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
    const bool busy = m_linking->busy();
    auto *buttons = new QHBoxLayout;
    if (m_linking->offersPageChange()) {
        auto *change = new QPushButton(QStringLiteral("Changer de Page"), body);
        change->setObjectName(QStringLiteral("metaChangePage"));
        applyOutlinedButtonStyle(change);
        change->setEnabled(!busy);
        connect(change, &QPushButton::clicked, this, [this] { m_linking->choosePage(); });
        buttons->addWidget(change);
    }
    QPushButton *disconnectIt =
        textButton(QStringLiteral("Déconnecter"), QStringLiteral("Disconnect"), body);
    disconnectIt->setEnabled(!busy);
    connect(disconnectIt, &QPushButton::clicked, this, [this] {
        if (!m_linking->connection()) return;
        askToDisconnect(
            QStringLiteral("Déconnecter Facebook et Instagram ?"),
            QStringLiteral("Vitrel Pannex ne pourra plus publier sur votre Page ni sur Instagram. "
                           "L’accès est retiré chez Facebook et la connexion est effacée de ") +
                m_linking->serviceHost() +
                QStringLiteral(". Vos publications déjà en ligne restent en place."),
            [this] { m_linking->disconnect(); });
    });
    buttons->addWidget(disconnectIt);
    buttons->addStretch();
    layout->addLayout(buttons);
    return body;
}

} // namespace vp
