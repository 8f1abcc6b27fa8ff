#pragma once

#include <QAbstractButton>

class QLabel;

namespace vp {

// One card of a choice between exclusive options: a radio mark, a semi-bold title and a grey
// explanation under it. A selected card is outlined in the accent colour over a tint. A tap
// anywhere on it is a click; whether that selects it is for its owner to decide.
class LegalChoiceTile : public QAbstractButton
{
    Q_OBJECT

  public:
    LegalChoiceTile(const QString &title, const QString &explanation, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QLabel *m_mark = nullptr;
    bool m_selected = false;
};

} // namespace vp
