#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace vp {

// The progress of a send: the percentage above a linear bar. Progress is sent ÷ total; while it
// is exactly 0 nothing has been measured yet and the bar runs without a value.
class UploadProgressView : public QWidget
{
    Q_OBJECT

  public:
    explicit UploadProgressView(QWidget *parent = nullptr);

    // "0 %" … "100 %": the progress times 100, clamped to 0..100, rounded to a whole number.
    // A progress that is not a number counts as 0.
    static QString percentText(double progress);

    void setProgress(double progress);
    double progress() const { return m_progress; }

  private:
    QLabel *m_percent = nullptr;
    QProgressBar *m_bar = nullptr;
    double m_progress = 0.0;
};

} // namespace vp
