/*
 * Fills an OverlayDialog with a file button, a paste area and an error line, and drives it through
 * an ImportState object parented to the dialog. Picking a file and pressing the import button both
 * set a busy flag that disables both buttons, await a BirthdayListReader coroutine, and on success
 * store the list in a shared result and accept the dialog. show() holds the same shared result, so
 * it can read the list after the dialog and its state object are gone. Failures and empty reads
 * only re-enable the buttons and show a message; the dialog stays open.
 */
#include "ui/item_dialogs/info/birthday_import_dialog.h"

#include "models/modules/birthday_import.h"
#include "platform/clock.h"
#include "platform/file_picker.h"
#include "services/storage/birthday_list_reader.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"
#include "ui/kit/material_icons.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/still_shown.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace vp {

namespace {

const QColor kErrorRed(0xB3, 0x26, 0x1E);
// Added to BirthdayImportDialog::kWidth for the panel's maximum width, leaving room around the
// 440-pixel body (488 in all).
constexpr int kPanelPadding = 48;

QString noLineText()
{
    return QStringLiteral("Aucune ligne reconnue. Colonnes attendues : Prénom, Nom, Date "
                          "(jour/mois), Service — comme dans le fichier modèle.");
}

// Holds the dialog's widgets and busy state; parented to the dialog, so it is deleted with it.
class ImportState : public QObject
{
  public:
    using Result = std::shared_ptr<std::optional<QList<BirthdayEntry>>>;

    ImportState(OverlayDialog *dialog, const ItemDialogContext &context,
                std::chrono::milliseconds linkLimit, Result result)
        : QObject(dialog), m_dialog(dialog), m_context(context), m_linkLimit(linkLimit),
          m_result(std::move(result))
    {
        // The year is read once from the context's clock and passed to every reader call, so all
        // reads from this dialog use the same year.
        const QDateTime now = context.clock->now();
        m_currentYear = now.date().year();
        QWidget *body = dialog->body();
        QVBoxLayout *column = dialog->bodyLayout();
        column->addWidget(makeDialogTitle(QStringLiteral("Importer une liste"), body));

        m_pick = new QPushButton(
            materialIcon(QStringLiteral("table_chart"), QColor(0x0B, 0x3D, 0x5C), 18),
            QStringLiteral("Choisir le fichier (Excel ou CSV)"), body);
        m_pick->setObjectName(QStringLiteral("pickFileButton"));
        applyOutlinedButtonStyle(m_pick);
        connect(m_pick, &QPushButton::clicked, this, [this] { pickFile(); });
        column->addWidget(m_pick);

        column->addWidget(makeGreyNote(
            QStringLiteral("Ou collez ici le lien d’un Google Sheet publié au format CSV (Fichier "
                           "> Partager > Publier sur le Web), ou une personne par ligne : Prénom "
                           "; Service ; jour/mois."),
            body));

        m_text = new QPlainTextEdit(body);
        m_text->setObjectName(QStringLiteral("pasteField"));
        m_text->setPlaceholderText(
            QStringLiteral("Léa ; Comptabilité ; 07/11\nMarc ; Accueil ; 3 mars"));
        // The paste area ranges from four to eight text lines plus 16 pixels; at a 20-pixel line
        // spacing that is 96 to 176 pixels.
        const int line = m_text->fontMetrics().lineSpacing();
        m_text->setMinimumHeight(line * 4 + 16);
        m_text->setMaximumHeight(line * 8 + 16);
        column->addWidget(m_text);

        m_error = new QLabel(body);
        m_error->setObjectName(QStringLiteral("importError"));
        m_error->setTextFormat(Qt::PlainText);
        m_error->setWordWrap(true);
        m_error->setStyleSheet(QStringLiteral("color: %1;").arg(kErrorRed.name()));
        column->addWidget(m_error);

        auto *cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        applyTextButtonStyle(cancel);
        connect(cancel, &QPushButton::clicked, dialog, &OverlayDialog::reject);
        m_go = new QPushButton(dialog);
        m_go->setObjectName(QStringLiteral("importButton"));
        applyFilledButtonStyle(m_go);
        connect(m_go, &QPushButton::clicked, this, [this] { go(); });
        dialog->footerLayout()->addStretch(1);
        dialog->footerLayout()->addWidget(cancel);
        dialog->footerLayout()->addWidget(m_go);
        dialog->setDefaultButton(cancel);
        dialog->setMaximumPanelWidth(BirthdayImportDialog::kWidth + kPanelPadding);
        body->setMinimumWidth(BirthdayImportDialog::kWidth);
        update();
    }

    // The dialog is gone (closed, or the window with it): a workbook still being read is given
    // up, so neither the user nor the program's exit waits for it.
    ~ImportState() override { m_stop->store(true); }

  private:
    void setBusy(bool busy)
    {
        m_busy = busy;
        update();
    }

    void setError(const QString &text)
    {
        m_error->setText(text);
        update();
    }

    // The one place that maps state to widgets: both buttons follow m_busy, and the error line is
    // shown only while it has text.
    void update()
    {
        m_pick->setEnabled(!m_busy);
        m_go->setEnabled(!m_busy);
        m_go->setText(m_busy ? QStringLiteral("Lecture…") : QStringLiteral("Importer le texte"));
        m_error->setVisible(!m_error->text().isEmpty());
    }

    QCoro::Task<> pickFile()
    {
        // A second pick while reading, or a context without a file picker, does nothing.
        if (m_busy || !m_context.files) co_return;
        // The QPointer is checked after each await, since the dialog, and this object with it, may
        // be deleted while the coroutine is suspended.
        QPointer<ImportState> self(this);
        setBusy(true);
        setError({});
        QCoro::Task<std::optional<QString>> picking = m_context.files->pickFile(
            m_dialog, QStringLiteral("Importer une liste"),
            {FileTypeFilter{
                QStringLiteral("Excel ou CSV"),
                {QStringLiteral("xlsx"), QStringLiteral("csv"), QStringLiteral("txt")}}});
        const std::optional<QString> path = co_await std::move(picking);
        if (!stillShown(self)) co_return;
        // A cancelled picker only ends the busy state; the earlier error was already cleared
        // above.
        if (!path) {
            setBusy(false);
            co_return;
        }
        QList<BirthdayEntry> people;
        try {
            QCoro::Task<QList<BirthdayEntry>> reading =
                BirthdayListReader::readFile(*path, m_currentYear, m_stop);
            people = co_await std::move(reading);
        } catch (const BirthdayListError &error) {
            if (stillShown(self)) fail(error.message());
            co_return;
        }
        if (stillShown(self)) done(std::move(people));
    }

    QCoro::Task<> go()
    {
        if (m_busy) co_return;
        // Whitespace around the text is dropped before deciding whether it is a link.
        const QString text = m_text->toPlainText().trimmed();
        QPointer<ImportState> self(this);
        setBusy(true);
        setError({});
        QList<BirthdayEntry> people;
        try {
            QCoro::Task<QList<BirthdayEntry>> reading =
                BirthdayListReader::isLink(text)
                    ? BirthdayListReader::fetchLink(QUrl(text, QUrl::StrictMode), m_currentYear,
                                                    m_context.lookups.options, m_linkLimit)
                    : BirthdayListReader::readText(text, m_currentYear);
            people = co_await std::move(reading);
        } catch (const BirthdayListError &error) {
            if (stillShown(self)) fail(error.message());
            co_return;
        }
        if (stillShown(self)) done(std::move(people));
    }

    void fail(const QString &text)
    {
        setBusy(false);
        setError(text);
    }

    void done(QList<BirthdayEntry> people)
    {
        // An empty result counts as a failure: the dialog stays open with the expected-columns
        // message instead of accepting with nothing.
        if (people.isEmpty()) {
            fail(noLineText());
            return;
        }
        *m_result = std::move(people);
        m_dialog->accept();
    }

    OverlayDialog *m_dialog;
    ItemDialogContext m_context;
    std::chrono::milliseconds m_linkLimit;
    Result m_result;
    int m_currentYear = 0;
    bool m_busy = false;
    // Shared with the file reader so it outlives this object; only the destructor sets it.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    QPushButton *m_pick = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_go = nullptr;
};

} // namespace

QCoro::Task<std::optional<QList<BirthdayEntry>>>
BirthdayImportDialog::show(QWidget *parent, ItemDialogContext context,
                           std::chrono::milliseconds linkLimit)
{
    auto *dialog = new OverlayDialog(parent, OverlayDialog::Placement::centre);
    dialog->setObjectName(QStringLiteral("birthdayImportDialog"));
    // Created here and shared with ImportState, so the list survives the dialog's deletion; it
    // stays empty unless done() fills it.
    auto result = std::make_shared<std::optional<QList<BirthdayEntry>>>();
    // Not leaked: its parent is the dialog, which deletes it.
    new ImportState(dialog, context, linkLimit, result);
    QCoro::Task<int> running = dialog->run();
    const int outcome = co_await std::move(running);
    // Any outcome other than Accepted, such as cancelling, yields no list.
    if (outcome != OverlayDialog::Accepted) co_return std::nullopt;
    co_return *result;
}

} // namespace vp
