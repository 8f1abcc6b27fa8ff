/*
 * Edits the settings of a queue display item. read() loads the queues, desks and look from an
 * existing item's service settings, or gives a new display its defaults. The setters change the
 * in-memory lists by index, write() lays everything back over a copy of the opened settings, and
 * save() turns that into a playlist item. Queue and desk entries are held as whole JSON objects,
 * so keys this form does not edit survive until setQueue replaces the entry.
 */
#include "models/queue/queue_display_form.h"

#include "models/item_kind.h"
#include "models/modules/service_item.h"
#include "models/queue/queue_state.h"

#include <algorithm>

namespace vp {

namespace {

// The entries of a stored list that are objects; none when it is missing or not a list.
QList<Json> objectsOf(const Json &settings, const char *key)
{
    // Entries that are not objects are dropped here, so every later index refers to an object.
    QList<Json> entries;
    const auto found = settings.find(key);
    if (found == settings.end() || !found->is_array()) return entries;
    for (const Json &entry : *found) {
        if (entry.is_object()) entries.append(entry);
    }
    return entries;
}

Json arrayOf(const QList<Json> &entries)
{
    // Always gives an array, empty when there are no entries, so write() never stores a null list.
    Json array = Json::array();
    for (const Json &entry : entries)
        array.push_back(entry);
    return array;
}

int readCallSeconds(const Json &settings)
{
    // A missing value, a value that is not a number, or a value outside kCallSeconds falls back to
    // kDefaultCallSeconds: 20 stays 20, while 25 becomes 15.
    const auto found = settings.find("callSeconds");
    if (found == settings.end() || !found->is_number())
        return QueueDisplayForm::kDefaultCallSeconds;
    const int seconds = json::numberToInteger<int>(*found);
    const auto &offered = QueueDisplayForm::kCallSeconds;
    return std::find(offered.begin(), offered.end(), seconds) != offered.end()
               ? seconds
               : QueueDisplayForm::kDefaultCallSeconds;
}

bool inside(const QList<Json> &entries, int index)
{
    // Every index-taking reader and setter goes through this check, so an index out of range reads
    // as empty text or changes nothing.
    return index >= 0 && index < entries.size();
}

} // namespace

QueueDisplayForm QueueDisplayForm::read(const std::optional<PlaylistItem> &initial)
{
    QueueDisplayForm form;
    // With no item, the settings read from an empty object, so the title, theme and flags all take
    // their defaults.
    form.opened = ModuleSettings(initial ? ServiceItem::serviceConfig(*initial) : Json::object());
    const Json &stored = form.opened.opened();
    // An edited item keeps exactly what it stores, even no queue or desk at all, which leaves
    // canSave() false. Only a new display gets the default queue A and two desks.
    if (initial) {
        form.m_queues = objectsOf(stored, "queues");
        form.m_desks = objectsOf(stored, "desks");
    } else {
        form.m_queues = {Json{{"letter", "A"}, {"name", "Accueil"}}};
        form.m_desks = {Json{{"name", "Guichet 1"}}, Json{{"name", "Guichet 2"}}};
    }
    form.title = form.opened.text("title");
    // Any stored theme other than "dark", including a missing one, reads as "light".
    form.theme = form.opened.text("theme") == QLatin1String("dark") ? QStringLiteral("dark")
                                                                    : QStringLiteral("light");
    form.sound = form.opened.boolean("sound", true);
    form.band = form.opened.boolean("band", true);
    // The call time is read from the raw stored object so it can be checked against the offered
    // durations.
    form.callSeconds = readCallSeconds(stored);
    return form;
}

QString QueueDisplayForm::queueLetter(int index) const
{
    return inside(m_queues, index) ? QueueState::textOf(m_queues.at(index), "letter") : QString();
}

QString QueueDisplayForm::queueName(int index) const
{
    return inside(m_queues, index) ? QueueState::textOf(m_queues.at(index), "name") : QString();
}

QString QueueDisplayForm::queueLabel(int index) const
{
    const QString name = queueName(index);
    // A queue with an empty name and the letter C shows as "File C"; an index out of range gives
    // just "File ".
    return name.isEmpty() ? QStringLiteral("File ") + queueLetter(index) : name;
}

QStringList QueueDisplayForm::freeLetters(std::optional<int> index) const
{
    // When `index` is none, it never equals any i, so the letters of all queues count as used.
    QStringList used;
    for (int i = 0; i < m_queues.size(); ++i) {
        if (i != index) used.append(queueLetter(i));
    }
    QStringList free;
    // Free letters keep the order of letters(): with queues A and C, the result is B, D, E, F, G,
    // H.
    for (const QChar letter : letters()) {
        if (!used.contains(QString(letter))) free.append(QString(letter));
    }
    return free;
}

QString QueueDisplayForm::startLetter(std::optional<int> index) const
{
    const QStringList free = freeLetters(index);
    // Empty once all eight letters are taken by other queues.
    if (free.isEmpty()) return QString();
    const QString own = index ? queueLetter(*index) : QString();
    // An existing queue starts on its own letter, which is still free because its own index was
    // left out of the used letters. A new queue starts on the first free letter.
    return free.contains(own) ? own : free.first();
}

void QueueDisplayForm::setQueue(std::optional<int> index, const QString &letter,
                                const QString &name)
{
    // The whole entry is replaced, so any other key the old entry held is dropped.
    const Json queue{{"letter", json::text(letter)}, {"name", json::text(name)}};
    // An index that is none or out of range appends a new queue.
    if (index && inside(m_queues, *index))
        m_queues[*index] = queue;
    else
        m_queues.append(queue);
}

void QueueDisplayForm::removeQueue(int index)
{
    if (inside(m_queues, index)) m_queues.removeAt(index);
}

QString QueueDisplayForm::deskName(int index) const
{
    return inside(m_desks, index) ? QueueState::textOf(m_desks.at(index), "name") : QString();
}

std::optional<QString> QueueDisplayForm::deskArrow(int index) const
{
    if (!inside(m_desks, index)) return std::nullopt;
    const Json &desk = m_desks.at(index);
    const auto found = desk.find("arrow");
    if (found == desk.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

QString QueueDisplayForm::newDeskName() const
{
    // Based on the desk count, not on existing names: with two desks it proposes "Guichet 3".
    return QStringLiteral("Guichet %1").arg(m_desks.size() + 1);
}

void QueueDisplayForm::setDeskName(std::optional<int> index, const QString &name)
{
    // Only an empty string is refused; a name made of spaces is stored.
    if (name.isEmpty()) return;
    if (index && inside(m_desks, *index))
        m_desks[*index]["name"] = json::text(name);
    else
        m_desks.append(Json{{"name", json::text(name)}});
}

void QueueDisplayForm::setDeskArrow(int index, const std::optional<QString> &arrow)
{
    if (!inside(m_desks, index)) return;
    // A given arrow is stored as text; none erases the key instead of storing null.
    if (arrow)
        m_desks[index]["arrow"] = json::text(*arrow);
    else
        m_desks[index].erase("arrow");
}

void QueueDisplayForm::removeDesk(int index)
{
    if (inside(m_desks, index)) m_desks.removeAt(index);
}

Json QueueDisplayForm::write() const
{
    // Starting from a copy of the opened settings keeps keys this form does not know; each edited
    // key then overwrites its stored value.
    Json settings = opened.copy();
    settings["queues"] = arrayOf(m_queues);
    settings["desks"] = arrayOf(m_desks);
    settings["theme"] = json::text(theme);
    settings["sound"] = sound;
    settings["band"] = band;
    settings["callSeconds"] = callSeconds;
    ModuleSettings::setOrRemoveText(settings, "title", title);
    return settings;
}

PlaylistItem QueueDisplayForm::save(const ApiKeys &keys, int durationSec,
                                    const std::optional<PlaylistItem> &initial) const
{
    // The settings written here become the item's service configuration, with the queue kind as
    // its raw type.
    return serviceModuleItem(keys, write(), durationSec, initial, rawTypeOf(KindId::queue));
}

} // namespace vp
