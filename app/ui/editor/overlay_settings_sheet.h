#pragma once

#include "models/program_overlay.h"
#include "ui/kit/bottom_sheet.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vp {

struct AppServices;
class SwitchRow;

// The programme's overlay (logo top left, time top right) and its news ticker, in one sheet.
// It edits a copy and stores nothing, except that a chosen logo is copied into the media folder
// at once. Use show().
class OverlaySettingsSheet : public BottomSheet
{
    Q_OBJECT

  public:
    // The marker of the feed the user types, in place of a preset's address.
    static inline const QString kCustomFeed = QStringLiteral("__custom__");

    OverlaySettingsSheet(QWidget *context, AppServices &services, const ProgramOverlay &overlay);

    // Completes with the new overlay on "Valider", nothing on "Annuler" or when dismissed.
    static QCoro::Task<std::optional<ProgramOverlay>> show(QWidget *context, AppServices &services,
                                                           ProgramOverlay overlay);
    using BottomSheet::show;

    // The overlay "Valider" gives, and whether it is offered: with the ticker on, it needs a
    // feed address (blanks do not count).
    ProgramOverlay overlay() const;
    bool canConfirm() const;

  signals:
    // A logo chosen through the file chooser has been copied and is now shown.
    void logoChanged();

  private:
    QString effectiveFeedUrl() const;
    void selectFeed(const QString &url);
    void refresh();
    QCoro::Task<> pickLogo();

    AppServices &m_services;
    bool m_enabled;
    std::optional<QString> m_logoPath;
    bool m_showClock;
    QString m_clockFormat;
    bool m_tickerEnabled;
    QString m_feedSelected;

    QLabel *m_logoPreview = nullptr;
    QPushButton *m_logoChoose = nullptr;
    QPushButton *m_logoRemove = nullptr;
    QWidget *m_clockFormats = nullptr;
    QWidget *m_feeds = nullptr;
    QButtonGroup *m_feedGroup = nullptr;
    QLineEdit *m_customFeed = nullptr;
    QPushButton *m_confirm = nullptr;
};

} // namespace vp
