#include "app/startup.h"

#include <QApplication>
#include <QMainWindow>

namespace app {

int runProgram(int argc, char* argv[]) {
    QApplication a(argc, argv);
    a.setApplicationDisplayName(QStringLiteral("Torvik电缆Veltrano"));
    QMainWindow w;
    w.show();
    return a.exec();
}

}  // namespace app
