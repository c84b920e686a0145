// Takes the guide's pictures of the real window: the initial study on each of
// its first four pages, after a run, and a study with the reference filters
// and the bound beside the five. Called by the build with the folder to write
// into and that study's file; the offscreen platform needs no display.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

#include "app/window/Application.h"
#include "app/window/MainWindow.h"
#include "core/NumericClasses.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Вызов: tirlan-guide-pictures ПАПКА ИССЛЕДОВАНИЕ\n");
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
    const auto save = [&](const char* name) {
        const QString file = folder.filePath(QString::fromLatin1(name) + ".png");
        if (window.grab().save(file)) return true;
        std::fprintf(stderr, "Не удалось записать %s\n", file.toLocal8Bit().constData());
        return false;
    };
    const char* const names[] = {"system", "structure", "modeling", "trajectories"};
    for (int page = 0; page < 4; ++page) {
        window.pgMain->setCurrentIndex(page);
        QApplication::processEvents();
        if (!save(names[page])) return 1;
    }

    window.LoadStudyFile(argv[2]);
    window.Modeling.edIteration->setText(QStringLiteral("1000"));
    window.Modeling.cbReferences->setChecked(true);
    window.Modeling.cbOptimal->setChecked(true);
    window.pgMain->setCurrentIndex(2);
    window.Modeling.btModeling->click();
    QApplication::processEvents();
    return save("references") ? 0 : 1;
}
