/*
 * Builds a labelled one-line query field with a fixed 40 × 40 search button beside it, plus the
 * small red error label used below it. A click on the button and an Enter key caught by the event
 * filter on the field both emit searchRequested. setSearching() switches the button between its
 * idle and busy looks. By default these are the magnifier icon and a spinner centred over the
 * button. After setButtonWords() they are the two word labels.
 */
#include "ui/kit/search_query_row.h"

#include "ui/kit/app_theme.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/spinner.h"
#include "ui/kit/text_color.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vp {

namespace {

constexpr int kButtonSide = 40;
constexpr int kSpinnerSide = 18;

} // namespace

SearchQueryRow::SearchQueryRow(const QString &fieldName, const QString &label, const QString &hint,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("searchQueryRow"));
    const ColorScheme &scheme = appColorScheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(label, this);
    column->addWidget(m_label);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_field = new QLineEdit(this);
    m_field->setObjectName(fieldName);
    m_field->setPlaceholderText(hint);
    // The filter lets eventFilter() see Enter before the field or the surrounding dialog handles
    // it.
    m_field->installEventFilter(this);
    // The label's mnemonic then moves focus to the field.
    m_label->setBuddy(m_field);
    row->addWidget(m_field, 1);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("searchButton"));
    m_button->setToolTip(QStringLiteral("Rechercher"));
    m_button->setFixedSize(kButtonSide, kButtonSide);
    // A child of the button rather than a layout item, so it sits on top of the button.
    m_spinner = new Spinner(kSpinnerSide, 2, scheme.primary, m_button);
    m_spinner->setObjectName(QStringLiteral("searchSpinner"));
    m_spinner->setFixedSize(kSpinnerSide, kSpinnerSide);
    // Centred in the button: (40 − 18) / 2 = 11 pixels in from the top and from the left.
    m_spinner->move((kButtonSide - kSpinnerSide) / 2, (kButtonSide - kSpinnerSide) / 2);
    row->addWidget(m_button);
    column->addLayout(row);
    connect(m_button, &QPushButton::clicked, this, &SearchQueryRow::searchRequested);
    // Starts in the idle look.
    setSearching(false);
}

QString SearchQueryRow::text() const
{
    return m_field->text();
}

void SearchQueryRow::setText(const QString &text)
{
    m_field->setText(text);
}

void SearchQueryRow::setLabel(const QString &text)
{
    m_label->setText(text);
}

void SearchQueryRow::setSearching(bool searching)
{
    m_searching = searching;
    m_button->setEnabled(!searching);
    // Once words are set, the text alone marks the state; the icon and the spinner stay off.
    if (!m_idleWords.isEmpty()) {
        m_button->setText(searching ? m_busyWords : m_idleWords);
        return;
    }
    // The icon is dropped while busy, so only the spinner shows inside the disabled button.
    m_button->setIcon(searching ? QIcon()
                                : materialIcon(QStringLiteral("search"), appColorScheme().primary));
    m_spinner->setVisible(searching);
}

void SearchQueryRow::setButtonWords(const QString &idle, const QString &busy)
{
    m_idleWords = idle;
    m_busyWords = busy;
    m_spinner->hide();
    m_button->setIcon(QIcon());
    m_button->setToolTip(QString());
    // Lifts the fixed 40 × 40 size so the button can widen to fit its words.
    m_button->setMinimumSize(0, 0);
    m_button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    applyOutlinedButtonStyle(m_button);
    // Reapplies the current state, so a row that is already searching shows the busy words at
    // once.
    setSearching(m_searching);
}

void SearchQueryRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After the dialog around has placed its own focus on opening.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

bool SearchQueryRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit searchRequested();
            // Returning true stops the key here.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QLabel *makeSearchErrorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("searchError"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextColor(label, appColorScheme().error);
    QFont small = label->font();
    // Smaller type for the error line: 12 pixels.
    small.setPixelSize(12);
    label->setFont(small);
    label->hide();
    return label;
}

} // namespace vp
