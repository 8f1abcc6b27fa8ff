// The reference of the start-up benchmark: the least a Qt Widgets program does to show a window
// of the main window's size that draws a text and a button. It links Qt Widgets alone; the
// benchmark's probe reports its first frame as it does the program's.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenêtre"));
    window.resize(1280, 720);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Aucun écran enregistré.")), 0, Qt::AlignCenter);
    layout->addWidget(new QPushButton(QStringLiteral("Ajouter un écran")), 0, Qt::AlignCenter);
    window.show();
    return QApplication::exec();
}
