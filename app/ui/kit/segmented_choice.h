#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;

namespace vp {

// Joined segments of which exactly one is selected, such as a dialog's mode ("Date précise" or
// "Chaque jour"). Each segment has a code, a text, an optional Material icon and an object name.
// A tap on another segment selects it and reports its code.
class SegmentedChoice : public QWidget
{
    Q_OBJECT

  public:
    struct Segment
    {
        QString code;
        QString text;
        QString icon{};
        QString objectName{};
    };

    SegmentedChoice(QList<Segment> segments, const QString &value, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    // Selects without reporting.
    void setValue(const QString &value);

  signals:
    void chosen(const QString &code);

  private:
    QList<Segment> m_segments;
    QList<QToolButton *> m_buttons;
    QString m_value;
};

} // namespace vp
