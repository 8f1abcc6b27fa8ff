/*
 * Builds the common frame of the module dialogs: an ItemDialog whose column receives, in order, a
 * hidden preview slot, the optional round-screen note, the m_fields layout for the module's own
 * fields, and the duration row. A module fills fields() and hands setPreview() a builder. Each
 * rebuildPreview() then deletes the old preview widget and builds a new one inside the slot. The
 * ModuleDialog object is parented to its ItemDialog, which therefore deletes it.
 */
#include "ui/item_dialogs/module_dialog.h"

#include "models/modules/module_settings.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/kit/dialog_notes.h"
#include "ui/kit/duration_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vp {

ItemDialogConfig ModuleDialog::itemConfig(const ModuleDialogConfig &config)
{
    ItemDialogConfig item;
    item.objectName = config.objectName;
    item.addTitle = titleFor(config.title, false);
    item.editTitle = titleFor(config.title, true);
    item.saveLabel = ItemDialogConfig::SaveLabel::alwaysSave;
    item.contentWidth = config.contentWidth;
    return item;
}

QString ModuleDialog::titleFor(const QString &title, bool editing)
{
    // For example, "Horloge" becomes "Ajouter : Horloge" when adding a module and stays "Horloge"
    // when editing one.
    return editing ? title : QStringLiteral("Ajouter : ") + title;
}

QString ModuleDialog::roundNoteText()
{
    return QStringLiteral("Fait pour l'écran rond (1280 × 1280) : tout tient dans le cercle.");
}

ModuleDialog::ModuleDialog(QWidget *parent, const ModuleDialogConfig &config,
                           const std::optional<PlaylistItem> &initial)
    : QObject(nullptr)
{
    const bool editing = initial.has_value();
    m_dialog = new ItemDialog(parent, itemConfig(config), editing);
    setParent(m_dialog);
    QVBoxLayout *column = m_dialog->column();
    QWidget *parentWidget = m_dialog->body();

    m_previewSlot = new QWidget(parentWidget);
    m_previewSlot->setObjectName(QStringLiteral("previewSlot"));
    auto *slotLayout = new QVBoxLayout(m_previewSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setAlignment(Qt::AlignHCenter);
    // The slot stays hidden until a builder returns a widget.
    m_previewSlot->hide();
    column->addWidget(m_previewSlot);

    if (config.roundNote) {
        QLabel *note = makeGreyNote(roundNoteText(), parentWidget, 12, true);
        note->setObjectName(QStringLiteral("roundNote"));
        column->addWidget(note);
    }

    m_fields = new QVBoxLayout;
    m_fields->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_fields);

    const ModuleDuration durations = ModuleSettings::durationFor(config.rawType);
    // An edited item that has a duration shows it; otherwise the row starts at the initial value
    // for the module's raw type.
    const int shown = initial && initial->durationSec ? *initial->durationSec : durations.initial;
    m_duration =
        new DurationRow(shown, durations.fallback, ModuleSettings::kLowestDuration, parentWidget);
    m_duration->setLabel(QStringLiteral("Durée d'affichage (secondes)"));
    column->addWidget(m_duration);
}

QWidget *ModuleDialog::body() const
{
    return m_dialog->body();
}

void ModuleDialog::setPreview(std::function<QWidget *(QWidget *parent)> build)
{
    m_build = std::move(build);
    rebuildPreview();
}

void ModuleDialog::rebuildPreview()
{
    if (!m_build) return;
    // Nothing inside the preview sends signals, so it can go at once.
    delete m_preview;
    m_preview = m_build(m_previewSlot);
    if (m_preview) {
        m_preview->setObjectName(QStringLiteral("modulePreview"));
        m_previewSlot->layout()->addWidget(m_preview);
        m_preview->show();
    }
    // A builder that returns null hides the slot, so no empty gap is left above the fields.
    m_previewSlot->setVisible(m_preview != nullptr);
}

QLineEdit *ModuleDialog::durationField() const
{
    return m_duration->field();
}

int ModuleDialog::durationSec() const
{
    return m_duration->seconds();
}

} // namespace vp
