#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

class QTimer;

namespace vp {

// A thin line that says "busy": a pale track with a short primary-coloured stretch running
// along it, repeatedly, while there is no value (range 0..0); with a value, the track fills up
// to it. It turns only while shown.
class ThinProgressBar : public QProgressBar
{
    Q_OBJECT

  public:
    explicit ThinProgressBar(QWidget *parent = nullptr, int height = 4);

    // Where the running stretch is, as fractions of the width, `elapsedMs` into its run.
    static std::pair<qreal, qreal> runningStretch(qint64 elapsedMs);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
};

// A thin bar running without a value while something is being looked for. Hidden, it keeps its
// room, so what is under it does not jump when it comes and goes.
QProgressBar *makeThinProgressBar(QWidget *parent, int height = 4);

} // namespace vp
