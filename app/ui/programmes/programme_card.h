#pragma once

#include "models/programme_summary.h"
#include "ui/kit/tappable_frame.h"

#include <QColor>
#include <QString>

namespace vp {

class Clock;
class IconBadge;

// One programme of the programmes list: its badge, name, item count and date, and the
// thumbnails of its first items. A tap asks for its actions; holding the press asks to rename.
// A Tab stop: Enter or Space asks for the actions as a tap does.
class ProgrammeCard : public TappableFrame
{
    Q_OBJECT

  public:
    ProgrammeCard(const ProgrammeSummary &programme, const Clock &clock, QWidget *parent = nullptr);

    const ProgrammeSummary &programme() const { return m_programme; }

    // "Écran rond · 3 élément(s) · modifié le 12/03/2025 10:42", in local time.
    static QString subtitle(const ProgrammeSummary &programme);
    // "+3" for 11 items; empty when every item has its thumbnail.
    static QString moreLabel(const ProgrammeSummary &programme);

  signals:
    void clicked();
    void longPressed();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    ProgrammeSummary m_programme;
    QColor m_background;
    // Its shadow is painted with the card's surface.
    IconBadge *m_badge = nullptr;
};

} // namespace vp
