#pragma once

#include <QLineEdit>

#include <optional>

namespace vp {

// The small seconds field of an item tile. It reports every edit as a whole number, or as
// nothing while the text is not one, and never corrects what the user types.
class DurationField : public QLineEdit
{
    Q_OBJECT

  public:
    explicit DurationField(int value, QWidget *parent = nullptr);

    // Shows `value` unless the user is typing in the field: a value coming back from the editor
    // must not overwrite the text under the cursor.
    void setValue(int value);

    // A whole decimal number ("12", "+3", " 7 "); nothing for anything else.
    static std::optional<int> parse(const QString &text);

  signals:
    void valueEdited(std::optional<int> value);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    // Wide enough for five digits in the font, padding and border that the field is drawn with,
    // which the theme sets after the field is made.
    void fitWidth();
};

} // namespace vp
