/*
 * Builds the card that links a TikTok account. The constructor hands the card base its TikTok
 * texts and icon, then creates the card's own TikTokLinking and has the card follow it. When the
 * base needs the linked state, showLink reads the linking's current connection and adds two
 * labels. The first holds the account name; the second holds a capabilityText line about what the
 * two rights allow. capabilityText is static, so it needs no card.
 */
#include "ui/social/tiktok_account_card.h"

#include "ui/kit/shown_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// The embedded icon font is the edition whose code points have four digits.
constexpr char32_t kMusicNote = 0xF387;

} // namespace

TikTokAccountCard::TikTokAccountCard(Options options, QWidget *parent)
    : AccountCard(
          {.name = QStringLiteral("tiktok"),
           .icon = materialDesignGlyph(kMusicNote),
           .title = QStringLiteral("TikTok"),
           .site = QStringLiteral("TikTok"),
           .hint = QStringLiteral("Reliez le compte TikTok de votre établissement : vos "
                                  "dernières vidéos pourront s’afficher sur vos écrans, et vous "
                                  "pourrez envoyer une vidéo d’un programme en brouillon dans "
                                  "TikTok."),
           .connectLabel = QStringLiteral("Connecter TikTok"),
           .disconnectTitle = QStringLiteral("Déconnecter TikTok ?"),
           .disconnectBefore = QStringLiteral(
               "Vos écrans n’afficheront plus vos vidéos TikTok (même si vous reliez TikTok de "
               "nouveau : il faudra rouvrir « Mes publications » dans vos programmes et les "
               "renvoyer) et Vitrel Pannex ne pourra plus envoyer de vidéo vers TikTok. L’accès "
               "est retiré chez TikTok et la connexion est effacée de "),
           .disconnectAfter = QStringLiteral(". Vos vidéos déjà en ligne restent en place.")},
          parent)
{
    // m_linking stays null until this line, and showLink dereferences it without a check, so the
    // linking must exist before any showLink call.
    m_linking = new TikTokLinking(whileShown(std::move(options)), this);
    follow(m_linking);
}

QString TikTokAccountCard::capabilityText(bool canList, bool canUpload)
{
    // The list right is checked first, and the upload right only once listing is granted. Both
    // rights granted gives the last text.
    if (!canList) {
        return QStringLiteral("Envoi en brouillon autorisé. Affichage de vos vidéos non autorisé : "
                              "pour l’ajouter, déconnectez puis reconnectez TikTok.");
    }
    if (!canUpload) {
        return QStringLiteral(
            "Vidéos sur vos écrans autorisées. Envoi vers TikTok non autorisé : pour l’ajouter, "
            "déconnectez puis reconnectez TikTok, puis rouvrez « Mes publications » dans vos "
            "programmes et renvoyez-les à vos écrans.");
    }
    return QStringLiteral("Vidéos sur vos écrans et envoi en brouillon autorisés.");
}

void TikTokAccountCard::showLink(QVBoxLayout *layout, QHBoxLayout *, QWidget *body)
{
    // With no connection, a default TikTokConnection is shown. Its empty name falls back to the
    // generic "Compte TikTok" label below.
    const TikTokConnection linked = m_linking->connection().value_or(TikTokConnection{});
    QLabel *account =
        line(QStringLiteral("Compte TikTok : ") +
                 (linked.name.isEmpty() ? QStringLiteral("Compte TikTok") : shownName(linked.name)),
             body);
    // Object names let each label be found by name among the body's children.
    account->setObjectName(QStringLiteral("tiktokAccount"));
    layout->addWidget(account);
    QLabel *rights = line(capabilityText(linked.canList, linked.canUpload), body, true);
    rights->setObjectName(QStringLiteral("tiktokRights"));
    layout->addWidget(rights);
}

} // namespace vp
