#include "ui/item_dialogs/info/birthdays_dialog.h"

#include "models/item_kind.h"
#include "models/modules/birthday_entry.h"
#include "models/modules/birthday_import.h"
#include "models/modules/info_item.h"
#include "models/modules/module_settings.h"
#include "platform/file_picker.h"
#include "services/storage/birthday_list_reader.h"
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

#include <QFileInfo>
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

const QColor kDefaultBackground(0xEF, 0xE7, 0xFF);
constexpr int kAvatarSize = 32;

QString defaultMessage()
{
    return QStringLiteral("Toute l'équipe vous souhaite une belle journée");
}

const QStringList &shortMonths()
{
    static const QStringList names{
        QStringLiteral("janv."), QStringLiteral("févr."), QStringLiteral("mars"),
        QStringLiteral("avr."),  QStringLiteral("mai"),   QStringLiteral("juin"),
        QStringLiteral("juil."), QStringLiteral("août"),  QStringLiteral("sept."),
        QStringLiteral("oct."),  QStringLiteral("nov."),  QStringLiteral("déc.")};
    return names;
}

struct Choice
{
    QString value;
    QString label;
};

const QList<Choice> &nameStyles()
{
    static const QList<Choice> list{
        {QStringLiteral("first"), QStringLiteral("Prénom")},
        {QStringLiteral("initial"), QStringLiteral("Prénom + initiale")},
        {QStringLiteral("full"), QStringLiteral("Prénom et nom")}};
    return list;
}

const QList<Choice> &yearStyles()
{
    static const QList<Choice> list{{QStringLiteral("none"), QStringLiteral("Ne pas l’afficher")},
                                    {QStringLiteral("age"), QStringLiteral("L’âge (30 ans)")},
                                    {QStringLiteral("year"), QStringLiteral("L’année (1995)")}};
    return list;
}

QStringList valuesOf(const QList<Choice> &choices)
{
    QStringList values;
    for (const Choice &c : choices)
        values.append(c.value);
    return values;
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
    painter.setClipPath(circle);
    painter.fillRect(pixmap.rect(), QColor(0xD8, 0xE2, 0xEC));
    if (person.photoPath && QFileInfo::exists(*person.photoPath)) {
        const QImage image = PictureReader::shared()
                                 .picture(*person.photoPath, pixmap.size(), PictureShape::cover)
                                 .value_or(QImage());
        if (!image.isNull()) {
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
    painter.drawText(pixmap.rect(), Qt::AlignCenter, person.name.left(1).toUpper());
    return pixmap;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

class BirthdaysState : public QObject
{
  public:
    BirthdaysState(ModuleDialog *frame, const ItemDialogContext &context,
                   std::optional<PlaylistItem> initial, bool round)
        : QObject(frame->dialog()), m_frame(frame), m_context(context),
          m_initial(std::move(initial)), m_round(round),
          m_cfg(m_initial ? InfoItem::moduleConfig(*m_initial) : Json::object())
    {
        readPeople();
        m_weekend = m_cfg.boolean("weekend", true);
        m_nameStyle = m_cfg.oneOf("nameStyle", valuesOf(nameStyles()), QStringLiteral("first"));
        const QString oldAge =
            m_cfg.boolean("showAge", false) ? QStringLiteral("age") : QStringLiteral("none");
        m_yearStyle = m_cfg.oneOf("yearStyle", valuesOf(yearStyles()), oldAge);
        m_bg = m_cfg.color("bg", kDefaultBackground);

        QWidget *body = frame->body();
        QVBoxLayout *fields = frame->fields();
        fields->addWidget(makeGreyNote(
            QStringLiteral("Le jour J, l'écran affiche le prénom, le service et votre petit mot. "
                           "Les autres jours, l'élément est simplement sauté. L’année de "
                           "naissance est facultative et ne s’affiche que si vous le choisissez ; "
                           "avec l’accord des personnes concernées."),
            body));
        fields->addWidget(makeListCard(body));

        m_count = makeGreyNote(QString(), body);
        m_count->setObjectName(QStringLiteral("peopleCount"));
        fields->addWidget(m_count);
        m_empty = new QLabel(QStringLiteral("Aucune personne pour l’instant."), body);
        m_empty->setObjectName(QStringLiteral("noPeople"));
        m_empty->setStyleSheet(QStringLiteral("font-style: italic;"));
        fields->addWidget(m_empty);
        m_rows = new QVBoxLayout;
        m_rows->setSpacing(2);
        fields->addLayout(m_rows);

        auto *add =
            new QPushButton(materialIcon(QStringLiteral("add"), QColor(0x0B, 0x3D, 0x5C), 18),
                            QStringLiteral("Ajouter une personne"), body);
        add->setObjectName(QStringLiteral("addPersonButton"));
        applyTextButtonStyle(add);
        connect(add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
        fields->addWidget(add, 0, Qt::AlignLeft);

        fields->addWidget(makeGreyNote(QStringLiteral("Nom affiché"), body));
        fields->addLayout(
            makeChips(nameStyles(), QStringLiteral("nameStyle_"), &m_nameStyle, m_nameChips));

        fields->addWidget(new QLabel(QStringLiteral("Petit mot"), body));
        m_message = new QPlainTextEdit(m_cfg.text("message", defaultMessage()), body);
        m_message->setObjectName(QStringLiteral("messageField"));
        m_message->setTabChangesFocus(true);
        m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * 2 + 16);
        connect(m_message, &QPlainTextEdit::textChanged, this, [this] { limitMessage(); });
        limitMessage();
        fields->addWidget(m_message);

        fields->addWidget(makeGreyNote(QStringLiteral("Année de naissance à l’écran"), body));
        fields->addLayout(
            makeChips(yearStyles(), QStringLiteral("yearStyle_"), &m_yearStyle, m_yearChips));
        fields->addWidget(
            makeGreyNote(QStringLiteral("Seulement pour les personnes dont l’année "
                                        "est indiquée ; par défaut, jamais affichée."),
                         body));

        auto *weekend = new SwitchRow(
            QStringLiteral("Week-end : fêter le vendredi"),
            QStringLiteral("Les anniversaires du samedi et du dimanche s’affichent le vendredi, "
                           "avec leur jour (« samedi 8 »)."),
            m_weekend, body);
        weekend->setObjectName(QStringLiteral("weekendSwitch"));
        connect(weekend, &SwitchRow::toggled, this, [this](bool on) { m_weekend = on; });
        fields->addWidget(weekend);

        auto *bg = new ColorPickerField(
            QStringLiteral("Fond"), m_bg, [this](const QColor &c) { m_bg = c; }, body);
        bg->setObjectName(QStringLiteral("bgColor"));
        fields->addWidget(bg);

        frame->dialog()->setValidity([this] { return !m_people.isEmpty(); });
        frame->dialog()->setBuild([this] { return save(); });
        rebuild();
    }

  private:
    void readPeople()
    {
        BirthdayEntry::FileMap files;
        if (m_initial) {
            const Json *legal = json::find(m_initial->extra, "_legalFiles");
            if (legal && legal->is_object()) {
                for (const auto &entry : legal->items()) {
                    if (entry.value().is_string()) {
                        files.insert(json::toQString(entry.key()),
                                     json::toQString(entry.value().get<std::string>()));
                    }
                }
            }
        }
        const Json *people = json::find(m_cfg.opened(), "people");
        if (people && people->is_array()) {
            const BirthdayEntry::FileExists exists = [](const QString &path) {
                return QFileInfo(path).isFile();
            };
            for (const Json &value : *people) {
                if (std::optional<BirthdayEntry> person =
                        BirthdayEntry::fromJson(value, files, exists)) {
                    m_people.append(std::move(*person));
                }
            }
        }
        sortBirthdays(m_people);
    }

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

    QHBoxLayout *makeChips(const QList<Choice> &choices, const QString &prefix, QString *value,
                           QList<ChoiceChip *> &chips)
    {
        auto *row = new QHBoxLayout;
        for (const Choice &choice : choices) {
            auto *chip = new ChoiceChip(choice.label, QString(), m_frame->body());
            chip->setObjectName(prefix + choice.value);
            const QString picked = choice.value;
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
        if (text.size() <= BirthdaysDialog::kMessageLength) return;
        const QSignalBlocker block(m_message);
        m_message->setPlainText(text.left(BirthdaysDialog::kMessageLength));
        m_message->moveCursor(QTextCursor::End);
    }

    QWidget *makeRow(int index)
    {
        const BirthdayEntry &person = m_people[index];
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
            connect(&PictureReader::shared(), &PictureReader::ready, avatar,
                    [avatar, person](const QString &path) {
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

        connect(row, &QPushButton::clicked, this, [this, index] { edit(index); });
        connect(remove, &QToolButton::clicked, this, [this, index] {
            if (index < m_people.size()) m_people.removeAt(index);
            rebuild();
        });
        return row;
    }

    void rebuild()
    {
        // Rows are made again from the list; the old ones go once their click is over.
        while (QLayoutItem *item = m_rows->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        for (int i = 0; i < m_people.size(); ++i) {
            QWidget *row = makeRow(i);
            m_rows->addWidget(row);
            row->show();
        }
        m_count->setText(QStringLiteral("Personnes (%1)").arg(m_people.size()));
        m_empty->setVisible(m_people.isEmpty());
        m_export->setText(m_people.isEmpty() ? QStringLiteral("Fichier modèle")
                                             : QStringLiteral("Exporter la liste"));
        for (ChoiceChip *chip : m_nameChips)
            chip->setSelected(chip->objectName() == QStringLiteral("nameStyle_") + m_nameStyle);
        for (ChoiceChip *chip : m_yearChips)
            chip->setSelected(chip->objectName() == QStringLiteral("yearStyle_") + m_yearStyle);
        m_frame->dialog()->refresh();
    }

    QCoro::Task<> edit(std::optional<int> index)
    {
        QPointer<BirthdaysState> self(this);
        std::optional<BirthdayEntry> current;
        if (index && *index < m_people.size()) current = m_people[*index];
        QCoro::Task<std::optional<BirthdayEntry>> editing =
            PersonDialog::show(m_frame->dialog(), m_context, current);
        std::optional<BirthdayEntry> person = co_await std::move(editing);
        if (!stillShown(self) || !person) co_return;
        if (index && *index < m_people.size()) {
            m_people[*index] = std::move(*person);
        } else {
            m_people.append(std::move(*person));
        }
        sortBirthdays(m_people);
        rebuild();
    }

    void snack(const QString &text) { showSnackBar(m_frame->dialog(), text); }

    QCoro::Task<> importList()
    {
        QPointer<BirthdaysState> self(this);
        QCoro::Task<std::optional<QList<BirthdayEntry>>> importing =
            BirthdayImportDialog::show(m_frame->dialog(), m_context);
        const std::optional<QList<BirthdayEntry>> read = co_await std::move(importing);
        if (!stillShown(self) || !read || read->isEmpty()) co_return;
        bool replace = false;
        if (!m_people.isEmpty()) {
            QCoro::Task<std::optional<int>> asking = askChoice(
                m_frame->dialog(),
                QString::number(read->size()) + QStringLiteral(" personne(s) trouvée(s)"),
                QStringLiteral("Remplacer la liste actuelle (fichier mis à jour), ou ajouter ces "
                               "personnes à la liste ?"),
                {QStringLiteral("Annuler"), QStringLiteral("Ajouter"),
                 QStringLiteral("Remplacer")});
            const std::optional<int> choice = co_await std::move(asking);
            if (!stillShown(self) || !choice || *choice == 0) co_return;
            replace = *choice == 2;
        }
        BirthdayMerge merge = mergeBirthdays(m_people, *read, replace);
        m_people = std::move(merge.people);
        rebuild();
        snack(replace ? QStringLiteral("Liste remplacée : %1 personne(s).").arg(m_people.size())
                      : QStringLiteral("%1 personne(s) ajoutée(s).").arg(merge.added));
    }

    QCoro::Task<> exportList()
    {
        QPointer<BirthdaysState> self(this);
        if (!m_context.files) co_return;
        const bool model = m_people.isEmpty();
        const QByteArray bytes = TableFile::writeCsv(birthdayExportRows(m_people));
        QCoro::Task<std::optional<QString>> choosing = m_context.files->pickSaveName(
            m_frame->dialog(), QStringLiteral("Enregistrer la liste des anniversaires"),
            QStringLiteral("anniversaires.csv"), QStringLiteral("csv"),
            {FileTypeFilter{QStringLiteral("CSV"), {QStringLiteral("csv")}}});
        const std::optional<QString> path = co_await std::move(choosing);
        if (!stillShown(self) || !path) co_return;
        try {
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
        Json settings = m_cfg.copy();
        Json people = Json::array();
        Json files = Json::object();
        for (const BirthdayEntry &person : m_people) {
            people.push_back(person.toJson());
            if (person.photo && person.photoPath)
                files[json::toStd(*person.photo)] = json::toStd(*person.photoPath);
        }
        settings["people"] = std::move(people);
        const QString message = m_message->toPlainText().trimmed();
        settings["message"] = json::toStd(message.isEmpty() ? defaultMessage() : message);
        settings["weekend"] = m_weekend;
        settings["nameStyle"] = json::toStd(m_nameStyle);
        settings["yearStyle"] = json::toStd(m_yearStyle);
        ModuleSettings::setColor(settings, "bg", m_bg);
        const QString rawType = rawTypeOf(m_round ? KindId::roundBirthdays : KindId::birthdays);
        return ModuleSettings::saveInfo(m_context.keys, settings, m_frame->durationSec(), m_initial,
                                        rawType, ModuleSettings::Files::replace, files);
    }

    ModuleDialog *m_frame;
    ItemDialogContext m_context;
    std::optional<PlaylistItem> m_initial;
    bool m_round;
    ModuleSettings m_cfg;
    QList<BirthdayEntry> m_people;
    bool m_weekend = true;
    QString m_nameStyle;
    QString m_yearStyle;
    QColor m_bg;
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
    config.rawType = rawTypeOf(round ? KindId::roundBirthdays : KindId::birthdays);
    config.contentWidth = kWidth;
    auto *frame = new ModuleDialog(parent, config, initial);
    new BirthdaysState(frame, context, std::move(initial), round);
    QCoro::Task<std::optional<PlaylistItem>> closing = frame->dialog()->result();
    co_return co_await std::move(closing);
}

} // namespace vp
