#include "ui/programmes/programme_picker_sheet.h"

#include "ui/kit/bottom_sheet.h"
#include "ui/kit/list_row.h"
#include "ui/programmes/programme_card.h"
#include "utils/french_number.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace vp {

namespace {

// One row per programme (objects named `rowPrefix`0, 1…); a tap calls `choose` with it.
void addProgrammeRows(BottomSheet *sheet, const QList<ProgrammeSummary> &programmes,
                      const QString &rowPrefix,
                      const std::function<void(const ProgrammeSummary &)> &choose)
{
    auto *rows = new QWidget(sheet->body());
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    for (qsizetype i = 0; i < programmes.size(); ++i) {
        const ProgrammeSummary &programme = programmes.at(i);
        auto *row = new ListRow(
            QStringLiteral("playlist_play"), programme.displayName(),
            QStringLiteral("%1 élément(s)").arg(frenchInteger(programme.itemCount)), rows);
        row->setObjectName(rowPrefix + QString::number(i));
        QObject::connect(row, &ListRow::clicked, sheet, [choose, programme] { choose(programme); });
        rowsLayout->addWidget(row);
    }
    sheet->contentLayout()->addWidget(rows);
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
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<ZoneChoice>> showZoneProgrammeSheet(QWidget *context, int index,
                                                              QList<ProgrammeSummary> programmes)
{
    auto *sheet = new BottomSheet(context);
    sheet->setObjectName(QStringLiteral("zoneProgrammeSheet"));
    sheet->scrollArea()->setObjectName(QStringLiteral("zoneProgrammeList"));
    sheet->addTitle(QStringLiteral("Programme pour la zone %1").arg(index + 1))
        ->setObjectName(QStringLiteral("zoneProgrammeTitle"));
    QVBoxLayout *content = sheet->contentLayout();

    std::optional<ZoneChoice> chosen;
    auto *empty = new ListRow(QStringLiteral("block"), QStringLiteral("Zone vide (écran noir)"), {},
                              sheet->body());
    empty->setObjectName(QStringLiteral("zoneProgrammeEmpty"));
    QObject::connect(empty, &ListRow::clicked, sheet, [sheet, &chosen] {
        chosen = ZoneChoice{};
        sheet->accept();
    });
    content->addWidget(empty);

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
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

} // namespace vp
