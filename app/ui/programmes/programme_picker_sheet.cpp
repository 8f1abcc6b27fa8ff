/*
 * Provides two bottom sheets that ask for a programme. One adds a programme to a schedule; the
 * other chooses what a zone plays and has an extra row for a black zone. Both fill a LazyColumn
 * through addProgrammeRows. Each tap handler stores the choice in a local of the calling coroutine
 * and accepts the sheet. The coroutine then awaits run() and returns that local only when the
 * result is Accepted.
 */
#include "ui/programmes/programme_picker_sheet.h"

#include "ui/kit/bottom_sheet.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/list_row.h"
#include "ui/kit/list_rows.h"
#include "ui/programmes/programme_card.h"
#include "utils/french_number.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace vp {

namespace {

using Choose = std::function<void(const ProgrammeSummary &)>;

// One row per programme (objects named after the row's prefix and place: `rowPrefix`0, 1…); a
// tap calls `choose` with it. Only the rows in view exist, so that a store of thousands of
// programmes opens the sheet as fast as one of ten.
void addProgrammeRows(BottomSheet *sheet, const QList<ProgrammeSummary> &programmes,
                      const QString &rowPrefix, Choose choose)
{
    // The column sits in the sheet's own scroll area, so only the rows in view are made as it
    // scrolls.
    auto *rows = new LazyColumn(sheet->scrollArea(), sheet->body(), 0);
    sheet->contentLayout()->addWidget(rows);
    ListRows::show(
        rows,
        {int(programmes.size()),
         QStringLiteral("playlist_play"),
         {QStringLiteral("P"), QStringLiteral("1 élément(s)")},
         rowPrefix},
        [programmes](int row) {
            const ProgrammeSummary &programme = programmes.at(row);
            return ListRows::Lines{
                programme.displayName(),
                QStringLiteral("%1 élément(s)").arg(frenchInteger(programme.itemCount))};
        },
        [programmes, choose = std::move(choose)](int row) { choose(programmes.at(row)); },
        sheet->body());
}

} // namespace

QCoro::Task<std::optional<ProgrammeSummary>>
showScheduleProgrammeSheet(QWidget *context, QList<ProgrammeSummary> programmes)
{
    auto *sheet = new BottomSheet(context);
    sheet->setObjectName(QStringLiteral("scheduleProgrammeSheet"));
    sheet->scrollArea()->setObjectName(QStringLiteral("scheduleProgrammeList"));
    sheet->addTitle(QStringLiteral("Ajouter un programme au planning"))
        ->setObjectName(QStringLiteral("scheduleProgrammeTitle"));

    std::optional<ProgrammeSummary> chosen;
    addProgrammeRows(sheet, programmes, QStringLiteral("scheduleProgrammeRow"),
                     [sheet, &chosen](const ProgrammeSummary &programme) {
                         chosen = programme;
                         sheet->accept();
                     });
    // Any result other than Accepted, such as a dismissal, gives nothing, even though chosen may
    // have been set.
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<ZoneChoice>> showZoneProgrammeSheet(QWidget *context, int index,
                                                              QList<ProgrammeSummary> programmes)
{
    auto *sheet = new BottomSheet(context);
    sheet->setObjectName(QStringLiteral("zoneProgrammeSheet"));
    sheet->scrollArea()->setObjectName(QStringLiteral("zoneProgrammeList"));
    // The title counts zones from 1: index 0 reads "Programme pour la zone 1".
    sheet->addTitle(QStringLiteral("Programme pour la zone %1").arg(index + 1))
        ->setObjectName(QStringLiteral("zoneProgrammeTitle"));
    QVBoxLayout *content = sheet->contentLayout();

    std::optional<ZoneChoice> chosen;
    auto *empty = new ListRow(QStringLiteral("block"), QStringLiteral("Zone vide (écran noir)"), {},
                              sheet->body());
    empty->setObjectName(QStringLiteral("zoneProgrammeEmpty"));
    QObject::connect(empty, &ListRow::clicked, sheet, [sheet, &chosen] {
        // An empty ZoneChoice means a black zone. This is distinct from std::nullopt, which means
        // the sheet was dismissed.
        chosen = ZoneChoice{};
        sheet->accept();
    });
    content->addWidget(empty);

    // Without programmes, the black-zone row is the only choice, with a hint shown in place of the
    // list.
    if (programmes.isEmpty()) {
        auto *hint = new QLabel(QStringLiteral("Aucun programme enregistré pour l'instant. "
                                               "Créez-en un depuis l'onglet « Programmes »."),
                                sheet->body());
        hint->setObjectName(QStringLiteral("zoneProgrammeNone"));
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        content->addSpacing(12);
        content->addWidget(hint);
        content->addSpacing(12);
    } else {
        addProgrammeRows(sheet, programmes, QStringLiteral("zoneProgrammeRow"),
                         [sheet, &chosen](const ProgrammeSummary &programme) {
                             chosen = ZoneChoice{programme};
                             sheet->accept();
                         });
    }
    // The same rule as the schedule sheet: only an accepted sheet returns the choice recorded by a
    // tap.
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

} // namespace vp
