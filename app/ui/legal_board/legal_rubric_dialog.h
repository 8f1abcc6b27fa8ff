#pragma once

#include "models/legal/legal_rubric.h"
#include "ui/kit/overlay_dialog.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vp {

class LegalIconTile;

// Creates or edits one rubric or sub-folder of a legal board: name, precision, place on the
// kiosk, pictogram or the customer's own image, colour and default duration. While a new rubric
// is named, a matching pictogram and its colour are proposed, until the user taps a pictogram.
// It changes nothing of the board itself, except through the image import it is given.
class LegalRubricDialog : public OverlayDialog
{
    Q_OBJECT

  public:
    struct Inputs
    {
        std::optional<LegalRubric> rubric; // none: a new one
        // The board's files (name on the player → local path), read again at each redraw: an
        // image imported here is added to them.
        const QList<std::pair<QString, QString>> *files = nullptr;
        // Imports a picture; completes with its name in the files, or nothing.
        std::function<QCoro::Task<std::optional<QString>>()> pickImage;
        // The home rubrics it may go under.
        QList<LegalRubric> parents;
        // The edited rubric has sub-folders, so it stays on the home page.
        bool hasSubFolders = false;
        std::optional<QString> proposedParent;
    };

    LegalRubricDialog(QWidget *context, Inputs inputs);

    // Completes with the rubric made, or nothing when the user cancels.
    static QCoro::Task<std::optional<LegalRubric>> show(QWidget *context, Inputs inputs);

    // The rubric "Enregistrer" / "Créer…" gives now; nothing while the name is blank.
    std::optional<LegalRubric> result() const;

    const QString &picto() const { return m_picto; }
    const std::optional<QString> &iconFileName() const { return m_iconFileName; }
    const QString &iconBg() const { return m_iconBg; }
    const QString &color() const { return m_color; }
    const QString &duration() const { return m_duration; }
    const std::optional<QString> &parentId() const { return m_parentId; }

  private:
    void onNameChanged(const QString &name);
    void confirm();
    QCoro::Task<> pickCustomDuration();
    QCoro::Task<> useOwnImage();
    void redraw();
    QWidget *buildLook();
    bool creatingSubFolder() const;

    Inputs m_inputs;
    QString m_id;
    QString m_picto;
    std::optional<QString> m_iconFileName;
    QString m_iconBg;
    QString m_color;
    QString m_duration;
    bool m_pictoChosen = false;
    std::optional<QString> m_parentId;

    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_subtitle = nullptr;
    QComboBox *m_place = nullptr;
    QVBoxLayout *m_lookLayout = nullptr;
    LegalIconTile *m_preview = nullptr;
    QLabel *m_placeNote = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace vp
