// The smallest Qt Widgets program with a window: the yardstick of the start-up
// benchmark.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window("A minimal window");
    window.setObjectName("minimal");
    window.resize(480, 320);
    window.show();
    return app.exec();
}
