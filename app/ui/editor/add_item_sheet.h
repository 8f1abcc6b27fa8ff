#pragma once

#include "models/add_item_catalogue.h"
#include "ui/kit/bottom_sheet.h"
#include "ui/shell/open_category_memory.h"

#include <qcoro/qcorotask.h>

#include <QHash>

#include <optional>

class QLineEdit;
class QAction;

namespace vp {

// The sheet "Ajouter un élément": the item kinds of a catalogue, grouped in categories that open
// one at a time, with a search over labels, subtitles and category titles. A tap on an entry
// closes the sheet with its choice; the sheet makes nothing itself.
//
// The rectangular sheet reopens on the category last opened (or closed) in it, through
// `memory`; the round sheet always opens on its round modules and never changes `memory`.
class AddItemSheet : public BottomSheet
{
    Q_OBJECT

  public:
    AddItemSheet(QWidget *context, bool round, OpenCategoryMemory &memory);

    std::optional<KindId> choice() const { return m_choice; }
    const std::optional<QString> &openCategory() const { return m_open; }

  private:
    void rebuild();
    void toggleCategory(const QString &key, QWidget *header);
    void choose(KindId choice);
    QWidget *makeHeader(const AddItemCategory &category, QWidget *parent);
    QWidget *makeEntry(const AddItemEntry &entry, bool indented, QWidget *parent);

    const QList<AddItemCategory> &m_catalogue;
    const bool m_round;
    OpenCategoryMemory &m_memory;
    std::optional<QString> m_open;
    std::optional<KindId> m_choice;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QWidget *m_list = nullptr;
    // The category headers of the list as it stands, by key.
    QHash<QString, QWidget *> m_headers;
};

// Opens the add sheet over `context`, with the round catalogue when `round`. Completes with the
// chosen kind, or nothing when the sheet is closed otherwise.
QCoro::Task<std::optional<KindId>> showAddItemSheet(QWidget *context, bool round,
                                                    OpenCategoryMemory &memory);

} // namespace vp
