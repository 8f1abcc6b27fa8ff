#pragma once

#include "services/accounts/account_linking.h"
#include "ui/kit/link_panel.h"
#include "ui/kit/material_icons.h"

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace vp {

// What one account's card says in the frame of AccountCard.
struct AccountCardText
{
    // Names the card's widgets: "meta", "tiktok".
    QString name;
    IconGlyph icon;
    QString title;
    // The site of the browser page, which ends the waiting text.
    QString site;
    // Under "Non connecté.", and on the button that starts a link.
    QString hint;
    QString connectLabel;
    // The question asked before the link is removed; its text is `disconnectBefore`, the host of
    // the service that keeps the link, then `disconnectAfter`.
    QString disconnectTitle;
    QString disconnectBefore;
    QString disconnectAfter;
};

// The cards of the social accounts screen, in the frame of LinkPanel. Every body is the same for
// every account but what the connected one says of the link. A card runs its own link and draws
// it again at each of its changes.
class AccountCard : public LinkPanel
{
    Q_OBJECT

  public:
    using Options = AccountLinking::Options;

  protected:
    AccountCard(AccountCardText text, QWidget *parent);

    // `options` for a link whose answers the card takes only while it is shown.
    Options whileShown(Options options);
    // Starts drawing `linking`, which the card owns.
    void follow(AccountLinking *linking);

    // Adds to the connected `body` the lines that tell the link, and to `buttons` those that
    // stand before "Déconnecter".
    virtual void showLink(QVBoxLayout *layout, QHBoxLayout *buttons, QWidget *body) = 0;

    // A line of the bodies, in small type when `small`.
    QLabel *line(const QString &text, QWidget *parent, bool small = false);

  private:
    void render();
    void giveFocusBack();
    // "Non connecté.", the hint in small type, and the filled button that starts a link (a
    // spinner in place of its icon while busy).
    QWidget *disconnectedBody() override;
    QWidget *waitingBody() override;
    QWidget *confirmBody() override;
    QWidget *connectedBody() override;

    AccountCardText m_text;
    AccountLinking *m_linking = nullptr;
    // The control that had the focus when the card was last drawn again while it could not take
    // it back (disabled or gone).
    QString m_focusName;
};

} // namespace vp
