#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vp {

class Spinner;

// The query line of an online search: the label, a one-line field with its hint and, at its
// right, the magnifier button that turns into an 18 × 18 spinner while a search runs. A search
// is asked for only by the button or by Enter in the field; Enter goes no further, so the dialog
// around never takes it as its own default action. The field stays editable while searching.
class SearchQueryRow : public QWidget
{
    Q_OBJECT

  public:
    SearchQueryRow(const QString &fieldName, const QString &label, const QString &hint,
                   QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QString text() const;
    void setText(const QString &text);
    void setLabel(const QString &text);
    void setSearching(bool searching);
    // An outlined button reading `idle`, and `busy` while a search runs, in place of the
    // magnifier and its spinner.
    void setButtonWords(const QString &idle, const QString &busy);

  signals:
    void searchRequested();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    QLabel *m_label = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_button = nullptr;
    Spinner *m_spinner = nullptr;
    QString m_idleWords;
    QString m_busyWords;
    bool m_searching = false;
};

// The red line in small type that says why a search found nothing or failed; plain text, wrapped,
// hidden until it has something to say.
QLabel *makeSearchErrorLabel(QWidget *parent);

} // namespace vp
