// Takes the guide's pictures of the real window: the initial study on each of
// its first four pages, after a run. Called by the build with the folder to
// write into; the offscreen platform needs no display.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

#include "app/window/Application.h"
#include "app/window/MainWindow.h"
#include "core/NumericClasses.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Вызов: tirlan-guide-pictures ПАПКА\n");
        return 2;
    }
    TApplication application(argc, argv);
    RegisterNumericClasses();
    SetUpApplicationLook();
    TfmMain window;
    window.resize(1100, 700);
    window.show();
    QApplication::processEvents();
    window.Modeling.btModeling->click();
    QApplication::processEvents();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const char* const names[] = {"system", "structure", "modeling", "trajectories"};
    for (int page = 0; page < 4; ++page) {
        window.pgMain->setCurrentIndex(page);
        QApplication::processEvents();
        const QString file = folder.filePath(QString::fromLatin1(names[page]) + ".png");
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "Не удалось записать %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
