/*
 * Builds the frame shared by the item dialogs and runs their save flow. save() checks the validity
 * rule. If picture copies are still running, it marks the button busy and waits until copyFinished
 * brings the count back to zero. finishSave then builds the item, emits saved and accepts.
 * result() runs the dialog and catches the item emitted by saved, so it completes with nothing
 * when the dialog closes without saving.
 */
#include "ui/item_dialogs/item_dialog.h"

#include "ui/kit/dialog_title.h"
#include "ui/kit/filled_button_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace vp {

namespace {

// The card's inner margins around the content, on both sides.
constexpr int kPanelPadding = 48;

} // namespace

ItemDialog::ItemDialog(QWidget *context, ItemDialogConfig config, bool editing)
    : OverlayDialog(context, Placement::centre)
{
    // Without a configured name the dialog is called "itemDialog".
    setObjectName(config.objectName.isEmpty() ? QStringLiteral("itemDialog") : config.objectName);
    // A fixed title wins over the add and edit titles whatever the mode.
    const QString title =
        config.fixedTitle ? *config.fixedTitle : (editing ? config.editTitle : config.addTitle);
    QLabel *titleLine = makeDialogTitle(title, body());
    titleLine->setObjectName(QStringLiteral("dialogTitle"));
    bodyLayout()->addWidget(titleLine);
    if (config.contentWidth) {
        body()->setMinimumWidth(*config.contentWidth);
        // Room for the scroll bar too, so that a tall form is not cut on its right.
        setMaximumPanelWidth(*config.contentWidth + kPanelPadding +
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    applyTextButtonStyle(cancel);
    connect(cancel, &QPushButton::clicked, this, &ItemDialog::reject);

    m_save = new QPushButton(saveLabelFor(config.saveLabel, editing), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    applyFilledButtonStyle(m_save);
    connect(m_save, &QPushButton::clicked, this, &ItemDialog::save);

    footerLayout()->addStretch(1);
    footerLayout()->addWidget(cancel);
    footerLayout()->addWidget(m_save);
    // No default button: the dialog opens on its first field, and Enter there saves.
    setEnterButton(m_save);
}

QString ItemDialog::saveLabelFor(ItemDialogConfig::SaveLabel rule, bool editing)
{
    switch (rule) {
    case ItemDialogConfig::SaveLabel::alwaysSave:
        return QStringLiteral("Enregistrer");
    case ItemDialogConfig::SaveLabel::alwaysAdd:
        return QStringLiteral("Ajouter");
    case ItemDialogConfig::SaveLabel::byMode:
        break;
    }
    return editing ? QStringLiteral("Enregistrer") : QStringLiteral("Ajouter");
}

void ItemDialog::setValidity(std::function<bool()> valid)
{
    m_valid = std::move(valid);
    refresh();
}

void ItemDialog::setBuild(std::function<PlaylistItem()> build)
{
    m_build = std::move(build);
}

void ItemDialog::refresh()
{
    // While a save waits for copies the button stays disabled; without this, a field change would
    // enable it again mid-wait.
    if (m_saveWaiting) return;
    // With no validity rule the button is always enabled.
    m_save->setEnabled(!m_valid || m_valid());
}

void ItemDialog::watch(QLineEdit *field)
{
    connect(field, &QLineEdit::textChanged, this, &ItemDialog::refresh);
}

void ItemDialog::copyStarted()
{
    ++m_copies;
}

void ItemDialog::copyFinished()
{
    // Guarded so that a finish without a matching start cannot push the count below zero.
    if (m_copies > 0) --m_copies;
    // The last copy to finish completes a save that was waiting for it.
    if (m_copies == 0 && m_saveWaiting) finishSave();
}

void ItemDialog::save()
{
    // Repeated clicks during a wait, and saves of an invalid form, do nothing.
    if (m_saveWaiting || (m_valid && !m_valid())) return;
    if (m_copies > 0) {
        // The picture the user just chose must travel with the item.
        m_saveWaiting = true;
        m_save->setEnabled(false);
        m_save->setProperty("busy", true);
        m_save->setCursor(Qt::BusyCursor);
        return;
    }
    finishSave();
}

void ItemDialog::finishSave()
{
    m_saveWaiting = false;
    m_save->setProperty("busy", false);
    // If the dialog was closed during the wait, or no build function was set, nothing is emitted;
    // only the busy mark is cleared.
    if (!m_build || !isOpen()) return;
    emit saved(m_build());
    accept();
}

void ItemDialog::completeWith(const PlaylistItem &item)
{
    if (!isOpen()) return;
    m_saveWaiting = false;
    emit saved(item);
    accept();
}

QCoro::Task<std::optional<PlaylistItem>> ItemDialog::result()
{
    // The optional lives in shared storage held by both the connection's lambda and the coroutine,
    // not in the dialog, which deletes itself once closed. It stays empty unless saved fires.
    auto item = std::make_shared<std::optional<PlaylistItem>>();
    connect(this, &ItemDialog::saved, this, [item](const PlaylistItem &built) { *item = built; });
    co_await run();
    co_return *item;
}

} // namespace vp
