#pragma once

#include "services/accounts/account_linking.h"
#include "ui/kit/material_icons.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vp {

// The frame of the cards of the social accounts screen: a header, the body of the link's phase,
// and the failure line in the error colour. The loading, waiting and code bodies are the same
// for every account; each card draws its own disconnected and connected bodies. A card runs its
// own link and draws it again at each of its changes.
class AccountCard : public QWidget
{
    Q_OBJECT

  public:
    using Phase = AccountLinking::Phase;

    QLineEdit *codeField() const { return m_code; }

  signals:
    // Emitted after every change of what the card shows.
    void redrawn();

  protected:
    // `name` names the card's widgets ("meta", "tiktok"); `site` ends the waiting text.
    AccountCard(const QString &name, const IconGlyph &icon, const QString &title, QString site,
                QWidget *parent);

    // Starts drawing `linking`, which the card owns.
    void follow(AccountLinking *linking);

    virtual QWidget *renderDisconnected() = 0;
    virtual QWidget *renderConnected() = 0;
    virtual void sendCode(const QString &typed) = 0;
    virtual void cancelWaiting() = 0;

    // Pieces of the bodies.
    QWidget *newBody(QVBoxLayout *&layout);
    QLabel *line(const QString &text, QWidget *parent, bool small = false);
    // "Non connecté.", `hint` in small type, and the filled button `label` that runs `connect`
    // (a spinner in place of its icon while busy).
    QWidget *disconnectedBody(const QString &hint, const QString &label,
                              std::function<void()> connect);
    QPushButton *textButton(const QString &label, const QString &name, QWidget *parent);
    // Asks before a link is removed, naming the service that keeps it.
    void askToDisconnect(QString title, QString text, std::function<void()> disconnect);

    QString m_name;

  private:
    void render();
    void giveFocusBack();
    QWidget *renderWaiting();
    QWidget *renderConfirm();

    QString m_site;
    AccountLinking *m_linking = nullptr;
    Phase m_shownPhase = Phase::loading;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_code = nullptr;
    // The control that had the focus when the card was last drawn again while it could not take
    // it back (disabled or gone).
    QString m_focusName;
};

} // namespace vp
