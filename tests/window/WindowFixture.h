#pragma once
// A shown main window at its design size, with the application's title and font.

#include <gtest/gtest.h>

#include <memory>

#include "app/window/MainWindow.h"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Presses the run button and waits until the views have been repainted.
    void Run();
    // The cell text of a table, in UTF-8, or "" for an empty cell.
    QString ResultsText(int col, int row) const;
    QString ConstantsText(int col, int row) const;
    // Results complete or absent: here absent, in every view (plots, table, track bar).
    void ExpectNoResults() const;

    std::unique_ptr<TfmMain> window;
};
