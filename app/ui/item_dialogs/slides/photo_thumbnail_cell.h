#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>

namespace vp {

class PhotoThumbnails;

// One photo of the search as a square: its thumbnail cropped to fill the square with rounded
// corners, or a grey square while it loads or when it could not be fetched. Asks `thumbnails`
// for its picture and repaints when it arrives.
class PhotoThumbnailCell : public QAbstractButton
{
    Q_OBJECT

  public:
    PhotoThumbnailCell(PhotoThumbnails *thumbnails, QString url, int radius,
                       QWidget *parent = nullptr);

    bool hasPicture() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {96, 96}; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPointer<PhotoThumbnails> m_thumbnails;
    QString m_url;
    int m_radius;
};

} // namespace vp
