#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace vp {

// The preview at the top of a slide dialog: 90 pixels high with rounded corners, the background
// colour or the photo (under a 40 % black veil that keeps the label readable), and the label in
// bold on at most two lines, cut with an ellipsis.
class PreviewTile : public QWidget
{
    Q_OBJECT

  public:
    explicit PreviewTile(QWidget *parent = nullptr);

    void setBackground(const QColor &color);
    void setPhoto(const std::optional<QString> &path);
    void setLabel(const QString &text);
    void setLabelColor(const QColor &color);
    // An empty family is the system font.
    void setLabelFont(const QString &family, int pixelSize);
    void setLabelAlignment(Qt::Alignment alignment);

    QString label() const { return m_label; }
    int labelPixelSize() const { return m_pixelSize; }
    Qt::Alignment labelAlignment() const { return m_alignment; }
    bool hasVeil() const { return !m_photo.isNull(); }

    // The lines the label is drawn on in a box `width` wide: a line break the user typed starts a
    // new line; at most two lines, the second ending with an ellipsis when text is left over.
    static QStringList shownLines(const QString &label, const QFont &font, int width);

    static constexpr int kHeight = 90;
    static constexpr int kRadius = 8;
    static constexpr int kMargin = 8;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // The photo decoded no larger than what covers the tile at its width.
    void loadPhoto();

    QColor m_background;
    std::optional<QString> m_photoPath;
    QImage m_photo;
    QSize m_photoBounds;
    QString m_label;
    QColor m_labelColor = Qt::white;
    QString m_family;
    int m_pixelSize = 16;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

} // namespace vp
