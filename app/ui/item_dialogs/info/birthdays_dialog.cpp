/*
 * Builds the birthday board editor inside a ModuleDialog: a help card with export and import, the
 * list of people, display choices, a short message, a weekend switch and a background colour. A
 * BirthdaysState object parented to the dialog holds a BirthdayBoardForm that every control writes
 * into. After list and chip changes, rebuild() redraws the rows, the count and the chip selections
 * from that form and asks the dialog to refresh. Adding, editing, importing and exporting are
 * coroutines that check the state still exists after each await, and saving turns the form, with
 * the message read fresh from its field, into a PlaylistItem.
 */
#include "ui/item_dialogs/info/birthdays_dialog.h"

#include "models/item_kind.h"
#include "models/modules/birthday_board_form.h"
#include "models/modules/birthday_entry.h"
#include "models/modules/birthday_import.h"
#include "models/modules/info_item.h"
#include "models/modules/module_settings.h"
#include "platform/file_picker.h"
#include "services/storage/birthday_list_reader.h"
#include "services/storage/media_store.h"
#include "ui/item_dialogs/info/birthday_import_dialog.h"
#include "ui/item_dialogs/info/person_dialog.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_dialog.h"
#include "ui/kit/alert_dialog.h"
#include "ui/kit/choice_chip.h"
#include "ui/kit/color_picker_field.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/picture_reader.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/still_shown.h"
#include "ui/kit/switch_row.h"
#include "utils/french_number.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace vp {

namespace {

// Side of the square pixmap each avatar is drawn into, and the base of a row's minimum height (32
// + 12 = 44).
constexpr int kAvatarSize = 32;

// Indexed by month minus one; row dates assume months from 1 to 12.
const QStringList &shortMonths()
{
    static const QStringList names{
        QStringLiteral("janv."), QStringLiteral("févr."), QStringLiteral("mars"),
        QStringLiteral("avr."),  QStringLiteral("mai"),   QStringLiteral("juin"),
        QStringLiteral("juil."), QStringLiteral("août"),  QStringLiteral("sept."),
        QStringLiteral("oct."),  QStringLiteral("nov."),  QStringLiteral("déc.")};
    return names;
}

// The round avatar of a row: the photo when its file is there, else the initial.
QPixmap avatarOf(const BirthdayEntry &person)
{
    QPixmap pixmap(kAvatarSize, kAvatarSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(pixmap.rect()));
    // Everything drawn after the clip stays inside the circle, so the square fill and the photo
    // come out round.
    painter.setClipPath(circle);
    painter.fillRect(pixmap.rect(), QColor(0xD8, 0xE2, 0xEC));
    // A person without a photo path skips the reader and gets the initial.
    if (person.photoPath) {
        // The shared reader may return nothing for a picture not yet decoded; the null image then
        // falls through to the initial.
        const QImage image = PictureReader::shared()
                                 .picture(*person.photoPath, pixmap.size(), PictureShape::cover)
                                 .value_or(QImage());
        if (!image.isNull()) {
            // Scaling by expanding covers the whole circle and the offsets centre the overflow: a
            // 64×48 image becomes about 43×32 and is drawn at x = -5.
            const QImage scaled = image.scaled(pixmap.size(), Qt::KeepAspectRatioByExpanding,
                                               Qt::SmoothTransformation);
            painter.drawImage((kAvatarSize - scaled.width()) / 2,
                              (kAvatarSize - scaled.height()) / 2, scaled);
            return pixmap;
        }
    }
    painter.setPen(QColor(0x0B, 0x3D, 0x5C));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    // The first character of the name, upper-cased; an empty name draws nothing on the grey disc.
    painter.drawText(pixmap.rect(), Qt::AlignCenter, person.name.left(1).toUpper());
    return pixmap;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Clicks pass through the label to the row button beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Lives as a child of the module's dialog and is deleted with it; its coroutines hold a QPointer
// to it and stop after an await if it is gone.
class BirthdaysState : public QObject
{
  public:
    BirthdaysState(ModuleDialog *frame, const ItemDialogContext &context,
                   std::optional<PlaylistItem> initial, bool round)
        : QObject(frame->dialog()), m_frame(frame), m_context(context),
          m_initial(std::move(initial)),
          m_opened(m_initial ? InfoItem::moduleConfig(*m_initial) : Json::object()),
          m_form(BirthdayBoardForm::read(m_initial, round, MediaStore::hasFile))
    {
        QWidget *body = frame->body();
        QVBoxLayout *fields = frame->fields();
        fields->addWidget(makeGreyNote(
            QStringLiteral("Le jour J, l'écran affiche le prénom, le service et votre petit mot. "
                           "Les autres jours, l'élément est simplement sauté. L’année de "
                           "naissance est facultative et ne s’affiche que si vous le choisissez ; "
                           "avec l’accord des personnes concernées."),
            body));
        fields->addWidget(makeListCard(body));

        // The count and empty-state labels start blank; rebuild() at the end of the constructor
        // fills them.
        m_count = makeGreyNote(QString(), body);
        m_count->setObjectName(QStringLiteral("peopleCount"));
        fields->addWidget(m_count);
        // Shown by rebuild() only while the list is empty.
        m_empty = new QLabel(QStringLiteral("Aucune personne pour l’instant."), body);
        m_empty->setObjectName(QStringLiteral("noPeople"));
        m_empty->setStyleSheet(QStringLiteral("font-style: italic;"));
        fields->addWidget(m_empty);
        // The rows get a layout of their own so rebuild() can empty and refill it without touching
        // the other fields.
        m_rows = new QVBoxLayout;
        m_rows->setSpacing(2);
        fields->addLayout(m_rows);

        auto *add =
            new QPushButton(materialIcon(QStringLiteral("add"), QColor(0x0B, 0x3D, 0x5C), 18),
                            QStringLiteral("Ajouter une personne"), body);
        add->setObjectName(QStringLiteral("addPersonButton"));
        applyTextButtonStyle(add);
        // No index means the edited person will be appended.
        connect(add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
        fields->addWidget(add, 0, Qt::AlignLeft);

        fields->addWidget(makeGreyNote(QStringLiteral("Nom affiché"), body));
        fields->addLayout(makeChips(BirthdayBoardForm::nameStyles(), QStringLiteral("nameStyle_"),
                                    &m_form.nameStyle, m_nameChips));

        fields->addWidget(new QLabel(QStringLiteral("Petit mot"), body));
        m_message = new QPlainTextEdit(m_form.message, body);
        m_message->setObjectName(QStringLiteral("messageField"));
        m_message->setTabChangesFocus(true);
        // Two text lines plus 16 pixels, fixed so the field never grows.
        m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 2 + 16);
        connect(m_message, &QPlainTextEdit::textChanged, this, [this] { limitMessage(); });
        // Called once so that a stored message longer than the limit is cut as soon as the dialog
        // opens.
        limitMessage();
        fields->addWidget(m_message);

        fields->addWidget(makeGreyNote(QStringLiteral("Année de naissance à l’écran"), body));
        fields->addLayout(makeChips(BirthdayBoardForm::yearStyles(), QStringLiteral("yearStyle_"),
                                    &m_form.yearStyle, m_yearChips));
        fields->addWidget(
            makeGreyNote(QStringLiteral("Seulement pour les personnes dont l’année "
                                        "est indiquée ; par défaut, jamais affichée."),
                         body));

        auto *weekend = new SwitchRow(
            QStringLiteral("Week-end : fêter le vendredi"),
            QStringLiteral("Les anniversaires du samedi et du dimanche s’affichent le vendredi, "
                           "avec leur jour (« samedi 8 »)."),
            m_form.weekend, body);
        weekend->setObjectName(QStringLiteral("weekendSwitch"));
        // The switch writes straight into the form; nothing else needs redrawing.
        connect(weekend, &SwitchRow::toggled, this, [this](bool on) { m_form.weekend = on; });
        fields->addWidget(weekend);

        auto *bg = new ColorPickerField(
            QStringLiteral("Fond"), m_form.bg, [this](const QColor &c) { m_form.bg = c; }, body);
        bg->setObjectName(QStringLiteral("bgColor"));
        fields->addWidget(bg);

        // Saving is allowed only while the form's canSave() holds; the dialog calls save() to
        // build the item.
        frame->dialog()->setValidity([this] { return m_form.canSave(); });
        frame->dialog()->setBuild([this] { return save(); });
        // Draws the first rows, the count and the chip selections.
        rebuild();
    }

  private:
    QWidget *makeListCard(QWidget *body)
    {
        auto *card = new QFrame(body);
        card->setObjectName(QStringLiteral("listCard"));
        card->setStyleSheet(
            QStringLiteral("QFrame#listCard { background: #F1F5F9; border-radius: 12px; }"));
        auto *layout = new QVBoxLayout(card);
        auto *heading = new QLabel(QStringLiteral("Beaucoup de personnes ?"), card);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        layout->addWidget(heading);
        for (const char16_t *line :
             {u"1. Enregistrez le fichier modèle (Prénom, Nom, Date, Service).",
              u"2. Remplissez-le dans Excel ou Google Sheets.",
              u"3. Importez-le : la liste se remplit, et reste modifiable ici."}) {
            layout->addWidget(makeGreyNote(QString::fromUtf16(line), card));
        }
        auto *buttons = new QHBoxLayout;
        // Its text is left empty here; rebuild() sets it to the template or export label depending
        // on the list size.
        m_export =
            new QPushButton(materialIcon(QStringLiteral("download"), QColor(0x0B, 0x3D, 0x5C), 18),
                            QString(), card);
        m_export->setObjectName(QStringLiteral("exportButton"));
        applyOutlinedButtonStyle(m_export);
        connect(m_export, &QPushButton::clicked, this, [this] { exportList(); });
        auto *import =
            new QPushButton(materialIcon(QStringLiteral("upload"), QColor(0x0B, 0x3D, 0x5C), 18),
                            QStringLiteral("Importer"), card);
        import->setObjectName(QStringLiteral("importButton"));
        applyOutlinedButtonStyle(import);
        connect(import, &QPushButton::clicked, this, [this] { importList(); });
        buttons->addWidget(m_export);
        buttons->addWidget(import);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        return card;
    }

    // Each chip writes its value through the pointer into a form field and calls rebuild(), which
    // reselects the chips by comparing their object names with prefix + value.
    QHBoxLayout *makeChips(const QList<BirthdayBoardChoice> &choices, const QString &prefix,
                           QString *value, QList<ChoiceChip *> &chips)
    {
        auto *row = new QHBoxLayout;
        for (const BirthdayBoardChoice &choice : choices) {
            auto *chip = new ChoiceChip(choice.label, QString(), m_frame->body());
            // Object names double as the selection key, so each choice value must be unique within
            // its prefix.
            chip->setObjectName(prefix + choice.value);
            const QString picked = choice.value;
            // The pointer targets a member of m_form, which lives as long as this object, and this
            // object also owns the connection.
            connect(chip, &ChoiceChip::clicked, this, [this, value, picked] {
                *value = picked;
                rebuild();
            });
            chips.append(chip);
            row->addWidget(chip);
        }
        row->addStretch(1);
        return row;
    }

    void limitMessage()
    {
        const QString text = m_message->toPlainText();
        // Length is counted in UTF-16 code units, as QString::size() does.
        if (text.size() <= BirthdaysDialog::kMessageLength) return;
        // Blocks textChanged so that setting the cut text does not re-enter this function.
        const QSignalBlocker block(m_message);
        // Rewriting the text loses the cursor position, so the cursor is moved back to the end.
        m_message->setPlainText(text.left(BirthdaysDialog::kMessageLength));
        m_message->moveCursor(QTextCursor::End);
    }

    QWidget *makeRow(int index)
    {
        // The reference is used only during this call; rows are rebuilt rather than kept in step
        // with the list.
        const BirthdayEntry &person = m_form.people[index];
        auto *row = new QPushButton(m_frame->body());
        row->setObjectName(QStringLiteral("personRow"));
        row->setProperty("index", index);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(kAvatarSize + 12);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(4, 4, 4, 4);
        auto *avatar = new QLabel(row);
        avatar->setObjectName(QStringLiteral("avatar"));
        avatar->setPixmap(avatarOf(person));
        // A large photo is decoded off the UI thread: the initial stands until it is there.
        if (person.photoPath) {
            // The connection's context is the avatar label, so it ends when rebuild() deletes the
            // row.
            connect(&PictureReader::shared(), &PictureReader::ready, avatar,
                    [avatar, person](const QString &path) {
                        // Every ready signal is checked against this row's photo path; other paths
                        // are ignored.
                        if (path == person.photoPath) avatar->setPixmap(avatarOf(person));
                    });
        }
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(avatar);

        QLabel *name = plainLabel(person.fullName(), row);
        name->setObjectName(QStringLiteral("personName"));
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        line->addWidget(name);
        if (!person.team.isEmpty()) {
            QLabel *team = plainLabel(QStringLiteral(" · ") + person.team, row);
            team->setObjectName(QStringLiteral("personTeam"));
            line->addWidget(team);
        }
        if (person.year) {
            QLabel *year = plainLabel(QStringLiteral(" · ") + QString::number(*person.year), row);
            year->setObjectName(QStringLiteral("personYear"));
            year->setStyleSheet(QStringLiteral("color: #9AA3AD;"));
            line->addWidget(year);
        }
        line->addStretch(1);
        QLabel *date = plainLabel(
            QString::number(person.day) + QLatin1Char(' ') + shortMonths()[person.month - 1], row);
        date->setObjectName(QStringLiteral("personDate"));
        line->addWidget(date);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removePersonButton"));
        remove->setIcon(materialIcon(QStringLiteral("close"), QColor(0x55, 0x5F, 0x6A), 16));
        remove->setToolTip(QStringLiteral("Retirer"));
        remove->setAutoRaise(true);
        line->addWidget(remove);

        // The row and its remove button capture the index at build time; rebuild() after every
        // list change keeps those indices current.
        connect(row, &QPushButton::clicked, this, [this, index] { edit(index); });
        connect(remove, &QToolButton::clicked, this, [this, index] {
            // The bound check skips an index past the end; the list is redrawn either way.
            if (index < m_form.people.size()) m_form.people.removeAt(index);
            rebuild();
        });
        return row;
    }

    void rebuild()
    {
        // Rows are made again from the list; the old ones go once their click is over.
        while (QLayoutItem *item = m_rows->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                // Hiding takes the row off screen immediately, before its deferred deletion.
                widget->hide();
                widget->deleteLater();
            }
            // Deletes only the layout item; the widget is left to deleteLater.
            delete item;
        }
        for (int i = 0; i < m_form.people.size(); ++i) {
            QWidget *row = makeRow(i);
            m_rows->addWidget(row);
            // Rows added while the dialog is already showing need an explicit show().
            row->show();
        }
        m_count->setText(QStringLiteral("Personnes (%1)").arg(frenchInteger(m_form.people.size())));
        m_empty->setVisible(m_form.people.isEmpty());
        m_export->setText(m_form.people.isEmpty() ? QStringLiteral("Fichier modèle")
                                                  : QStringLiteral("Exporter la liste"));
        for (ChoiceChip *chip : m_nameChips)
            chip->setSelected(chip->objectName() ==
                              QStringLiteral("nameStyle_") + m_form.nameStyle);
        for (ChoiceChip *chip : m_yearChips)
            chip->setSelected(chip->objectName() ==
                              QStringLiteral("yearStyle_") + m_form.yearStyle);
        // Asks the dialog to refresh, so its validity follows the new list.
        m_frame->dialog()->refresh();
    }

    QCoro::Task<> edit(std::optional<int> index)
    {
        QPointer<BirthdaysState> self(this);
        std::optional<BirthdayEntry> current;
        // An index past the end, or no index, opens an empty person dialog.
        if (index && *index < m_form.people.size()) current = m_form.people[*index];
        QCoro::Task<std::optional<BirthdayEntry>> editing =
            PersonDialog::show(m_frame->dialog(), m_context, current);
        std::optional<BirthdayEntry> person = co_await std::move(editing);
        // Cancelling the person dialog, or this editor closing meanwhile, changes nothing.
        if (!stillShown(self) || !person) co_return;
        // The index is checked again after the await, since the list may have shrunk during
        // editing; if the index is gone, the person is appended instead.
        if (index && *index < m_form.people.size()) {
            m_form.people[*index] = std::move(*person);
        } else {
            m_form.people.append(std::move(*person));
        }
        // The list is sorted again after each edit, so a changed date moves the row.
        sortBirthdays(m_form.people);
        rebuild();
    }

    void snack(const QString &text) { showSnackBar(m_frame->dialog(), text); }

    QCoro::Task<> importList()
    {
        QPointer<BirthdaysState> self(this);
        QCoro::Task<std::optional<QList<BirthdayEntry>>> importing =
            BirthdayImportDialog::show(m_frame->dialog(), m_context);
        const std::optional<QList<BirthdayEntry>> read = co_await std::move(importing);
        // An empty import is ignored, though the import dialog itself completes only with people.
        if (!stillShown(self) || !read || read->isEmpty()) co_return;
        bool replace = false;
        // With an empty current list there is nothing to replace, so the people are added without
        // asking.
        if (!m_form.people.isEmpty()) {
            QCoro::Task<std::optional<int>> asking = askChoice(
                m_frame->dialog(),
                frenchInteger(read->size()) + QStringLiteral(" personne(s) trouvée(s)"),
                QStringLiteral("Remplacer la liste actuelle (fichier mis à jour), ou ajouter ces "
                               "personnes à la liste ?"),
                {QStringLiteral("Annuler"), QStringLiteral("Ajouter"),
                 QStringLiteral("Remplacer")});
            const std::optional<int> choice = co_await std::move(asking);
            // Choice indices follow the button list: 0 is Annuler, 1 Ajouter, 2 Remplacer.
            if (!stillShown(self) || !choice || *choice == 0) co_return;
            replace = *choice == 2;
        }
        // mergeBirthdays builds the new list and reports how many people were added, which the
        // snack bar shows when not replacing.
        BirthdayMerge merge = mergeBirthdays(m_form.people, *read, replace);
        m_form.people = std::move(merge.people);
        rebuild();
        snack(replace
                  ? QStringLiteral("Liste remplacée : %1 personne(s).")
                        .arg(frenchInteger(m_form.people.size()))
                  : QStringLiteral("%1 personne(s) ajoutée(s).").arg(frenchInteger(merge.added)));
    }

    QCoro::Task<> exportList()
    {
        QPointer<BirthdaysState> self(this);
        if (!m_context.files) co_return;
        // Whether the list is empty is noted before the await, and it chooses the snack-bar
        // wording afterwards.
        const bool model = m_form.people.isEmpty();
        // The CSV bytes are built before the file name is asked for, so they reflect the list at
        // the moment of the click.
        const QByteArray bytes = TableFile::writeCsv(birthdayExportRows(m_form.people));
        QCoro::Task<std::optional<QString>> choosing = m_context.files->pickSaveName(
            m_frame->dialog(), QStringLiteral("Enregistrer la liste des anniversaires"),
            QStringLiteral("anniversaires.csv"), QStringLiteral("csv"),
            {FileTypeFilter{QStringLiteral("CSV"), {QStringLiteral("csv")}}});
        const std::optional<QString> path = co_await std::move(choosing);
        if (!stillShown(self) || !path) co_return;
        try {
            // Write errors arrive as BirthdayListError and are only shown in a snack bar.
            saveBirthdayList(*path, bytes);
        } catch (const BirthdayListError &error) {
            snack(error.message());
            co_return;
        }
        snack(model ? QStringLiteral("Modèle enregistré : ouvrez-le dans Excel ou Google Sheets, "
                                     "remplissez-le, puis « Importer ».")
                    : QStringLiteral("Liste enregistrée : complétez-la dans Excel ou Google "
                                     "Sheets, puis « Importer »."));
    }

    PlaylistItem save() const
    {
        // Works on a copy so save() stays const; the message is read from the field because the
        // form's copy is never updated as the user types.
        BirthdayBoardForm form = m_form;
        form.message = m_message->toPlainText();
        // The duration comes from the module frame, not from the form.
        return form.save(m_context.keys, m_opened, m_frame->durationSec(), m_initial);
    }

    ModuleDialog *m_frame;
    ItemDialogContext m_context;
    std::optional<PlaylistItem> m_initial;
    ModuleSettings m_opened;
    BirthdayBoardForm m_form;
    QLabel *m_count = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QPushButton *m_export = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QList<ChoiceChip *> m_nameChips;
    QList<ChoiceChip *> m_yearChips;
};

} // namespace

QCoro::Task<std::optional<PlaylistItem>> BirthdaysDialog::show(QWidget *parent,
                                                               ItemDialogContext context,
                                                               std::optional<PlaylistItem> initial,
                                                               bool round)
{
    ModuleDialogConfig config;
    config.objectName = QStringLiteral("birthdaysDialog");
    config.title = round ? QStringLiteral("Anniversaires (rond)") : QStringLiteral("Anniversaires");
    // The round flag chooses the title, the raw type and how the form is read.
    config.rawType = rawTypeOf(round ? KindId::roundBirthdays : KindId::birthdays);
    config.contentWidth = kWidth;
    auto *frame = new ModuleDialog(parent, config, initial);
    // Parented to the dialog through the frame, so no owner is kept here.
    new BirthdaysState(frame, context, std::move(initial), round);
    QCoro::Task<std::optional<PlaylistItem>> closing = frame->dialog()->result();
    // Awaits the dialog's own result, which save() feeds through the build callback.
    co_return co_await std::move(closing);
}

} // namespace vp
