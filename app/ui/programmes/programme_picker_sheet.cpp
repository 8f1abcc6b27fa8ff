#include "ui/programmes/programme_picker_sheet.h"

#include "ui/kit/bottom_sheet.h"
#include "ui/kit/lazy_column.h"
#include "ui/kit/list_row.h"
#include "ui/programmes/programme_card.h"
#include "utils/french_number.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace vp {

namespace {

// One row per programme (objects named after the row's prefix and place: `rowPrefix`0, 1…); a
// tap calls `choose` with it. Only the rows in view exist, so that a store of thousands of
// programmes opens the sheet as fast as one of ten.
class ProgrammeRows : public LazyColumnModel
{
  public:
    using Choose = std::function<void(const ProgrammeSummary &)>;

    // The rows take the look of `body`'s children.
    ProgrammeRows(QList<ProgrammeSummary> programmes, QString rowPrefix, Choose choose,
                  QWidget *body)
        : LazyColumnModel(body), m_programmes(std::move(programmes)),
          m_rowPrefix(std::move(rowPrefix)), m_choose(std::move(choose)), m_body(body)
    {}

    int count() const override { return int(m_programmes.size()); }

    // Every row is as tall: a title and a subtitle, in the sheet's look.
    int sizeHint(int, int) override
    {
        if (m_rowHeight < 0) {
            auto *sample = new ListRow(QStringLiteral("playlist_play"), QStringLiteral("P"),
                                       QStringLiteral("1 élément(s)"), m_body);
            sample->ensurePolished();
            m_rowHeight = sample->sizeHint().height();
            delete sample;
        }
        return m_rowHeight;
    }

    QWidget *make(int row, QWidget *parent) override
    {
        const ProgrammeSummary &programme = m_programmes.at(row);
        auto *widget = new ListRow(
            QStringLiteral("playlist_play"), programme.displayName(),
            QStringLiteral("%1 élément(s)").arg(frenchInteger(programme.itemCount)), parent);
        widget->setObjectName(m_rowPrefix + QString::number(row));
        QObject::connect(widget, &ListRow::clicked, this,
                         [this, row] { m_choose(m_programmes.at(row)); });
        return widget;
    }

  private:
    const QList<ProgrammeSummary> m_programmes;
    const QString m_rowPrefix;
    const Choose m_choose;
    QWidget *const m_body;
    int m_rowHeight = -1;
};

void addProgrammeRows(BottomSheet *sheet, QList<ProgrammeSummary> programmes,
                      const QString &rowPrefix, ProgrammeRows::Choose choose)
{
    auto *rows = new LazyColumn(sheet->scrollArea(), sheet->body(), 0);
    sheet->contentLayout()->addWidget(rows);
    rows->setModel(
        new ProgrammeRows(std::move(programmes), rowPrefix, std::move(choose), sheet->body()));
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
    addProgrammeRows(sheet, std::move(programmes), QStringLiteral("scheduleProgrammeRow"),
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
        addProgrammeRows(sheet, std::move(programmes), QStringLiteral("zoneProgrammeRow"),
                         [sheet, &chosen](const ProgrammeSummary &programme) {
                             chosen = ZoneChoice{programme};
                             sheet->accept();
                         });
    }
    if (co_await sheet->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

} // namespace vp
