// The rubric dialog and its custom duration question, driven control by control: the
// suggestion while naming, the place, the picture (pictogram or own image), colours, durations
// and what confirming gives.
#include "models/legal/legal_picto.h"
#include "support/eventually.h"
#include "support/modal_answer.h"
#include "support/overlay_driving.h"
#include "support/qstring_printers.h"
#include "support/run_queued_events.h"
#include "ui/kit/choice_chip.h"
#include "ui/legal_board/legal_duration_dialog.h"
#include "ui/legal_board/legal_rubric_dialog.h"
#include "utils/french_spaces.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace vp {
namespace {

// Builds a home rubric with the megaphone pictogram; passing a parent id makes it a sub-folder.
LegalRubric rubric(const QString &id, const QString &name, std::optional<QString> parentId = {})
{
    LegalRubric r;
    r.id = id;
    r.name = name;
    r.picto = u"megaphone"_s;
    r.parentId = std::move(parentId);
    return r;
}

// A coroutine that completes at once with the given name, used as the image picker's answer.
QCoro::Task<std::optional<QString>> picked(QString name)
{
    co_return name;
}

class LegalRubricDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        window.resize(900, 900);
        window.show();
    }

    // Rejects up to five stacked overlays, running queued events after each, and fails if one is
    // still open, so a dialog left open cannot reach the next test.
    void TearDown() override
    {
        for (int i = 0; i < 5 && OverlayDialog::topmost(); ++i) {
            OverlayDialog::topmost()->reject();
            test::runQueuedEvents();
        }
        EXPECT_FALSE(OverlayDialog::topmost());
    }

    // The dialog uses the fixture's file list unless the inputs bring their own, and the window is
    // its parent.
    LegalRubricDialog *openDialog(LegalRubricDialog::Inputs inputs)
    {
        if (!inputs.files) inputs.files = &files;
        auto *dialog = new LegalRubricDialog(&window, std::move(inputs));
        dialog->open();
        return dialog;
    }

    // Two possible parents, h1 and h2, which give the place list its two sub-folder entries.
    static LegalRubricDialog::Inputs parentsH1H2()
    {
        LegalRubricDialog::Inputs inputs;
        inputs.parents = {rubric(u"h1"_s, u"État civil"_s), rubric(u"h2"_s, u"Travaux"_s)};
        return inputs;
    }

    // A missing child is reported by name through a non-fatal check, and null is still returned.
    template <typename T = QWidget> static T *child(QWidget *d, const QString &name)
    {
        T *found = d->findChild<T *>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    static void tap(QWidget *d, const QString &name) { child<QAbstractButton>(d, name)->click(); }
    static QString text(QWidget *d, const QString &name) { return child<QLabel>(d, name)->text(); }
    static void type(QWidget *d, const QString &text)
    {
        child<QLineEdit>(d, u"rubricName"_s)->setText(text);
    }

    QWidget window;
    QList<std::pair<QString, QString>> files;
};

TEST_F(LegalRubricDialogTest, ANewRubricTakesTheSuggestionUntilAPictogramIsTapped)
{
    LegalRubricDialog *d = openDialog(parentsH1H2());
    EXPECT_EQ(text(d, u"rubricDialogTitle"_s), u"Nouvelle rubrique"_s);
    EXPECT_EQ(child<QPushButton>(d, u"rubricSave"_s)->text(), u"Créer la rubrique"_s);
    // A new rubric opens with the megaphone, colour #2C5D8A and a 2m duration.
    EXPECT_EQ(d->picto(), u"megaphone"_s);
    EXPECT_EQ(d->color(), u"#2C5D8A"_s);
    EXPECT_EQ(d->duration(), u"2m"_s);

    // Typing a known name, even with spaces around it, sets its suggested pictogram and colour.
    type(d, u"  Travaux  "_s);
    EXPECT_EQ(d->picto(), u"grue"_s);
    EXPECT_EQ(d->color(), u"#E58A2A"_s);
    // A name with no suggestion keeps both the pictogram and the colour of the last suggestion.
    type(d, u"Zzz"_s);
    EXPECT_EQ(d->picto(), u"grue"_s) << "no suggestion keeps the last one";
    tap(d, u"swatch_violet"_s);
    EXPECT_EQ(d->color(), u"#7C5CC8"_s);
    // A later suggestion still overrides a swatch that was tapped.
    type(d, u"Décès"_s);
    EXPECT_EQ(d->picto(), u"tulipe"_s);
    EXPECT_EQ(d->color(), u"#5F7180"_s) << "a suggestion replaces a picked colour";
    // Tapping a pictogram ends suggestions for the rest of the dialog: renaming to Travaux keeps
    // the tapped pictogram and the previous colour.
    tap(d, u"picto_livre"_s);
    type(d, u"Travaux"_s);
    EXPECT_EQ(d->picto(), u"livre"_s);
    EXPECT_EQ(d->color(), u"#5F7180"_s);

    const std::optional<LegalRubric> made = d->result();
    ASSERT_TRUE(made.has_value());
    // A new rubric gets a generated id of 36 characters; the name comes back trimmed, and unset
    // fields stay empty optionals.
    EXPECT_EQ(made->id.size(), 36);
    EXPECT_EQ(made->name, u"Travaux"_s);
    EXPECT_EQ(made->subtitle, std::nullopt);
    EXPECT_EQ(made->picto, u"livre"_s);
    EXPECT_EQ(made->iconFileName, std::nullopt);
    EXPECT_EQ(made->parentId, std::nullopt);
    EXPECT_EQ(made->defaultDuration, u"2m"_s);
}

TEST_F(LegalRubricDialogTest, EditingNeverSuggestsAndKeepsTheRubricsValues)
{
    LegalRubricDialog::Inputs inputs = parentsH1H2();
    LegalRubric avis = rubric(u"r9"_s, u"Avis"_s);
    avis.subtitle = u"Divers"_s;
    avis.color = u"#123456"_s;
    avis.defaultDuration = u"21d"_s;
    inputs.rubric = avis;
    LegalRubricDialog *d = openDialog(inputs);
    EXPECT_EQ(text(d, u"rubricDialogTitle"_s), u"Modifier la rubrique"_s);
    EXPECT_EQ(child<QPushButton>(d, u"rubricSave"_s)->text(), u"Enregistrer"_s);
    // When editing, a name that has a suggestion changes neither the pictogram nor the colour.
    type(d, u"Travaux"_s);
    EXPECT_EQ(d->picto(), u"megaphone"_s);
    EXPECT_EQ(d->color(), u"#123456"_s) << "a colour outside the palette stays";
    // No swatch is ringed, because the rubric's colour matches none in the palette.
    for (const LegalPaletteColor &c : LegalPicto::palette())
        EXPECT_FALSE(child<QWidget>(d, u"swatch_"_s + QString::fromLatin1(c.name))
                         ->property("ringed")
                         .toBool());
    // A stored duration that matches no preset chip is shown on the custom chip, with its value in
    // the text.
    auto *other = child<ChoiceChip>(d, u"durationOther"_s);
    EXPECT_EQ(other->text(), u"Autre : 21 jours"_s);
    EXPECT_TRUE(other->isSelected());
    // A subtitle of spaces comes back as no subtitle, while the id and duration are kept.
    child<QLineEdit>(d, u"rubricSubtitle"_s)->setText(u"   "_s);
    const std::optional<LegalRubric> made = d->result();
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->id, u"r9"_s);
    EXPECT_EQ(made->subtitle, std::nullopt);
    EXPECT_EQ(made->defaultDuration, u"21d"_s);
}

TEST_F(LegalRubricDialogTest, ThePlaceSetsTheTitleTheButtonAndTheParent)
{
    struct Case
    {
        const char *name;
        std::optional<LegalRubric> rubric;
        std::optional<QString> proposed;
        bool hasSubFolders;
        int choose; // -1: leave the place as it opens
        int shownIndex;
        QString title;
        QString save;
        std::optional<QString> parent;
    };
    // The cases cover a proposed parent at index 1, moving back home to 0 and putting a new rubric
    // under h2 at 2. They also cover an edited rubric whose parent no longer exists, which falls
    // back home with no parent, and a rubric with sub-folders, whose place is locked.
    const Case cases[] = {
        {"new sub-folder", std::nullopt, u"h1"_s, false, -1, 1, u"Nouveau sous-dossier"_s,
         u"Créer le sous-dossier"_s, u"h1"_s},
        {"new sub-folder brought home", std::nullopt, u"h1"_s, false, 0, 0, u"Nouvelle rubrique"_s,
         u"Créer la rubrique"_s, std::nullopt},
        {"new rubric put under Travaux", std::nullopt, std::nullopt, false, 2, 2,
         u"Nouveau sous-dossier"_s, u"Créer le sous-dossier"_s, u"h2"_s},
        {"stray sub-folder", rubric(u"s9"_s, u"Orphelin"_s, u"disparu"_s), u"disparu"_s, false, -1,
         0, u"Modifier la rubrique"_s, u"Enregistrer"_s, std::nullopt},
        {"home rubric with sub-folders", rubric(u"h3"_s, u"Urbanisme"_s), std::nullopt, true, -1, 0,
         u"Modifier la rubrique"_s, u"Enregistrer"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LegalRubricDialog::Inputs inputs = parentsH1H2();
        inputs.rubric = c.rubric;
        inputs.proposedParent = c.proposed;
        inputs.hasSubFolders = c.hasSubFolders;
        LegalRubricDialog *d = openDialog(inputs);
        auto *place = child<QComboBox>(d, u"rubricPlace"_s);
        // Home comes first, then one entry for each parent in the parents' order.
        EXPECT_EQ(place->count(), 3);
        EXPECT_EQ(place->itemText(0), u"À l'accueil de la borne"_s);
        EXPECT_EQ(place->itemText(1), u"Sous-dossier de « État civil »"_s);
        if (c.choose >= 0) place->setCurrentIndex(c.choose);
        EXPECT_EQ(place->currentIndex(), c.shownIndex);
        // The place can change only when the rubric has no sub-folders; when it has some, the note
        // explains why it stays home.
        EXPECT_EQ(place->isEnabled(), !c.hasSubFolders);
        auto *note = d->findChild<QLabel *>(u"rubricPlaceNote"_s);
        EXPECT_EQ(note ? note->text() : QString(),
                  c.hasSubFolders
                      ? withNonBreakingSpaces(
                            u"Elle contient des sous-dossiers : elle reste à l'accueil."_s)
                      : QString());
        // A name is typed so result() has a value to read the parent from.
        type(d, u"Nom"_s);
        EXPECT_EQ(text(d, u"rubricDialogTitle"_s), c.title);
        EXPECT_EQ(child<QPushButton>(d, u"rubricSave"_s)->text(), c.save);
        EXPECT_EQ(d->result()->parentId, c.parent);
        // Each case rejects its dialog and lets it close before the next one opens.
        d->reject();
        test::runQueuedEvents();
    }
}

TEST_F(LegalRubricDialogTest, AnOwnImageReplacesThePictogramUntilThePictogramsComeBack)
{
    LegalRubricDialog::Inputs inputs = parentsH1H2();
    LegalRubric pictured = rubric(u"r1"_s, u"Urbanisme"_s);
    // With the pictogram removed and an image file set, the picture section shows the image and
    // its tile background choice instead of the pictogram grid.
    pictured.picto.reset();
    pictured.iconFileName = u"plan.png"_s;
    pictured.iconBg = u"white"_s;
    inputs.rubric = pictured;
    LegalRubricDialog *d = openDialog(inputs);
    EXPECT_EQ(text(d, u"rubricPictureLabel"_s), u"Image du client"_s);
    EXPECT_FALSE(d->findChild<QWidget *>(u"rubricPictoGrid"_s));
    EXPECT_TRUE(child<ChoiceChip>(d, u"tileBg_white"_s)->isSelected());
    tap(d, u"tileBg_none"_s);
    EXPECT_EQ(d->iconBg(), u"none"_s);
    std::optional<LegalRubric> made = d->result();
    EXPECT_EQ(made->picto, std::nullopt);
    EXPECT_EQ(made->iconFileName, u"plan.png"_s);
    EXPECT_EQ(made->iconBg, u"none"_s);

    // Going back to pictograms brings the grid back, with one 38×38 button per catalogue entry, 30
    // in all, each with its label as tooltip.
    tap(d, u"rubricBackToPictos"_s);
    EXPECT_EQ(text(d, u"rubricPictureLabel"_s), u"Picto"_s);
    auto *grid = child<QWidget>(d, u"rubricPictoGrid"_s);
    int squares = 0;
    for (const LegalPictoEntry &entry : LegalPicto::all()) {
        auto *square = grid->findChild<QAbstractButton *>(u"picto_"_s + entry.idText());
        ASSERT_TRUE(square);
        EXPECT_EQ(square->toolTip(), entry.labelText());
        EXPECT_EQ(square->size(), QSize(38, 38));
        ++squares;
    }
    EXPECT_EQ(squares, 30);
    // After going back, the result holds the megaphone and drops the image file.
    made = d->result();
    EXPECT_EQ(made->picto, u"megaphone"_s);
    EXPECT_EQ(made->iconFileName, std::nullopt);
}

TEST_F(LegalRubricDialogTest, UsingAnImageTakesTheImportedNameOnlyWhenThereIsOne)
{
    // On the first pass the picker imports a file; on the second it returns nothing.
    for (const std::optional<QString> &answer :
         {std::optional(u"legal_icon_1a2b3c4d.png"_s), std::optional<QString>()}) {
        LegalRubricDialog::Inputs inputs = parentsH1H2();
        // The picker must return a task, so the empty answer comes from a coroutine lambda that is
        // called at once.
        inputs.pickImage = [answer] {
            return answer ? picked(*answer) : []() -> QCoro::Task<std::optional<QString>> {
                co_return std::nullopt;
            }();
        };
        LegalRubricDialog *d = openDialog(inputs);
        type(d, u"Logo"_s);
        tap(d, u"rubricUseImage"_s);
        // The picker's task finishes through the event loop, so queued events run before the
        // result is read.
        test::runQueuedEvents();
        EXPECT_EQ(d->iconFileName(), answer);
        const std::optional<LegalRubric> made = d->result();
        EXPECT_EQ(made->iconFileName, answer);
        // An imported image replaces the pictogram, and a pick that returns nothing leaves the
        // pictogram with no file.
        EXPECT_EQ(made->picto.has_value(), !answer.has_value()) << "never both";
        d->reject();
        test::runQueuedEvents();
    }
}

TEST_F(LegalRubricDialogTest, ABlankNameConfirmsNothing)
{
    LegalRubricDialog *d = openDialog(parentsH1H2());
    // A name that trims to nothing makes save do nothing: the dialog stays open and result() is
    // empty.
    type(d, u"   "_s);
    tap(d, u"rubricSave"_s);
    test::runQueuedEvents();
    EXPECT_TRUE(d->isOpen());
    EXPECT_FALSE(d->result().has_value());
}

TEST_F(LegalRubricDialogTest, TheCustomDurationOpensOnTheCurrentOneAndChecksEveryKeystroke)
{
    struct Opening
    {
        QString current;
        QString count;
        QString unit;
    };
    // Codes with no count (until, none, unreadable) open on 3 months; day and week codes open on
    // their own count and unit.
    const Opening openings[] = {{u"until"_s, u"3"_s, u"mois"_s},
                                {u"none"_s, u"3"_s, u"mois"_s},
                                {u"n'importe"_s, u"3"_s, u"mois"_s},
                                {u"45d"_s, u"45"_s, u"jours"_s},
                                {u"6w"_s, u"6"_s, u"semaines"_s}};
    for (const Opening &o : openings) {
        auto *d = new LegalDurationDialog(&window, o.current);
        d->open();
        EXPECT_EQ(d->findChild<QLineEdit *>(u"durationCount"_s)->text(), o.count);
        EXPECT_EQ(d->findChild<QComboBox *>(u"durationUnit"_s)->currentText(), o.unit);
        EXPECT_EQ(d->findChild<QLineEdit *>(u"durationCount"_s)->width(), 90);
        d->reject();
    }

    struct Case
    {
        QString typed;
        int unit; // 0 jours, 1 semaines, 2 mois
        std::optional<QString> code;
    };
    // Accepted ranges are 1 to 365 days, up to 52 weeks and up to 24 months; empty, zero, negative
    // and decimal-comma counts give no code. Leading zeros are dropped, so 007 gives 7d, and
    // spaces around the count are ignored.
    const Case cases[] = {
        {u"0"_s, 0, std::nullopt},  {u"366"_s, 0, std::nullopt},  {u"53"_s, 1, std::nullopt},
        {u"25"_s, 2, std::nullopt}, {u"1000"_s, 0, std::nullopt}, {u""_s, 2, std::nullopt},
        {u"-3"_s, 0, std::nullopt}, {u"3,5"_s, 2, std::nullopt},  {u"365"_s, 0, u"365d"_s},
        {u"52"_s, 1, u"52w"_s},     {u"24"_s, 2, u"24m"_s},       {u"007"_s, 0, u"7d"_s},
        {u" 21 "_s, 0, u"21d"_s},
    };
    auto *d = new LegalDurationDialog(&window, u"until"_s);
    d->open();
    auto *count = d->findChild<QLineEdit *>(u"durationCount"_s);
    auto *unit = d->findChild<QComboBox *>(u"durationUnit"_s);
    auto *validate = d->findChild<QPushButton *>(u"durationValidate"_s);
    for (const Case &c : cases) {
        // The unit first, then the keystrokes: each must recheck on its own.
        unit->setCurrentIndex(c.unit);
        count->clear();
        // keyClicks types one character at a time, so the candidate is recomputed after each
        // keystroke and not only at the end.
        QTest::keyClicks(count, c.typed);
        EXPECT_EQ(d->candidate(), c.code) << c.typed.toStdString();
        EXPECT_EQ(validate->isEnabled(), c.code.has_value()) << c.typed.toStdString();
    }
    // Changing only the unit must recheck the same count: 53 passes in days and fails in weeks.
    count->setText(u"53"_s);
    unit->setCurrentIndex(0);
    EXPECT_TRUE(validate->isEnabled());
    unit->setCurrentIndex(1);
    EXPECT_FALSE(validate->isEnabled()) << "53 days are fine, 53 weeks are not";
    d->reject();
}

TEST_F(LegalRubricDialogTest, ACustomDurationComesBackToTheSeventhChip)
{
    LegalRubricDialog *d = openDialog(parentsH1H2());
    auto *other = child<ChoiceChip>(d, u"durationOther"_s);
    EXPECT_EQ(other->text(), u"Autre durée…"_s);
    EXPECT_FALSE(other->isSelected());
    // Registers a handler for the duration dialog that types a count in days and validates, then
    // taps the custom chip and waits until the rubric dialog is in front again.
    const auto chooseCustom = [&](const QString &typed) {
        test::whenDialogNamed(u"legalDurationDialog"_s, [typed](OverlayDialog *dd) {
            auto *count = dd->findChild<QLineEdit *>(u"durationCount"_s);
            count->setText(typed);
            dd->findChild<QComboBox *>(u"durationUnit"_s)->setCurrentIndex(0);
            dd->findChild<QPushButton *>(u"durationValidate"_s)->click();
        });
        tap(d, u"durationOther"_s);
        ASSERT_TRUE(test::waitUntilInFront(d));
    };
    // 21 days matches no preset chip, so the custom chip carries it and the 2m chip is no longer
    // selected.
    chooseCustom(u"21"_s);
    EXPECT_EQ(d->duration(), u"21d"_s);
    // The chip is looked up again instead of relying on the earlier pointer.
    other = child<ChoiceChip>(d, u"durationOther"_s);
    EXPECT_EQ(other->text(), u"Autre : 21 jours"_s);
    EXPECT_TRUE(other->isSelected());
    EXPECT_FALSE(child<ChoiceChip>(d, u"duration_2m"_s)->isSelected());

    // 10 days matches a preset chip, which becomes selected, and the custom chip goes back to its
    // plain label.
    chooseCustom(u"10"_s);
    EXPECT_EQ(d->duration(), u"10d"_s);
    EXPECT_TRUE(child<ChoiceChip>(d, u"duration_10d"_s)->isSelected());
    other = child<ChoiceChip>(d, u"durationOther"_s);
    EXPECT_EQ(other->text(), u"Autre durée…"_s);
    EXPECT_FALSE(other->isSelected());
}

} // namespace
} // namespace vp
