#pragma once

#include "ui/item_dialogs/picture_copy.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace vp {

// The words of a photo row; a background photo's by default.
struct PhotoRowTexts
{
    QString none = QStringLiteral("Pas de photo de fond");
    QString set = QStringLiteral("Photo de fond activée");
    QString choose = QStringLiteral("Choisir une photo");
    QString change = QStringLiteral("Changer la photo");
};

// The row where a dialog's picture is chosen, changed or removed: a background photo, a logo or
// a portrait. The plain form shows the status text, "Retirer" while a picture is set and the
// choose button; the thumbnail form puts a 56 × 56 picture before them. The portrait form is for
// a picture the item cannot go without: a 72 × 72 picture, the status text as a caption and no
// "Retirer", so a chosen picture can only be replaced. Removing never deletes the copied file.
class PhotoRow : public QWidget
{
    Q_OBJECT

  public:
    enum class Form { plain, thumbnail, portrait };

    using Texts = PhotoRowTexts;

    PhotoRow(ItemDialog *dialog, const ItemDialogContext &context, QString prefix,
             std::optional<QString> path, Form form = Form::plain, Texts texts = Texts{});

    const std::optional<QString> &path() const { return m_path; }
    void setPath(std::optional<QString> path);

    // Picks and copies a picture, as the choose button does.
    QCoro::Task<> choose();

  signals:
    void changed();

  private:
    void update();

    PictureCopy m_copy;
    std::optional<QString> m_path;
    Texts m_texts;
    Form m_form;
    QLabel *m_status = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_remove = nullptr;
    QToolButton *m_thumbnail = nullptr;
};

} // namespace vp
