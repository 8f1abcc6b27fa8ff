#pragma once

// The frame of the module dialogs (round clock and weather, round modules, world clock, day
// information, birthdays, finance): an `ItemDialog` set up the way every module dialog is, with
// the preview slot, the round-screen note, the dialog's own fields and the duration field last.
//
//     auto *frame = new ModuleDialog(parent, {.objectName = u"worldClockDialog"_s,
//                                             .title = u"Horloge mondiale"_s,
//                                             .rawType = rawType}, initial);
//     frame->setPreview([this](QWidget *parent) { return makePreview(parent); });
//     frame->fields()->addWidget(...);             // the module's own fields
//     frame->dialog()->setValidity([this] { return canSave(); });
//     frame->dialog()->setBuild([this] { return ModuleSettings::saveInfo(...,
//                                                    frame->durationSec(), ...); });
//     co_return co_await frame->dialog()->result();
//
// Call rebuildPreview() after every change of a value the preview shows. The settings map itself
// is read and written with ModuleSettings (models/modules/module_settings.h).

#include "models/playlist_item.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace vp {

class DurationRow;
class ItemDialog;
struct ItemDialogConfig;

struct ModuleDialogConfig
{
    QString objectName{};
    // The module's French title; a new module's dialog puts "Ajouter : " in front of it.
    QString title{};
    // Picks the duration field's default and fallback.
    QString rawType{};
    // The round dialogs say under the preview that everything fits in the circle.
    bool roundNote = false;
    std::optional<int> contentWidth{};
};

// Lives as long as its dialog, which owns it.
class ModuleDialog : public QObject
{
    Q_OBJECT

  public:
    ModuleDialog(QWidget *parent, const ModuleDialogConfig &config,
                 const std::optional<PlaylistItem> &initial);

    ItemDialog *dialog() const { return m_dialog; }
    // Where the module's own fields go: under the preview and the note, above the duration.
    QVBoxLayout *fields() const { return m_fields; }
    QWidget *body() const;

    // The preview: `build` makes it afresh, under the given parent, on each rebuildPreview().
    void setPreview(std::function<QWidget *(QWidget *parent)> build);
    void rebuildPreview();
    QWidget *preview() const { return m_preview; }

    DurationRow *duration() const { return m_duration; }
    QLineEdit *durationField() const;
    // The seconds to save: the typed whole number when at least 3, else the module's fallback.
    int durationSec() const;

    static ItemDialogConfig itemConfig(const ModuleDialogConfig &config);
    static QString titleFor(const QString &title, bool editing);
    static QString roundNoteText();

  private:
    ItemDialog *m_dialog = nullptr;
    QWidget *m_previewSlot = nullptr;
    QPointer<QWidget> m_preview;
    QVBoxLayout *m_fields = nullptr;
    DurationRow *m_duration = nullptr;
    std::function<QWidget *(QWidget *)> m_build;
};

} // namespace vp
