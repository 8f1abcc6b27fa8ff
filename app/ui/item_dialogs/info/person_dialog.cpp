/*
 * Edits one person of the birthday board in an ItemDialog whose result is not a PlaylistItem.
 * PersonState lays out the fields, and every field or date change runs rebuild, which shows or
 * hides the day error and refreshes the dialog. When the dialog saves, the build callback writes
 * the BirthdayEntry into a slot shared with show() and returns an empty PlaylistItem. show()
 * awaits the dialog and returns the slot's entry only if the dialog produced a result.
 */
#include "ui/item_dialogs/info/person_dialog.h"

#include "platform/clock.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/photo_row.h"
#include "ui/kit/dialog_notes.h"
#include "utils/player_file_name.h"
#include "utils/whole_number.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// Colour of the message shown for a day that doesn't exist in the chosen month.
const QColor kErrorRed(0xB3, 0x26, 0x1E);

// Indexed by month − 1; built once on first use.
const QStringList &monthNames()
{
    static const QStringList names{
        QStringLiteral("janvier"), QStringLiteral("février"),  QStringLiteral("mars"),
        QStringLiteral("avril"),   QStringLiteral("mai"),      QStringLiteral("juin"),
        QStringLiteral("juillet"), QStringLiteral("août"),     QStringLiteral("septembre"),
        QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre")};
    return names;
}

class PersonState : public QObject
{
  public:
    PersonState(ItemDialog *dialog, const ItemDialogContext &context,
                const std::optional<BirthdayEntry> &person,
                std::shared_ptr<std::optional<BirthdayEntry>> out)
        : QObject(dialog), m_dialog(dialog), m_out(std::move(out))
    {
        // Today's date from the injected clock gives the default day and month when adding, and
        // the upper bound for the birth year.
        const QDate today = context.clock->now().date();
        m_currentYear = today.year();
        m_photo = person ? person->photo : std::nullopt;
        m_photoPath = person ? person->photoPath : std::nullopt;
        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->column();

        m_name = addField(QStringLiteral("Prénom"), QStringLiteral("nameField"),
                          person ? person->name : QString());
        m_last = addField(QStringLiteral("Nom (facultatif)"), QStringLiteral("lastField"),
                          person ? person->last : QString());
        m_team = addField(QStringLiteral("Service (facultatif)"), QStringLiteral("teamField"),
                          person ? person->team : QString());
        m_team->setPlaceholderText(QStringLiteral("Ex. Comptabilité"));

        column->addWidget(new QLabel(QStringLiteral("Photo (facultative)"), body));
        ItemDialogContext photoContext = context;
        // A picture larger than a portrait needs is scaled down as it is copied.
        photoContext.persistPicture = context.persistPortrait;
        m_photoRow = new PhotoRow(
            dialog, photoContext, QStringLiteral("person_"), m_photoPath, PhotoRow::Form::thumbnail,
            PhotoRowTexts{QStringLiteral("Sinon, un rond avec l’initiale."),
                          QStringLiteral("Photo choisie"), QStringLiteral("Choisir"),
                          QStringLiteral("Changer")});
        // If PhotoRow has no button with this name, no tooltip is set and nothing fails.
        if (auto *remove =
                m_photoRow->findChild<QPushButton *>(QStringLiteral("removePhotoButton")))
            remove->setToolTip(QStringLiteral("Retirer la photo"));
        connect(m_photoRow, &PhotoRow::changed, this, [this] { photoChanged(); });
        column->addWidget(m_photoRow);

        auto *dateLine = new QHBoxLayout;
        auto *dayColumn = new QVBoxLayout;
        dayColumn->addWidget(new QLabel(QStringLiteral("Jour"), body));
        m_day = new QComboBox(body);
        m_day->setObjectName(QStringLiteral("dayField"));
        // Each item carries its day number as data; day() reads that data, not the index.
        for (int day = 1; day <= 31; ++day) {
            m_day->addItem(day == 1 ? QStringLiteral("1er") : QString::number(day), day);
        }
        // The index is the day − 1, so day 15 selects index 14.
        m_day->setCurrentIndex((person ? person->day : today.day()) - 1);
        dayColumn->addWidget(m_day);
        auto *monthColumn = new QVBoxLayout;
        monthColumn->addWidget(new QLabel(QStringLiteral("Mois"), body));
        m_month = new QComboBox(body);
        m_month->setObjectName(QStringLiteral("monthField"));
        for (int month = 1; month <= 12; ++month)
            m_month->addItem(monthNames()[month - 1], month);
        m_month->setCurrentIndex((person ? person->month : today.month()) - 1);
        monthColumn->addWidget(m_month);
        dateLine->addLayout(dayColumn, 1);
        dateLine->addLayout(monthColumn, 2);
        column->addLayout(dateLine);
        // Either combo can make an impossible pair, such as 31 and "février", so both rerun
        // rebuild.
        connect(m_day, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
        connect(m_month, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });

        m_year = addField(QStringLiteral("Année de naissance (facultative)"),
                          QStringLiteral("yearField"),
                          person && person->year ? QString::number(*person->year) : QString());
        m_year->setMaxLength(4);
        m_year->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addWidget(makeGreyNote(
            QStringLiteral("Affichée (âge ou année) seulement si vous le choisissez."), body));

        m_dayError = new QLabel(QStringLiteral("Ce jour n’existe pas dans ce mois."), body);
        m_dayError->setObjectName(QStringLiteral("dayError"));
        m_dayError->setStyleSheet(QStringLiteral("color: %1;").arg(kErrorRed.name()));
        column->addWidget(m_dayError);

        dialog->setValidity([this] { return valid(); });
        // The real result travels through m_out. The empty PlaylistItem only gives the dialog a
        // non-empty result, which show() waits for.
        dialog->setBuild([this] {
            *m_out = entry();
            return PlaylistItem{};
        });
        // Deferred to the event loop so the focus is set once the dialog is up. Passing m_name as
        // context drops the call if the field is gone by then.
        QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(); });
        rebuild();
    }

  private:
    QLineEdit *addField(const QString &label, const QString &name, const QString &text)
    {
        QWidget *body = m_dialog->body();
        m_dialog->column()->addWidget(new QLabel(label, body));
        auto *field = new QLineEdit(text, body);
        field->setObjectName(name);
        // Every keystroke reruns rebuild, so the dialog's validity follows the text.
        connect(field, &QLineEdit::textChanged, this, [this] { rebuild(); });
        m_dialog->column()->addWidget(field);
        return field;
    }

    int day() const { return m_day->currentData().toInt(); }
    int month() const { return m_month->currentData().toInt(); }

    // Accepts 1901 up to the current year: "1900" gives nullopt, "1985" gives 1985, and a year
    // after the current one gives nullopt.
    std::optional<int> yearValue() const
    {
        const std::optional<int> year = readWholeNumber(m_year->text().trimmed());
        if (!year || *year <= 1900 || *year > m_currentYear) return std::nullopt;
        return year;
    }

    // A year that is typed but out of range blocks saving; it is not dropped silently.
    bool valid() const
    {
        return !m_name->text().trimmed().isEmpty() && BirthdayEntry::isValidDate(day(), month()) &&
               (m_year->text().trimmed().isEmpty() || yearValue());
    }

    // The same path changes nothing. A new path recomputes the player name, and a removed photo
    // clears both values.
    void photoChanged()
    {
        const std::optional<QString> &path = m_photoRow->path();
        if (path == m_photoPath) return;
        m_photoPath = path;
        m_photo = path ? std::optional<QString>(PersonDialog::photoNameFor(*path)) : std::nullopt;
    }

    void rebuild()
    {
        m_dayError->setVisible(!BirthdayEntry::isValidDate(day(), month()));
        m_dialog->refresh();
    }

    BirthdayEntry entry() const
    {
        BirthdayEntry p;
        p.name = m_name->text().trimmed();
        p.last = m_last->text().trimmed();
        p.team = m_team->text().trimmed();
        p.day = day();
        p.month = month();
        p.year = yearValue();
        // Photo fields are copied only as a pair; otherwise the entry has no photo.
        if (m_photo && m_photoPath) {
            p.photo = m_photo;
            p.photoPath = m_photoPath;
        }
        return p;
    }

    ItemDialog *m_dialog;
    std::shared_ptr<std::optional<BirthdayEntry>> m_out;
    int m_currentYear = 0;
    std::optional<QString> m_photo;
    std::optional<QString> m_photoPath;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_last = nullptr;
    QLineEdit *m_team = nullptr;
    QLineEdit *m_year = nullptr;
    QComboBox *m_day = nullptr;
    QComboBox *m_month = nullptr;
    PhotoRow *m_photoRow = nullptr;
    QLabel *m_dayError = nullptr;
};

} // namespace

QString PersonDialog::photoNameFor(const QString &copiedPath)
{
    // Falls back to ".jpg" as described in the header; the extension check itself happens inside
    // playerFileNameOf.
    return playerFileNameOf(copiedPath, QStringLiteral(".jpg"), false);
}

QCoro::Task<std::optional<BirthdayEntry>>
PersonDialog::show(QWidget *parent, ItemDialogContext context, std::optional<BirthdayEntry> person)
{
    ItemDialogConfig config;
    config.objectName = QStringLiteral("personDialog");
    config.addTitle = QStringLiteral("Ajouter une personne");
    config.editTitle = QStringLiteral("Modifier");
    config.contentWidth = kWidth;
    auto *dialog = new ItemDialog(parent, std::move(config), person.has_value());
    dialog->saveButton()->setText(QStringLiteral("OK"));
    // Shared so the build lambda and this coroutine both reach the same slot after the constructor
    // returns.
    auto out = std::make_shared<std::optional<BirthdayEntry>>();
    // The state is owned by the dialog through its QObject parent, so the pointer is not kept.
    new PersonState(dialog, context, person, out);
    QCoro::Task<std::optional<PlaylistItem>> closing = dialog->result();
    const std::optional<PlaylistItem> saved = co_await std::move(closing);
    // A cancelled dialog gives nullopt; otherwise the build callback has already filled out.
    if (!saved) co_return std::nullopt;
    co_return *out;
}

} // namespace vp
