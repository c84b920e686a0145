// Start-up: the application object, the numeric classes' stream ids, the
// generator seeded from the clock, the title, the window, the message loop.
#include "app/window/Application.h"
#include "app/window/MainWindow.h"
#include "core/NumericClasses.h"
#include "engine/Random.h"

int main(int argc, char** argv) {
    AllowReportViewerAsRoot();
    TApplication application(argc, argv);
    RegisterNumericClasses();
    RandomizeFromClock();
    SetUpApplicationLook();
    TfmMain window;
    window.show();
    return application.exec();
}
