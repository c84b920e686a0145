// The plot's colour, width and style tables, its title and its update lock.
#include <gtest/gtest.h>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "tests/plot/PlotFixture.h"

TEST(Colors, DefaultTableTiesSlotsToColours) {
    const auto plot = MakePlot(200, 100);
    const QColor expected[kCurveSlots] = {{0, 0, 255},   {255, 0, 0},    {0, 255, 0},   {128, 128, 0},
                                          {255, 128, 0}, {0, 0, 128},    {0, 128, 128}, {0, 0, 0},
                                          {128, 0, 128}, {153, 102, 51}, {255, 0, 255}, {128, 0, 0}};
    for (int slot = 0; slot < kCurveSlots; ++slot) EXPECT_EQ(plot->GetColors(slot), expected[slot]) << slot;
}

// Reading and writing share one bounds rule: slots 0 to kCurveSlots - 1 are valid, and anything
// else throws before the table is touched.
TEST(Colors, SlotOutsideTheTableFailsAndChangesNothing) {
    const auto plot = MakePlot(200, 100);
    // kCurveSlots is the first index past the end, and -1 checks that a negative slot is refused
    // too.
    for (int slot : {kCurveSlots, 255, -1}) {
        try {
            plot->SetColors(slot, Qt::magenta);
            // Records the failure without leaving the test, so the remaining slots are still
            // tried.
            ADD_FAILURE() << "slot " << slot << " accepted";
        } catch (const EAccessViolation& e) {
            EXPECT_EQ(e.Message(), "TCustomGraphic Color Access Error");
        }
        EXPECT_THROW(plot->GetColors(slot), EAccessViolation);
    }
    EXPECT_EQ(plot->Colors(), DefaultCurveColors());
    // The last valid slot must still be writable, which pins the bound from the inside as well.
    plot->SetColors(kCurveSlots - 1, Qt::magenta);
    EXPECT_EQ(plot->GetColors(kCurveSlots - 1), QColor(Qt::magenta));
}

TEST(Colors, AssignCopiesWholeTables) {
    const auto plot = MakePlot(200, 100);
    TColorTable colors;
    colors.fill(Qt::darkGreen);
    TWidthTable widths = {1, 2, 3, 4, 5, 6, 7, 8};
    TStyleTable styles = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psSolid};
    plot->AssignColors(colors);
    plot->AssignWidths(widths);
    plot->AssignStyles(styles);
    EXPECT_EQ(plot->Colors(), colors);
    EXPECT_EQ(plot->PenWidths(), widths);
    EXPECT_EQ(plot->PenStyles(), styles);
}

TEST(Title, IsTheMatrixNameOrEmpty) {
    const auto plot = MakePlot(200, 100);
    EXPECT_EQ(plot->GetTitle(), "");
    const auto data = MakeMatrix({{0, 1}, {1, 2}}, "Дисперсия");
    plot->SetDataMatrix(data.get());
    // The name goes in as UTF-8 and the title is compared in its Cp1251 form.
    EXPECT_EQ(plot->GetTitle(), Cp1251("Дисперсия"));
    // The matrix is declared after the plot and so destroyed first; detaching it keeps the plot
    // from holding a dead pointer.
    plot->SetDataMatrix(nullptr);
}

TEST(UpdateLock, PaintingWaitsForTheLastEndUpdate) {
    const auto plot = MakePlot(200, 100);
    const QImage unlocked = plot->CreateBitmap();
    plot->BeginUpdate();
    plot->BeginUpdate();
    // Same size and format as the real picture, since QImage's comparison takes both into account.
    QImage blank(unlocked.size(), unlocked.format());
    blank.fill(plot->Color());
    EXPECT_EQ(plot->CreateBitmap(), blank);
    plot->EndUpdate();
    // Two BeginUpdate calls less one EndUpdate leave the count at 1, so the picture is still only
    // background.
    EXPECT_EQ(plot->CreateBitmap(), blank);
    plot->EndUpdate();
    EXPECT_EQ(plot->CreateBitmap(), unlocked);
    // One EndUpdate too many must not lock painting.
    plot->EndUpdate();
    // The count stops at 0 instead of going to -1.
    EXPECT_EQ(plot->UpdateCount(), 0);
    EXPECT_EQ(plot->CreateBitmap(), unlocked);
}
