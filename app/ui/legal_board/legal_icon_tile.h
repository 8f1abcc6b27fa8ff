#pragma once

#include "models/legal/legal_board_config.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace vp {

// The square tile of a rubric: the customer's image when its file is there, else the rubric's
// pictogram in white, else the first letter of its name, on a gradient of the rubric's colour.
class LegalIconTile : public QWidget
{
    Q_OBJECT

  public:
    // What a tile shows, decided when it is drawn.
    enum class Shown { image, picto, initial };

    struct Look
    {
        std::optional<QString> picto{};
        std::optional<QString> imagePath{};       // local path of the customer's image
        QString iconBg = QStringLiteral("color"); // "color", "white" or "none"
        QColor color{};
        QString name{}; // for the initial

        bool operator==(const Look &) const = default;
    };

    LegalIconTile(Look look, int size, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(Look look);

    // What the tile shows now: the image only while its file exists.
    static Shown shownFor(const Look &look);
    // The first character of `name` as the user sees it (an accented capital, an emoji), upper
    // case; "?" for an empty name.
    static QString initialOf(const QString &name);
    static void paint(QPainter &painter, const QRectF &box, const Look &look);
    // Has `widget` repainted when the picture of `look`, which the widget holds and draws, has been
    // decoded: a large picture is decoded off the UI thread, and the tile's colour stands until it
    // is there. `look` may change meanwhile.
    static void repaintWhenDecoded(QWidget *widget, const Look &look);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    Look m_look;
};

// The tile of one rubric of a board whose files are `files`: its image path is looked up there,
// its colour read from its text (marine when unreadable).
class LegalRubricIcon : public LegalIconTile
{
    Q_OBJECT

  public:
    LegalRubricIcon(const LegalRubric &rubric, const QList<std::pair<QString, QString>> &files,
                    int size, QWidget *parent = nullptr);

    static Look lookOf(const LegalRubric &rubric, const QList<std::pair<QString, QString>> &files);
    // The local path of `fileName` in `files`; none when it has no entry.
    static std::optional<QString> localPath(const QList<std::pair<QString, QString>> &files,
                                            const std::optional<QString> &fileName);
};

// The rubrics' colour when a rubric has none or its text cannot be read: marine.
QColor legalDefaultRubricColor();

} // namespace vp
