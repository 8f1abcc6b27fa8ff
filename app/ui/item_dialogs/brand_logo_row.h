#pragma once

#include "ui/item_dialogs/item_dialog_context.h"
#include "ui/item_dialogs/picture_copy.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace vp {

class ItemDialog;

// The round brand module's logo row: a 44-pixel thumbnail (an image icon without logo), "Logo au
// centre" and its subtitle, "Choisir" or "Changer", and while a logo is set "Retirer le logo".
// A picked picture is copied into the media folder as "brand_" + the clock's milliseconds + its
// extension; the name on the player is the same with a plain extension only (else ".png").
// Removing the logo leaves its copy in the media folder.
//
// Object names for tests: "logoThumbnail", "logoSubtitle", "logoPickButton", "logoRemoveButton".
class BrandLogoRow : public QWidget
{
    Q_OBJECT

  public:
    // `name` and `path`: the logo the module opens with, both empty without one.
    BrandLogoRow(ItemDialog *dialog, const ItemDialogContext &context, const QString &name,
                 const QString &path, QWidget *parent = nullptr);

    // The logo's name on the player and its copy in the media folder; both empty without logo.
    QString name() const;
    QString path() const;

  signals:
    // A logo was picked and copied, or removed.
    void changed();

  private:
    void pick();
    void showLogo();

    PictureCopy m_copy;
    QString m_name;
    QString m_path;
    QLabel *m_thumbnail = nullptr;
    QLabel *m_subtitle = nullptr;
    QPushButton *m_pick = nullptr;
    QToolButton *m_remove = nullptr;
};

} // namespace vp
