#pragma once
// A shown main window at its design size, with the application's title and
// font, and the driver that acts on it as the user does.

#include <gtest/gtest.h>

#include <memory>

#include "app/window/MainWindow.h"
#include "tests/window/WindowDriver.h"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Results complete or absent: here absent, in every view (plots, table, track bar).
    void ExpectNoResults() const;

    std::unique_ptr<TfmMain> window;
    std::unique_ptr<TWindowDriver> driver;
};
