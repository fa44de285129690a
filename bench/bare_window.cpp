// The floor of the start-up benchmark: a bare Qt Widgets main window, as large as the
// program's, shown the same way; bench/startup.py times it beside the program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
