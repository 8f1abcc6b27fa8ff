/*
 * Decides which faces of a player one send goes to. pickFacesForSend asks the player for its
 * information through `api`, then checks again that the screen is still shown, since it may have
 * closed during the wait. A failed request, or a player with fewer than two faces, gives one entry
 * without a face, and no dialog opens. Only a two-faced player gets askFaces, a centred dialog
 * whose rows each store their faces and accept it.
 */
#include "ui/sending/face_guard.h"

#include "models/players/device_info.h"
#include "services/players/device_api.h"
#include "ui/kit/dialog_title.h"
#include "ui/kit/list_row.h"
#include "ui/kit/overlay_dialog.h"
#include "ui/kit/secondary_label.h"
#include "ui/kit/still_shown.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

namespace vp {

namespace {

struct FaceOption
{
    const char *key;
    QString icon;
    QString title;
    QString subtitle;
    SendFaces faces;
};

// `chosen` lives in the coroutine frame, which stays alive while run() is awaited, so the row
// lambdas can write to it by reference until the dialog closes.
QCoro::Task<std::optional<SendFaces>> askFaces(QWidget *context)
{
    const FaceOption options[] = {
        {"A", QStringLiteral("looks_one"), QStringLiteral("Face A"),
         QStringLiteral("Écran principal"), SendFaces{QStringLiteral("A")}},
        {"B", QStringLiteral("looks_two"), QStringLiteral("Face B"), QStringLiteral("Écran du dos"),
         SendFaces{QStringLiteral("B")}},
        {"AB", QStringLiteral("flip"), QStringLiteral("Les 2 faces"),
         QStringLiteral("Même programme des deux côtés"),
         SendFaces{QStringLiteral("A"), QStringLiteral("B")}},
    };

    auto *dialog = new OverlayDialog(context, OverlayDialog::Placement::centre);
    dialog->setObjectName(QStringLiteral("faceDialog"));
    QLabel *title = makeDialogTitle(QStringLiteral("Écran double face"), dialog->body());
    title->setObjectName(QStringLiteral("faceDialogTitle"));
    dialog->bodyLayout()->addWidget(title);
    QLabel *question = makeSecondaryLabel(QStringLiteral("Sur quelle face envoyer ce programme ?"),
                                          dialog->body());
    question->setObjectName(QStringLiteral("faceDialogQuestion"));
    dialog->bodyLayout()->addWidget(question);

    std::optional<SendFaces> chosen;
    for (const FaceOption &option : options) {
        auto *row = new ListRow(option.icon, option.title, option.subtitle, dialog->body());
        // Object names come from the key: faceOptionA, faceOptionB, faceOptionAB.
        row->setObjectName(QStringLiteral("faceOption") + QLatin1String(option.key));
        // The faces are copied into the lambda, so the local options array may end before a click.
        QObject::connect(row, &ListRow::clicked, dialog, [dialog, &chosen, faces = option.faces] {
            chosen = faces;
            dialog->accept();
        });
        dialog->bodyLayout()->addWidget(row);
    }

    // A row sets `chosen` before it accepts, so an accepted dialog carries that row's faces.
    if (co_await dialog->run() != OverlayDialog::Accepted) co_return std::nullopt;
    co_return chosen;
}

} // namespace

QCoro::Task<std::optional<SendFaces>> pickFacesForSend(QWidget *context, DeviceApi &api, QString ip,
                                                       int port)
{
    // The QPointer turns null if the widget is destroyed, which lets stillShown catch a screen
    // that went away during an await.
    QPointer<QWidget> screen(context);
    if (!stillShown(screen)) co_return std::nullopt;
    std::optional<DeviceInfo> info;
    try {
        info = co_await api.getInfo(ip, port);
    } catch (const std::exception &) {
        // Sent without a face: if the player is really gone, the upload says so.
    }
    // `api` belongs to the screen, so nothing more is asked once the screen is gone.
    if (!stillShown(screen)) co_return std::nullopt;
    // A missing count reads as one face, and so does a count of 0.
    if (!info || info->faceCount < 2) co_return SendFaces{std::nullopt};
    co_return co_await askFaces(screen);
}

} // namespace vp
