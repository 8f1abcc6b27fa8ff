#pragma once

#include "ui/legal_board/legal_board_editing.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vp {

class ChoiceChip;
class LegalChoiceTile;
class SwitchRow;

// The "Réglages" page: how the kiosk behaves around the board (back to the home page, passing to
// the programme's other items while nobody touches it, documents after their last day, the
// public's e-mail button), and the two screens whose settings live on each kiosk rather than in
// the board. Every choice goes through the editor's change notice, a chip tapped again included;
// opening either screen changes nothing of the board.
//
// The widgets are built once and only updated on refresh: the idle message marks the board on
// every keystroke, and a field built again would lose the cursor.
class LegalSettingsTab : public LegalBoardPage
{
    Q_OBJECT

  public:
    explicit LegalSettingsTab(LegalBoardEditing &editor, QWidget *parent = nullptr);

    void refresh() override;

  protected:
    void build() override;

  private:
    void openMailSettings();
    void openAlerts();

    // In the order of their choices.
    QList<ChoiceChip *> m_inactivityChips;
    QList<ChoiceChip *> m_idleSwitchChips;
    QWidget *m_idleBlock = nullptr;
    ChoiceChip *m_idleReturn = nullptr;
    ChoiceChip *m_idleLoop = nullptr;
    QLabel *m_idleLoopNote = nullptr;
    QLineEdit *m_idleMessage = nullptr;
    LegalChoiceTile *m_expiryAuto = nullptr;
    LegalChoiceTile *m_expiryManual = nullptr;
    SwitchRow *m_email = nullptr;
    QWidget *m_mailBlock = nullptr;
};

} // namespace vp
