#pragma once

#include "models/accounts/canva_design.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>

class QLabel;

namespace vp {

class PhotoThumbnails;

// One design of the Canva dialog's grid: its thumbnail (or an image icon), its title on one line,
// its pages and last change. It follows the thumbnail's arrival by itself. Painted rather than
// styled: an account holds thousands of designs.
class CanvaDesignCard : public QAbstractButton
{
  public:
    // The room a card takes in the grid, the space between two cards included in the width.
    static constexpr int width = 220;
    static constexpr int pictureHeight = 110;
    static constexpr int height = pictureHeight + 70;
    static constexpr int spacing = 10;

    CanvaDesignCard(const CanvaDesign &design, PhotoThumbnails *thumbnails, QWidget *parent);

    void setChosen(bool chosen);

    QSize sizeHint() const override { return {width - spacing, height}; }

    const QString &id() const { return m_id; }

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    void showIcon();
    // The picture once it came; the icon when it could not be had.
    void showPicture(bool arrived);

    QString m_id;
    QString m_url;
    QPointer<PhotoThumbnails> m_thumbnails;
    QLabel *m_picture = nullptr;
    bool m_chosen = false;
};

} // namespace vp
