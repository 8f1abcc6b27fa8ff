#pragma once

#include "ui/kit/tappable_frame.h"
#include "ui/legal_board/legal_icon_tile.h"
#include "ui/legal_board/legal_row_fonts.h"

#include <QSize>
#include <QString>

#include <optional>

class QPushButton;

namespace vp {

// What a folder's header shows.
struct LegalFolderFace
{
    LegalIconTile::Look tile;
    bool sub = false;
    QString name;
    std::optional<QString> toRemove;
    QString count;
    bool open = false;

    bool operator==(const LegalFolderFace &) const = default;
};

// The height of a folder's header whose post button is `button` large.
int legalFolderHeaderHeight(bool sub, bool toRemove, const LegalRowFonts &fonts, QSize button);

QPushButton *makeLegalPostButton(const QString &rubricId, QWidget *parent);

// A folder's header: painted, but for its post button; a tap or a press key opens or closes the
// folder.
class LegalFolderHeader : public TappableFrame
{
  public:
    LegalFolderHeader(const QString &rubricId, LegalFolderFace face, QWidget *parent);

    QPushButton *const postButton;

    // The header shows `face` from now on.
    void setFace(LegalFolderFace face);

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void describe();

    LegalFolderFace m_face;
};

} // namespace vp
