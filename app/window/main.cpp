// Start-up: a display to open the window on, the application object, the
// numeric classes' stream ids, the generator seeded from the clock, the title,
// the window (in lab mode when the command line asks for it), the message loop.
#include "app/window/Application.h"
#include "app/window/DisplayCheck.h"
#include "app/window/MainWindow.h"
#include "core/NumericClasses.h"
#include "engine/Random.h"

int main(int argc, char** argv) {
    RequireDisplay(argc, argv);
    AllowReportViewerAsRoot();
    TApplication application(argc, argv);
    RegisterNumericClasses();
    RandomizeFromClock();
    SetUpApplicationLook();
    TfmMain window(QCoreApplication::arguments().mid(1));
    window.show();
    window.StartReportEngine();
    return application.exec();
}
