#pragma once

#include "ui/legal_board/legal_board_editing.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vp {

class ChoiceChip;
class LegalSwatch;
class SwitchRow;

// The "Mise en page" page: the kiosk's top banner (commune, title, logo, clock, weather and its
// city check), its bottom banner (nothing, a news feed chosen among the commune's, or the town
// hall's scrolling text) and its background (a colour, a photo). Texts reach the board when the
// editor saves; every other control changes the board through the editor's change notice.
//
// The widgets are built once and updated on refresh, so that a field keeps its cursor while the
// page follows what is typed in it.
class LegalLayoutTab : public LegalBoardPage
{
    Q_OBJECT

  public:
    explicit LegalLayoutTab(LegalBoardEditing &editor, QWidget *parent = nullptr);

    void refresh() override;

    // Looks the weather city up (the field's, else the commune's), lets the user choose among
    // several cities, asks for the weather there and tells the outcome under the field.
    QCoro::Task<> checkWeatherCity();

  protected:
    void build() override;

  private:
    QCoro::Task<> pickPicture(bool logo);
    void refreshFeedPicker();
    void refreshPreviews();

    QLineEdit *m_commune = nullptr;
    QLineEdit *m_subtitle = nullptr;
    QLabel *m_logoPreview = nullptr;
    QPushButton *m_logoButton = nullptr;
    QPushButton *m_logoRemove = nullptr;
    SwitchRow *m_clock = nullptr;
    SwitchRow *m_weather = nullptr;
    QWidget *m_weatherBlock = nullptr;
    QLineEdit *m_weatherCity = nullptr;
    QPushButton *m_weatherCheck = nullptr;
    QLabel *m_weatherNote = nullptr;
    QList<ChoiceChip *> m_tickerChips;
    QWidget *m_feedBlock = nullptr;
    QComboBox *m_feed = nullptr;
    QLineEdit *m_feedAddress = nullptr;
    QLabel *m_feedGrey = nullptr;
    QWidget *m_textBlock = nullptr;
    QPlainTextEdit *m_tickerText = nullptr;
    QList<LegalSwatch *> m_swatches;
    QLabel *m_backgroundPreview = nullptr;
    QPushButton *m_backgroundButton = nullptr;
    QPushButton *m_backgroundRemove = nullptr;
    QString m_logoShown;
    QString m_backgroundShown;
    // The picture shown is still being decoded.
    bool m_logoPending = false;
    bool m_backgroundPending = false;
};

} // namespace vp
