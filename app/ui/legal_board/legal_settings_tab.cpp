/*
 * Builds the legal board's settings page once and keeps it in step with the board being edited.
 * build() lays out a scrolling column of chip rows, choice tiles, a switch and two screen buttons.
 * Each choice control writes its value into the editor's board inside editor().change(). refresh()
 * reads the board back to select the chips and tiles, set the switch, and show or hide the idle
 * and mail blocks. The idle message is the only value kept in the editor's texts rather than in
 * the board. The two screen buttons open dialogs with the editor's context and services and write
 * nothing to the board.
 */
#include "ui/legal_board/legal_settings_tab.h"

#include "models/legal/legal_settings_choices.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/readable_column.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/switch_row.h"
#include "ui/kit/vertical_scroll.h"
#include "ui/legal_board/kiosk_form_field.h"
#include "ui/legal_board/legal_alerts_screen.h"
#include "ui/legal_board/legal_choice_tile.h"
#include "ui/legal_board/legal_mail_settings_screen.h"
#include "ui/legal_board/legal_section.h"
#include "utils/french_spaces.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace vp {

namespace {

// Most characters the idle message field accepts, handed to the kiosk field as its maxLength.
constexpr int kIdleMessageLength = 80;

// PlainText keeps characters in the text that look like markup from being read as rich text; word
// wrap lets long sentences fit the readable column.
QLabel *plainLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Secondary-styled 12 px text, used for the help paragraphs and notes of this page.
QLabel *greyText(const QString &text, QWidget *parent)
{
    return makeSecondaryLabel(text, parent, 12);
}

// A row of chips, one per choice in the choices' order, each tapped into `choose`.
QList<ChoiceChip *> addChips(QVBoxLayout *column, QWidget *parent,
                             const QList<LegalSettingChoice> &choices, const QString &namePrefix,
                             const std::function<void(int)> &choose)
{
    auto *row = new QWidget(parent);
    auto *flow = new FlowLayout(row, 8);
    QList<ChoiceChip *> chips;
    for (const LegalSettingChoice &choice : choices) {
        auto *chip = new ChoiceChip(choice.label, QString(), row);
        // The object name is the prefix plus the choice's value, e.g. prefix "legalInactivity_"
        // and value 30 give "legalInactivity_30", so a chip can be found by the value it sets.
        chip->setObjectName(namePrefix + QString::number(choice.value));
        // The lambda captures the choice's value, not the chip's index, so `choose` receives the
        // value to store. The row is the connection's context, so the connection ends with the
        // row.
        QObject::connect(chip, &ChoiceChip::clicked, row,
                         [choose, value = choice.value] { choose(value); });
        flow->addWidget(chip);
        // The list follows the choices' order, which refresh() relies on when it matches the index
        // that legalChoiceIndex returns.
        chips.append(chip);
    }
    column->addWidget(row);
    return chips;
}

// A push button named for lookup, with a 20 px icon in the primary colour.
QPushButton *screenButton(const QString &name, const QString &text, const QString &icon,
                          QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setIcon(materialIcon(icon, appColorScheme().primary, 20));
    return button;
}

} // namespace

// Only names the page; the widgets are not made here but in build().
LegalSettingsTab::LegalSettingsTab(LegalBoardEditing &editing, QWidget *parent)
    : LegalBoardPage(editing, parent)
{
    setObjectName(QStringLiteral("legalSettingsPage"));
}

void LegalSettingsTab::build()
{
    // The page holds only the scroll area, edge to edge; the content's margins and spacing are set
    // on the inner column.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Left without a parent here; the scroll area set up at the end of build() receives it,
    // wrapped by readableColumn.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 24);
    column->setSpacing(8);

    column->addWidget(makeLegalSection(QStringLiteral("Écran public"), content));
    column->addWidget(
        plainLine(QStringLiteral("Retour à l'accueil sans toucher l'écran après :"), content));
    // A tapped chip stores its seconds in the board inside editor().change(), which carries the
    // change notice; refresh() then selects the matching chip.
    m_inactivityChips =
        addChips(column, content, legalInactivityChoices(), QStringLiteral("legalInactivity_"),
                 [this](int seconds) {
                     editor().change([this, seconds] { editor().board().inactivitySec = seconds; });
                 });

    column->addWidget(makeLegalSection(QStringLiteral("Mode veille"), content));
    column->addWidget(plainLine(QStringLiteral("Sans contact pendant :"), content));
    // Same pattern in minutes; refresh() also uses this value to decide whether the idle block
    // below is shown.
    m_idleSwitchChips =
        addChips(column, content, legalIdleSwitchChoices(), QStringLiteral("legalIdleSwitch_"),
                 [this](int minutes) {
                     editor().change([this, minutes] { editor().board().idleSwitchMin = minutes; });
                 });
    column->addWidget(greyText(
        QStringLiteral("Après ce délai, la borne passe aux autres éléments du même programme "
                       "(Météo, photos, vidéos…), chacun avec sa durée. Un toucher sur l'écran "
                       "ramène tout de suite à l'accueil de l'Affichage légal. Ajoutez ces "
                       "éléments au programme qui contient l'Affichage légal ; seul, il reste "
                       "toujours affiché."),
        content));

    // Groups the controls that only matter once the kiosk switches away on idle; refresh() shows
    // or hides the whole group from legalIdleSwitches(board.idleSwitchMin).
    m_idleBlock = new QWidget(content);
    m_idleBlock->setObjectName(QStringLiteral("legalIdleBlock"));
    auto *idle = new QVBoxLayout(m_idleBlock);
    idle->setContentsMargins(0, 8, 0, 0);
    idle->setSpacing(8);
    idle->addWidget(plainLine(QStringLiteral("Après le contenu :"), m_idleBlock));
    auto *loopRow = new QWidget(m_idleBlock);
    auto *loopFlow = new FlowLayout(loopRow, 8);
    m_idleReturn =
        new ChoiceChip(QStringLiteral("Revient seule à l'accueil tactile"), QString(), loopRow);
    m_idleReturn->setObjectName(QStringLiteral("legalIdleReturn"));
    m_idleLoop = new ChoiceChip(QStringLiteral("En boucle jusqu'à un toucher"), QString(), loopRow);
    m_idleLoop->setObjectName(QStringLiteral("legalIdleLoop"));
    // The two chips set one bool: the loop chip writes true and the return chip writes false, and
    // refresh() selects one of them from idleLoop.
    for (ChoiceChip *chip : {m_idleReturn, m_idleLoop}) {
        const bool loop = chip == m_idleLoop;
        connect(chip, &ChoiceChip::clicked, this, [this, loop] {
            editor().change([this, loop] { editor().board().idleLoop = loop; });
        });
        loopFlow->addWidget(chip);
    }
    idle->addWidget(loopRow);
    // Starts empty; refresh() fills it with the note for the current loop choice.
    m_idleLoopNote = greyText(QString(), m_idleBlock);
    m_idleLoopNote->setObjectName(QStringLiteral("legalIdleLoopNote"));
    idle->addWidget(m_idleLoopNote);
    // addKioskField builds the labelled field with its help text and length limit; only its line
    // edit is kept.
    m_idleMessage =
        addKioskField(idle, m_idleBlock,
                      {.objectName = QStringLiteral("legalIdleMessage"),
                       .label = QStringLiteral("Message en bas de l'écran pendant la veille"),
                       .help = QStringLiteral("Affiché à la place du bandeau d'actualités. Vide : "
                                              "pas de message."),
                       .maxLength = kIdleMessageLength})
            .edit;
    // Filled from the editor's texts at build time, so the field shows the kept message before any
    // refresh.
    m_idleMessage->setText(editor().texts().idleMessage);
    // Only what the user types: the text set on a redraw is the one already kept.
    connect(m_idleMessage, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The text goes into the editor's texts, not the board; change() is then called with an
        // empty function only to raise the change notice.
        editor().texts().idleMessage = text;
        editor().change({});
    });
    column->addWidget(m_idleBlock);

    column->addWidget(makeLegalSection(QStringLiteral("Fin d'affichage des documents"), content));
    m_expiryAuto = new LegalChoiceTile(
        QStringLiteral("Retirer automatiquement le document de la borne après son dernier jour "
                       "d'affichage (recommandé)"),
        QStringLiteral("Dans l'appli, il reste marqué « Retiré » (trace de l'affichage) jusqu'à "
                       "ce que vous le supprimiez."),
        content);
    m_expiryAuto->setObjectName(QStringLiteral("legalExpiryAuto"));
    m_expiryManual = new LegalChoiceTile(
        QStringLiteral("Le laisser affiché jusqu'à ce que je le supprime moi-même"),
        QStringLiteral("La borne continue de l'afficher. L'appli le signale « À retirer », en "
                       "orange, dans l'onglet Documents."),
        content);
    m_expiryManual->setObjectName(QStringLiteral("legalExpiryManual"));
    // keep is true only for the manual tile, so a tap on the automatic tile writes keepExpired
    // false; refresh() selects the tile that matches the stored value.
    for (LegalChoiceTile *tile : {m_expiryAuto, m_expiryManual}) {
        const bool keep = tile == m_expiryManual;
        connect(tile, &LegalChoiceTile::clicked, this, [this, keep] {
            editor().change([this, keep] { editor().board().keepExpired = keep; });
        });
        column->addWidget(tile);
    }

    column->addWidget(makeLegalSection(QStringLiteral("Envoi par e-mail"), content));
    // Built in the board's current state; later updates come from refresh() through setOn().
    m_email = new SwitchRow(QStringLiteral("Bouton « Recevoir par e-mail »"),
                            QStringLiteral("Le public reçoit le document dans sa boîte e-mail, "
                                           "envoyé par la messagerie de la mairie."),
                            editor().board().emailEnabled, content);
    m_email->setObjectName(QStringLiteral("legalEmailEnabled"));
    // The new state goes straight into emailEnabled; refresh() then shows or hides the mail block
    // to match.
    connect(m_email, &SwitchRow::toggled, this, [this](bool on) {
        editor().change([this, on] { editor().board().emailEnabled = on; });
    });
    column->addWidget(m_email);
    // Holds the mail settings button and its note; shown only while the e-mail button is enabled.
    m_mailBlock = new QWidget(content);
    m_mailBlock->setObjectName(QStringLiteral("legalMailBlock"));
    auto *mail = new QVBoxLayout(m_mailBlock);
    mail->setContentsMargins(0, 0, 0, 0);
    mail->setSpacing(8);
    QPushButton *mailButton = screenButton(QStringLiteral("legalMailSettings"),
                                           QStringLiteral("Réglages de la messagerie des bornes"),
                                           QStringLiteral("mail_outline"), m_mailBlock);
    // Opens the mail settings screen; nothing is written to the board.
    connect(mailButton, &QPushButton::clicked, this, &LegalSettingsTab::openMailSettings);
    // AlignLeft keeps the button at its natural width instead of stretching it across the column.
    mail->addWidget(mailButton, 0, Qt::AlignLeft);
    mail->addWidget(greyText(
        QStringLiteral("Les réglages (serveur, adresse, mot de passe) sont envoyés une fois à "
                       "chaque borne et gardés chiffrés dans la borne : ils ne font pas partie du "
                       "programme. Le bouton n'apparaît que sur les bornes réglées."),
        m_mailBlock));
    column->addWidget(m_mailBlock);

    column->addWidget(makeLegalSection(QStringLiteral("Alertes en cas de panne"), content));
    QPushButton *alertsButton =
        screenButton(QStringLiteral("legalAlerts"), QStringLiteral("Alertes en cas de panne"),
                     QStringLiteral("notifications_active"), content);
    // Opens the alerts screen, which, like the mail screen, leaves the board untouched.
    connect(alertsButton, &QPushButton::clicked, this, &LegalSettingsTab::openAlerts);
    column->addWidget(alertsButton, 0, Qt::AlignLeft);
    column->addWidget(greyText(
        QStringLiteral("Le site Vitrel prévient le service informatique par e-mail si une borne "
                       "ne répond plus (coupure, panne, débranchement), puis quand elle repart. "
                       "Réglage borne par borne, hors programme."),
        content));

    // An extra gap sets the closing note apart from the last section.
    column->addSpacing(16);
    QLabel *closing = greyText(
        QStringLiteral("La borne s'adapte toute seule au portrait et au paysage. Les documents "
                       "restent consultables sans Internet ; chacun disparaît de la borne le "
                       "lendemain de son dernier jour d'affichage."),
        content);
    closing->setObjectName(QStringLiteral("legalSettingsClosing"));
    column->addWidget(closing);
    // The stretch keeps the sections packed at the top when the content is shorter than the
    // viewport.
    column->addStretch(1);

    // setUpVerticalScroll configures the new area and gives it its object name; readableColumn
    // wraps the content before the area takes it.
    auto *scroll =
        setUpVerticalScroll(new QScrollArea(this), QStringLiteral("legalSettingsScroll"));
    scroll->setWidget(readableColumn(content));
    layout->addWidget(scroll);
}

// Only selects, shows and sets text on the widgets made in build(), and creates none, so the idle
// message field keeps its cursor.
void LegalSettingsTab::refresh()
{
    const LegalBoardConfig &board = editor().board();
    // A value no chip offers selects none and stays in the board.
    const int inactivity = legalChoiceIndex(legalInactivityChoices(), board.inactivitySec);
    // A chip is selected only when its index equals the one found, so at most one chip in the row
    // is selected.
    for (int i = 0; i < m_inactivityChips.size(); ++i)
        m_inactivityChips.at(i)->setSelected(i == inactivity);
    const int idleSwitch = legalChoiceIndex(legalIdleSwitchChoices(), board.idleSwitchMin);
    for (int i = 0; i < m_idleSwitchChips.size(); ++i)
        m_idleSwitchChips.at(i)->setSelected(i == idleSwitch);
    // The idle block is hidden whenever legalIdleSwitches judges that the chosen delay leads to no
    // switching.
    m_idleBlock->setVisible(legalIdleSwitches(board.idleSwitchMin));
    m_idleReturn->setSelected(!board.idleLoop);
    m_idleLoop->setSelected(board.idleLoop);
    // The note depends on the loop choice, so it is computed again on each refresh.
    m_idleLoopNote->setText(withNonBreakingSpaces(legalIdleLoopNote(board.idleLoop)));
    // Set only when the text differs: setText moves the cursor to the end and clears the undo
    // history of a field the user may be typing in. Only textEdited is connected, so setting the
    // text here writes nothing back.
    if (m_idleMessage->text() != editor().texts().idleMessage)
        m_idleMessage->setText(editor().texts().idleMessage);
    m_expiryAuto->setSelected(!board.keepExpired);
    m_expiryManual->setSelected(board.keepExpired);
    m_email->setOn(board.emailEnabled);
    // The mail block follows the e-mail switch.
    m_mailBlock->setVisible(board.emailEnabled);
}

// The screen receives only the editor's dialog context and services; no board value is passed.
void LegalSettingsTab::openMailSettings()
{
    // The settings live on the kiosks: the board is not marked.
    LegalMailSettingsScreen::open(editor().dialogContext(), editor().services());
}

// trimmed() drops spaces around the commune name before it reaches the alerts screen.
void LegalSettingsTab::openAlerts()
{
    // The commune's name as typed on the layout page, saved or not.
    LegalAlertsScreen::open(editor().dialogContext(), editor().services(),
                            editor().texts().commune.trimmed());
}

} // namespace vp
