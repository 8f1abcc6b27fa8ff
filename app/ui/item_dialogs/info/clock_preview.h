#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace vp {

class ElidedLabel;

// The preview of the clock dialog: a box with rounded corners in the background colour, either
// the digital clock's text or, for the analog style, a small dial with the optional details
// column beside it. It shows what it is given and never ticks on its own.
class ClockPreview : public QWidget
{
    Q_OBJECT

  public:
    explicit ClockPreview(QWidget *parent = nullptr);

    void setColors(const QColor &background, const QColor &ink);
    // The digital clock's text; none shows "Format invalide" in red.
    void showDigital(const std::optional<QString> &text);
    // The dial with `numerals`; with `details`, the column of the small title (when not empty),
    // the time of `now`, its date and the short text (when not empty).
    void showAnalog(const QString &numerals, bool details, const QString &title,
                    const QString &message, const QDateTime &now);

    static constexpr int kDigitalHeight = 90;
    static constexpr int kAnalogHeight = 120;
    static constexpr int kDialSize = 100;
    static constexpr QRgb kAccent = 0xFFF4B331;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void recolor();

    QColor m_background = Qt::black;
    QColor m_ink = Qt::white;
    bool m_invalid = false;
    QLabel *m_text = nullptr;
    QWidget *m_dial = nullptr;
    QWidget *m_details = nullptr;
    ElidedLabel *m_title = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace vp
