/*
 * Checks that the main window can be constructed and shown.
 */
#include <gtest/gtest.h>

#include "app/window/MainWindow.h"

TEST(MainWindow, Opens) {
    TfmMain window;
    window.show();
}
