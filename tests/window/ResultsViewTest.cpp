// The results table, its filter buttons, the trajectory view and the cell text drawing.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <cmath>

#include "app/window/CellText.h"
#include "app/window/ColorShape.h"
#include "app/window/DrawGrid.h"
#include "app/window/WidgetText.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"
#include "tests/support/CommaLocale.h"
#include "tests/window/WindowFixture.h"

namespace {

// Checks what the window shows of a run at three levels: the text and value of a table cell, the
// pixels painted for it, and the matrices behind the trajectory plots. Expected values come from
// the run's own result vectors, and Number turns a double into the full text expected of a cell.
// Painting is tested by drawing the same cell in two ways and comparing the images, so both must
// use the same font and background. Tests that expect numbers run the model first; others check
// the window before a run, when number cells are empty and the trajectory plots have no matrix.
QString Number(double x) { return QString::fromStdString(RealToText(x)); }

// The cell as the grid would draw it, on white.
QImage DrawnCell(const std::string& text, QRect rect, int maxChars) {
    QImage image(120, 20, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill two equal drawings could compare as
    // different.
    image.fill(Qt::white);
    QPainter painter(&image);
    // A fixed font, so that both images of a comparison are drawn alike whatever the window uses.
    painter.setFont(QFont("DejaVu Sans", 8));
    DrawCentredCellText(painter, text, rect, maxChars, 39, 16);
    return image;
}

}  // namespace

TEST_F(WindowTest, WithoutResultsTheTableShowsHeadingsAndSteps) {
    const char* headings[] = {"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]"};
    for (int col = 0; col < 6; ++col) EXPECT_EQ(driver->ResultsText(col, 0), QString(headings[col]));
    // Nine rows are checked, the heading and steps 0 to 7, so the step is always row - 1.
    for (int row = 1; row < 9; ++row) {
        EXPECT_EQ(driver->ResultsText(0, row), QString::number(row - 1));
        for (int col = 1; col < 6; ++col) EXPECT_TRUE(driver->ResultsText(col, row).isEmpty());
    }
}

TEST_F(WindowTest, FilterButtonsSwitchColumnsThreeToFive) {
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    const FilterResult& duof = driver->Results().FResultDUOF;
    std::vector<QString> stateColumns;
    // Step, M[x] and D[x] describe the state and not a filter. They are saved before the click to
    // show that it leaves them as they were.
    for (int row = 1; row < 9; ++row)
        for (int col = 0; col < 3; ++col) stateColumns.push_back(driver->ResultsText(col, row));
    // The click goes near the left edge because a radio button reacts only on its indicator and
    // caption, and the middle of a wide button may lie beyond them.
    QTest::mouseClick(window->Modeling.FResultButtons[2], Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(window->Modeling.FResultButtons[2]->isChecked());
    EXPECT_EQ(window->SelectedMeanError(), duof.MeanError);
    // Walks the saved cells in the order in which they were stored, row by row.
    std::size_t i = 0;
    for (int row = 1; row < 9; ++row) {
        for (int col = 0; col < 3; ++col) EXPECT_EQ(driver->ResultsText(col, row), stateColumns[i++]);
        const double m = duof.MeanError->GetElement(row - 1);
        const double d = duof.ErrorVariance->GetElement(row - 1);
        EXPECT_EQ(driver->ResultsText(3, row), Number(m));
        EXPECT_EQ(driver->ResultsText(4, row), Number(d));
        EXPECT_EQ(driver->ResultsText(5, row), Number(m * m + d));
    }
}

TEST_F(WindowTest, CellTextIsCutAndCentredInTheDefaultBox) {
    struct TCase {
        const char* Full;
        const char* Shown;
    };
    // The text is cut and not rounded: 123.456 becomes "123.45". A leading blank counts as one of
    // the six characters, and an exponent is simply lost, which is why numbers go through
    // CellNumberText.
    const TCase cases[] = {{"0.100000000000000", "0.1000"},
                           {"-1.500000000000000", "-1.500"},
                           {"123.456000000000000", "123.45"},
                           {" 1.00000000000000E-0020", " 1.000"}};
    for (const TCase& c : cases) {
        // The limit of 100 leaves the expected text whole, so only the left side is cut.
        EXPECT_EQ(DrawnCell(c.Full, QRect(2, 2, 39, 16), 6), DrawnCell(c.Shown, QRect(2, 2, 39, 16), 100)) << c.Full;
        // A wider cell centres the text in the default box just the same.
        EXPECT_EQ(DrawnCell(c.Full, QRect(2, 2, 90, 18), 6), DrawnCell(c.Shown, QRect(2, 2, 39, 16), 100)) << c.Full;
    }
}

// How far a shown number may be from the value: one unit of its last shown digit.
double LastDigitUnit(const std::string& shown) {
    // For "-4.4e-17" the mantissa has one decimal and the exponent is -17, which gives 1e-18.
    // "0.1000" gives 0.0001, and "123456", with neither point nor exponent, gives 1. Without an
    // 'e' the position is npos, and substr then takes the whole text as mantissa.
    const std::size_t e = shown.find('e');
    const std::string mantissa = shown.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(shown.substr(e + 1));
    return std::pow(10.0, exponent - decimals);
}

// A number in exponent form keeps its exponent, rounded to the mantissa digits
// that fit (here 7 characters); plain numbers keep the cut to 6 characters
// unless it would drop whole digits.
TEST(CellNumberText, ExponentFormKeepsItsExponentAndPlainFormIsCut) {
    // Decimals are given up until the text fits. 9.96e-17 has 8 characters; with one decimal it
    // would be 10.0e-17, written "1.0e-16", which has 7. A minus sign costs a digit: 1234567 keeps
    // three decimals, -123456.7 only two.
    const struct {
        double Value;
        const char* Shown;
    } cases[] = {
        {1.9e-16, "1.9e-16"},    // was " 1.900"
        {-4.39e-17, "-4e-17"},   // "-4.4e-17" is 8 characters; was "-4.390"
        {2e-16, "2.0e-16"},      //
        {9.96e-17, "1.0e-16"},   // the rounding carries into the exponent
        {9.96e-16, "0.0000"},    // 15 decimals hold it: the plain form, as the design cuts it
        {1e-300, "1e-300"},      //
        {1234567.0, "1.235e6"},  // a seventh whole digit: "123456" would be ten times too small
        {-123456.7, "-1.23e5"},  // the sign takes the sixth place
        {1e18, "1.00e18"},       //
        {0.1, "0.1000"},         // plain numbers as the design cuts them
        {-1.5, "-1.500"},        //
        {123456.7, "123456"},    // six whole digits still fit
        {-12345.6, "-12345"},    //
        {-1e-9, "-0.000"},       // within its last digit, as the design shows it
    };
    // Stands for the width test of a real cell: the function asks the caller whether a text fits
    // and knows nothing of fonts.
    const auto sevenCharacters = [](const std::string& text) { return text.size() <= 7; };
    for (const auto& c : cases) {
        const std::string shown = CellNumberText(c.Value, 6, sevenCharacters);
        EXPECT_EQ(shown, c.Shown) << c.Value;
        // A full unit is allowed, not half of one, because plain numbers are cut: 123456.7 shown
        // as "123456" is off by 0.7.
        EXPECT_LE(std::abs(std::stod(shown) - c.Value), LastDigitUnit(shown)) << c.Value;
    }
    // Nothing fits: the mantissa without decimals.
    EXPECT_EQ(CellNumberText(-4.39e-17, 6, [](const std::string&) { return false; }), "-4e-17");
}

// The initial study's MAOF has mean errors of about 1e-16: every cell the table
// draws is within its last shown digit of the value and fits the cell.
TEST_F(WindowTest, EveryNumberShownIsTheValueToItsLastDigitAndFitsTheCell) {
    driver->ChooseFilter(1);
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    // Widths are measured in the grid's own font, since the number of characters alone does not
    // tell whether a text fits.
    const QFontMetrics metrics(window->Modeling.dgResults->font());
    // Counts the cells in exponent form. Without any, the loop would pass and leave the difficult
    // case untested.
    int exponents = 0;
    for (int row = 1; row < 9; ++row)
        for (int col = 1; col < 6; ++col) {
            const std::string shown = *window->ResultsShownText(col, row);
            const double value = *window->ResultsCellValue(col, row);
            EXPECT_LE(std::abs(std::stod(shown) - value), LastDigitUnit(shown)) << shown << " for " << value;
            // The limit is two pixels less than the 39-pixel box in which the text is centred. The
            // text is decoded from code page 1251 before it is measured.
            EXPECT_LE(metrics.horizontalAdvance(Cp1251Text(shown)), 37) << shown;
            exponents += shown.find('e') != std::string::npos;
        }
    EXPECT_GT(exponents, 0) << "the study no longer shows the case";
    EXPECT_TRUE(window->Modeling.dgResults->grab().save(QCoreApplication::applicationDirPath() +
                                                        "/results-table-exponents.png"));
}

TEST_F(WindowTest, TrackBarChangesTheCurvesButNotTheirMatrices) {
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    // The pointers are kept from before the slider moves. Equal pointers with new contents
    // afterwards show that the matrices are refilled in place and not replaced.
    TMatrix* trajectory = window->Trajectories.grObject->DataMatrix();
    TMatrix* measurements = window->Trajectories.grMeasure->DataMatrix();
    ASSERT_NE(trajectory, nullptr);
    const TMatrix* states = driver->Results().FStates;
    // No filter has been chosen, so the trajectory page shows the first one, AOF.
    const TMatrix* estimates = driver->Results().FResultAOF.Estimates;
    const TVector* variance = driver->Results().FResultAOF.ErrorVariance;

    driver->ShowRealization(5);
    EXPECT_EQ(window->Trajectories.grObject->DataMatrix(), trajectory);
    EXPECT_EQ(window->Trajectories.grMeasure->DataMatrix(), measurements);
    EXPECT_EQ(trajectory->Rows(), 5);
    // Realizations are numbered from 0 in the code and from 1 for the user: 5 is shown as № 6.
    EXPECT_EQ(window->Trajectories.trTrackNumber->toolTip(),
              QString::fromUtf8("Траектории, полученные на итерации № 6"));
    for (int k = 0; k < 8; ++k) {
        // The results hold a step in each row and a realization in each column; the plot's matrix
        // is turned round, with the steps along its columns. Its rows are the step, the state, the
        // estimate, and the upper and lower edges of the band.
        const double x = states->GetElement(k, 5);
        EXPECT_EQ(trajectory->GetElement(0, k), k);
        EXPECT_EQ(trajectory->GetElement(1, k), x);
        EXPECT_EQ(trajectory->GetElement(2, k), estimates->GetElement(k, 5));
        // The band lies two standard deviations around the state and not around the estimate: a
        // state of 1 with variance 0.25 gives edges 2 and 0.
        EXPECT_EQ(trajectory->GetElement(3, k), x + 2 * std::sqrt(variance->GetElement(k)));
        EXPECT_EQ(trajectory->GetElement(4, k), x - 2 * std::sqrt(variance->GetElement(k)));
        EXPECT_EQ(measurements->GetElement(1, k), driver->Results().FMeasurements->GetElement(k, 5));
    }
}

TEST_F(WindowTest, TrajectoryButtonsReplaceTheEstimateAndTheBand) {
    driver->Run();
    driver->ShowRealization(3);
    // Only the filter changes here; realization 3, chosen before, must stay, so the checks below
    // read column 3.
    QTest::mouseClick(window->Trajectories.FTrackButtons[3], Qt::LeftButton, {}, QPoint(8, 8));
    const TMatrix* trajectory = window->Trajectories.grObject->DataMatrix();
    const FilterResult& fos = driver->Results().FResultFOS;
    for (int k = 0; k < 8; ++k) {
        // Row 2 and the band depend on the filter. The band's centre is still the state, and only
        // its width follows the new variance.
        EXPECT_EQ(trajectory->GetElement(2, k), fos.Estimates->GetElement(k, 3));
        EXPECT_EQ(trajectory->GetElement(3, k),
                  driver->Results().FStates->GetElement(k, 3) + 2 * std::sqrt(fos.ErrorVariance->GetElement(k)));
    }
}

TEST_F(WindowTest, WithoutResultsTheTrajectoryControlsCreateNothing) {
    driver->ShowRealization(3);
    QTest::mouseClick(window->Trajectories.FTrackButtons[1], Qt::LeftButton, {}, QPoint(8, 8));
    // Asking for realization 3 leaves the slider at 0, as there is no run to choose from.
    EXPECT_EQ(window->Trajectories.trTrackNumber->value(), 0);
    EXPECT_EQ(window->Trajectories.grObject->DataMatrix(), nullptr);
    EXPECT_EQ(window->Trajectories.grMeasure->DataMatrix(), nullptr);
}

TEST_F(WindowTest, CriteriaCurvesHaveTheColoursOfTheSwatches) {
    for (int filter = 0; filter < kFilterCount; ++filter)
        EXPECT_EQ(window->Modeling.grCriteria->GetColors(filter), window->Modeling.FResultShapes[filter]->Color());
    // Row 0 of the trajectory matrix holds the steps, so a curve's colour index is one less than
    // its row: the estimate in row 2 has colour 1. Colours 2 and 3 are the edges of the band and
    // must be equal, because one swatch stands for both.
    EXPECT_EQ(window->Trajectories.grObject->GetColors(2), window->Trajectories.grObject->GetColors(3));
    EXPECT_EQ(window->Trajectories.shGPipe->Color(), window->Trajectories.grObject->GetColors(3));
    EXPECT_EQ(window->Trajectories.shGEstimate->Color(), window->Trajectories.grObject->GetColors(1));
    EXPECT_EQ(window->Trajectories.shGMeasure->Color(), window->Trajectories.grMeasure->GetColors(0));
}

// The buttons' captions as the design spells them, the DUOF's with its trailing blank.
TEST_F(WindowTest, FilterButtonsShowTheDesignsCaptionsAndShortNames) {
    const char* const captions[] = {"Абсолютно оптимальный фильтр",
                                    "Модифицированный абсолютно опт. фильтр",
                                    "Двухшаговый условно оптимальный фильтр ",
                                    "Фильтр оптимальной структуры",
                                    "Модифицированный фильтр опт. структуры",
                                    "Оптимальный фильтр (граница)"};
    const char* const names[] = {"АОФ", "МАОФ", "ДУОФ", "ФОС", "МФОС"};
    // The table's page offers the optimal bound as a choice after the filters; the trajectory
    // page's buttons are checked for the filters alone.
    for (int choice = 0; choice < kChoiceCount; ++choice)
        EXPECT_EQ(window->Modeling.FResultButtons[choice]->text(), QString::fromUtf8(captions[choice]));
    for (int filter = 0; filter < kFilterCount; ++filter)
        EXPECT_EQ(window->Trajectories.FTrackButtons[filter]->text(), QString::fromUtf8(names[filter]));
}

TEST_F(WindowTest, NumbersKeepTheirPointUnderACommaLocale) {
    TCommaLocale comma;
    // On a system without such a locale the test would pass without testing anything, so it fails
    // here instead.
    ASSERT_TRUE(comma.Active());
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    // Column 2 of row 1 is D[x] at step 0. C formatting functions follow the locale and would
    // write a comma here.
    EXPECT_TRUE(driver->ResultsText(2, 1).contains('.'));
    EXPECT_FALSE(driver->ResultsText(2, 1).contains(','));
}

TEST_F(WindowTest, TheTableDrawsEveryCellCutToSixCharacters) {
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    // Without a text the window paints the cell itself; with one, that text is drawn directly as
    // the reference. Everything else is the same for both images.
    const auto drawn = [this](int col, int row, const std::string* text) {
        QImage image(80, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(window->Modeling.dgResults->font());
        // Wider and taller than the 39 by 16 box and away from the corner, so an error in the
        // cell's offset or centring changes the picture.
        const QRect cell(2, 3, 60, 19);
        if (text)
            DrawCentredCellText(painter, *text, cell, 1000, 39, 16);
        else
            window->dgResultsDrawCell(col, row, cell, painter);
        return image;
    };
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 6; ++col) {
            const std::string shown = *window->ResultsShownText(col, row);
            // Headings and steps are only cut. The six are counted in characters before the
            // conversion to code page 1251, since in UTF-8 a Cyrillic letter takes two bytes.
            // Number cells may be rounded to exponent form instead and are left to the tests
            // above.
            if (col == 0 || row == 0)
                EXPECT_EQ(shown, Utf8ToCp1251(driver->ResultsText(col, row).left(6).toStdString()));
            // Links the text to the painting: the tests that read ResultsShownText describe the
            // screen only if the window draws exactly that text.
            EXPECT_EQ(drawn(col, row, nullptr), drawn(col, row, &shown)) << col << "," << row;
        }
}
