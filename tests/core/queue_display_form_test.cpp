// The queue display's form: how a stored map reads, what its queue and desk operations change,
// and the exact item a save gives.
#include "models/modules/service_item.h"
#include "models/queue/queue_display_form.h"
#include "support/playlist_item_fixtures.h"
#include "support/qstring_printers.h"
#include "support/service_module_item.h"

#include <gtest/gtest.h>

#include <functional>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Wraps a stored service config text in a playlist item of the "queue" module, as the form reads
// it when editing a display.
PlaylistItem storedQueue(const char *queue)
{
    return test::serviceModule(u"queue"_s, queue);
}

// The values here are of the wrong type or not ones the form accepts: a string sound, numeric band
// and title, an upper-case theme, a 25-second call. Entries also carry extra keys, and there is an
// unknown top-level key.
const char *const kOdd =
    R"({"queues":[{"letter":"a","name":"Accueil","color":"red"},{"letter":"B","name":""}],"desks":[{"name":"Guichet 1","arrow":"n","floor":2},{"name":"Bureau"}],"callSeconds":25,"sound":"oui","band":0,"theme":"DARK","title":5,"custom":{"a":1}})";

// Each case reads an item, checks canSave, applies its change, saves, and compares the service
// config as parsed JSON.
TEST(QueueDisplayForm, StoredMapReadThenSavedBack)
{
    struct Case
    {
        const char *name;
        std::optional<PlaylistItem> initial;
        std::function<void(QueueDisplayForm &)> change;
        bool canSave;
        const char *saved;
    };
    // From kOdd each bad value falls back to its default, while extra entry keys and the custom
    // key survive. 20.7 seconds is saved as 20, a padded title trimmed, a blank title removed.
    // Queues or desks with no object entry leave an empty list and canSave false, yet save still
    // writes it.
    const Case cases[] = {
        {"a new display",
         std::nullopt,
         {},
         true,
         R"({"queues":[{"letter":"A","name":"Accueil"}],"desks":[{"name":"Guichet 1"},{"name":"Guichet 2"}],"theme":"light","sound":true,"band":true,"callSeconds":15})"},
        {"values of the wrong type read as their defaults; entries and unknown keys kept",
         storedQueue(kOdd),
         {},
         true,
         R"({"queues":[{"letter":"a","name":"Accueil","color":"red"},{"letter":"B","name":""}],"desks":[{"name":"Guichet 1","arrow":"n","floor":2},{"name":"Bureau"}],"callSeconds":15,"sound":true,"band":true,"theme":"light","custom":{"a":1}})"},
        {"a call duration of the list, even written with a fraction; title trimmed",
         storedQueue(
             R"({"queues":[{"letter":"C"}],"desks":[{"name":"G"}],"callSeconds":20.7,"theme":"dark","sound":false,"band":false})"),
         [](QueueDisplayForm &f) { f.title = u"  Appel  "_s; }, true,
         R"({"queues":[{"letter":"C"}],"desks":[{"name":"G"}],"callSeconds":20,"theme":"dark","sound":false,"band":false,"title":"Appel"})"},
        {"blank title removed",
         storedQueue(R"({"title":"Avant","queues":[{"letter":"C"}],"desks":[{"name":"G"}]})"),
         [](QueueDisplayForm &f) { f.title = u"   "_s; }, true,
         R"({"queues":[{"letter":"C"}],"desks":[{"name":"G"}],"theme":"light","sound":true,"band":true,"callSeconds":15})"},
        {"no queues stored",
         storedQueue(R"({"desks":[{"name":"G"}],"queues":[3,"A"]})"),
         {},
         false,
         R"({"desks":[{"name":"G"}],"queues":[],"theme":"light","sound":true,"band":true,"callSeconds":15})"},
        {"no desks stored",
         storedQueue(R"({"queues":[{"letter":"A"}],"desks":{}})"),
         {},
         false,
         R"({"queues":[{"letter":"A"}],"desks":[],"theme":"light","sound":true,"band":true,"callSeconds":15})"},
        {"an edited queue is exactly two keys; a renamed desk keeps its others; arrows",
         storedQueue(kOdd),
         [](QueueDisplayForm &f) {
             // Replacing queue 0 keeps only letter and name, so its color goes; a queue added with
             // no name gets an empty name.
             f.setQueue(0, u"A"_s, u"Mairie"_s);
             f.setQueue(std::nullopt, u"C"_s, QString());
             // Renaming desk 0 keeps its floor; the empty name set next leaves desk 1 as "Bureau".
             f.setDeskName(0, u"Caisse"_s);
             f.setDeskName(1, QString());
             // Clearing desk 0's arrow removes the key, and desk 1 gains "e".
             f.setDeskArrow(0, std::nullopt);
             f.setDeskArrow(1, u"e"_s);
             // With two desks the new name is "Guichet 3"; removing queue 1 then drops "B".
             f.setDeskName(std::nullopt, f.newDeskName());
             f.removeQueue(1);
         },
         true,
         R"({"queues":[{"letter":"A","name":"Mairie"},{"letter":"C","name":""}],"desks":[{"name":"Caisse","floor":2},{"name":"Bureau","arrow":"e"},{"name":"Guichet 3"}],"callSeconds":15,"sound":true,"band":true,"theme":"light","custom":{"a":1}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueueDisplayForm form = QueueDisplayForm::read(c.initial);
        EXPECT_EQ(form.canSave(), c.canSave);
        if (c.change) c.change(form);
        const PlaylistItem item = form.save(test::dummyApiKeys(), 120, c.initial);
        EXPECT_EQ(ServiceItem::serviceConfig(item), Json::parse(c.saved));
    }
}

TEST(QueueDisplayForm, LettersLabelsAndLimits)
{
    QueueDisplayForm form = QueueDisplayForm::read(storedQueue(kOdd));
    // "a" is no letter of the list: its queue starts on the first free one.
    EXPECT_EQ(form.freeLetters(0),
              (QStringList{u"A"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s}));
    // Queue 0's "a" is no listed letter, so it starts on "A", the first free; queue 1 keeps "B"; a
    // new queue also starts on "A".
    EXPECT_EQ(form.startLetter(0), u"A"_s);
    EXPECT_EQ(form.startLetter(1), u"B"_s);
    EXPECT_EQ(form.startLetter(std::nullopt), u"A"_s);
    EXPECT_EQ(form.queueLabel(0), u"Accueil"_s);
    // A queue with an empty name is labelled "File" and its letter.
    EXPECT_EQ(form.queueLabel(1), u"File B"_s);
    EXPECT_EQ(form.deskArrow(0), u"n"_s);
    EXPECT_EQ(form.deskArrow(1), std::nullopt);

    QueueDisplayForm fresh = QueueDisplayForm::read(std::nullopt);
    // A new form's single queue cannot be removed, while one of its two desks can.
    EXPECT_FALSE(fresh.canRemoveQueue());
    EXPECT_TRUE(fresh.canRemoveDesk());
    // Adding B to H takes all eight letters the form offers, so none is free and no queue can be
    // added.
    for (const QChar letter : u"BCDEFGH"_s)
        fresh.setQueue(std::nullopt, QString(letter), QString());
    EXPECT_FALSE(fresh.canAddQueue());
    EXPECT_TRUE(fresh.freeLetters(std::nullopt).isEmpty());
    EXPECT_EQ(fresh.startLetter(std::nullopt), QString());
    // Desks are added under generated names until refused; the twentieth is "Guichet 20", so names
    // count from 1.
    while (fresh.canAddDesk())
        fresh.setDeskName(std::nullopt, fresh.newDeskName());
    EXPECT_EQ(fresh.deskCount(), QueueDisplayForm::kMaxDesks);
    EXPECT_EQ(fresh.deskName(19), u"Guichet 20"_s);
}

} // namespace
} // namespace vp
