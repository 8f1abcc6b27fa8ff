/*
 * Connects a room dialog to the organisation pickers it creates. It keeps the item's stored
 * credentials and key, the organisation id derived from them, and the latest choice a picker
 * reported. account() combines these through Ms365AccountPair::of.
 */
#include "ui/item_dialogs/rooms/ms365_picker_link.h"

#include <QPointer>

namespace vp {

Ms365PickerLink::Ms365PickerLink(Ms365OrganisationPicker::Options options,
                                 QString storedCredentials, QString storedKey, QObject *parent)
    : QObject(parent), m_options(std::move(options)),
      m_storedCredentials(std::move(storedCredentials)), m_storedKey(std::move(storedKey)),
      m_storedId(ms365ConnectionIdOf(m_storedCredentials))
{}

Ms365OrganisationPicker *Ms365PickerLink::makePicker(const QString &address, QWidget *parent)
{
    // The callbacks hold a QPointer, so a picker that outlives the link calls into nothing.
    QPointer<Ms365PickerLink> self(this);
    Ms365OrganisationPicker::Inputs inputs{
        m_storedId,
        address,
        [self](std::optional<Ms365Connection> organisation) {
            if (!self) return;
            self->m_chosen = std::move(organisation);
            emit self->changed();
        },
        [self](QString unlinkedId) {
            // The stored id is dropped only when the unlinked organisation is the one the item
            // named.
            if (self && self->m_storedId == unlinkedId) self->m_storedId.reset();
        },
    };
    return new Ms365OrganisationPicker(m_options, std::move(inputs), parent);
}

std::optional<Ms365AccountPair> Ms365PickerLink::account() const
{
    return Ms365AccountPair::of(m_chosen, m_storedId, m_storedCredentials, m_storedKey);
}

} // namespace vp
