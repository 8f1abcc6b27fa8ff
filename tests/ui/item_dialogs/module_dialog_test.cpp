// The frame of the module dialogs, on its own: titles, the duration field's table, the note and
// the preview slot.
#include "support/qstring_printers.h"
#include "ui/item_dialogs/item_dialog.h"
#include "ui/item_dialogs/module_dialog.h"
#include "ui/kit/duration_row.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vp {
namespace {

using namespace Qt::StringLiterals;

// Builds a stored item of unknown type that carries only the raw type string and an optional
// duration, so the frame treats it as an existing module to edit.
PlaylistItem module(const QString &rawType, std::optional<int> seconds)
{
    PlaylistItem item;
    item.type = PlaylistItemType::unknown;
    item.rawType = rawType;
    item.durationSec = seconds;
    return item;
}

// Each case gives the raw type, the stored item if any, whether the round note is shown, the
// expected title and duration text, and the fallback. With no stored item the title gains "Ajouter
// : ". For example, round_horoscope shows 36 but saves 15 once cleared. World_clock stored with 45
// shows 45 and falls back to 15. Finance stored without a duration shows 20 and falls back to 20.
TEST(ModuleDialog, DurationDefaultsTitlesAndNote)
{
    struct Case
    {
        const char *rawType;
        std::optional<PlaylistItem> initial;
        bool roundNote;
        QString title;
        QString shown;
        // Seconds saved with the field cleared.
        int fallback;
    };
    const Case cases[] = {
        {"round_horoscope", std::nullopt, true, u"Ajouter : Horoscope"_s, u"36"_s, 15},
        {"round_finance", std::nullopt, true, u"Ajouter : Horoscope"_s, u"20"_s, 15},
        {"day_info", std::nullopt, false, u"Ajouter : Horoscope"_s, u"20"_s, 20},
        {"world_clock", module(u"world_clock"_s, 45), false, u"Horoscope"_s, u"45"_s, 15},
        {"finance", module(u"finance"_s, std::nullopt), false, u"Horoscope"_s, u"20"_s, 20},
    };
    QWidget window;
    window.resize(800, 700);
    window.show();
    for (const Case &c : cases) {
        auto *frame = new ModuleDialog(&window,
                                       {.objectName = u"moduleTest"_s,
                                        .title = u"Horoscope"_s,
                                        .rawType = QString::fromLatin1(c.rawType),
                                        .roundNote = c.roundNote},
                                       c.initial);
        // The dialog is deleted at the end of each case, so the next case starts with no earlier
        // dialog under the window.
        QPointer<ItemDialog> dialog = frame->dialog();
        EXPECT_EQ(dialog->findChild<QLabel *>(u"dialogTitle"_s)->text(), c.title) << c.rawType;
        EXPECT_EQ(dialog->saveButton()->text(), u"Enregistrer"_s);
        EXPECT_EQ(dialog->findChild<QLabel *>(u"durationLabel"_s)->text(),
                  u"Durée d'affichage (secondes)"_s);
        EXPECT_EQ(frame->durationField()->text(), c.shown) << c.rawType;
        EXPECT_EQ(dialog->findChild<QLabel *>(u"roundNote"_s) != nullptr, c.roundNote);
        // An empty field makes durationSec give the per-case fallback rather than the text shown
        // when the dialog opened; a typed "3" is then returned as is.
        frame->durationField()->clear();
        EXPECT_EQ(frame->durationSec(), c.fallback) << c.rawType;
        frame->durationField()->setText(u"3"_s);
        EXPECT_EQ(frame->durationSec(), 3);
        delete dialog.data();
    }
}

// The factory counts its calls. The first widget comes from setPreview, and rebuildPreview builds
// a second, labelled "2". The first widget is then destroyed, which the QPointer shows.
TEST(ModuleDialog, PreviewSlotIsRebuiltAndComesFirst)
{
    QWidget window;
    window.resize(800, 700);
    window.show();
    auto *frame =
        new ModuleDialog(&window, {.title = u"Le jour"_s, .rawType = u"day_info"_s}, std::nullopt);
    int built = 0;
    frame->setPreview([&built](QWidget *parent) {
        ++built;
        return new QLabel(QString::number(built), parent);
    });
    QPointer<QWidget> first = frame->preview();
    frame->rebuildPreview();
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(first.isNull());
    auto *shown = qobject_cast<QLabel *>(frame->preview());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), u"2"_s);
    // The factory's label has no object name, so the frame names it "modulePreview"; only the
    // rebuilt one remains.
    EXPECT_EQ(frame->dialog()->findChildren<QLabel *>(u"modulePreview"_s).size(), 1);
    // Under the title, above the module's fields and the duration.
    QWidget *slot = frame->dialog()->findChild<QWidget *>(u"previewSlot"_s);
    // Index 0 of the column is the title, so 1 is directly beneath it.
    EXPECT_EQ(frame->dialog()->column()->indexOf(slot), 1);
    delete frame->dialog();
}

} // namespace
} // namespace vp
