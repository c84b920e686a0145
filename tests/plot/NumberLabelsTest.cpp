// Number texts of the plot: the user's decimal separator, nothing else of the locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "plot/NumberLabels.h"
#include "tests/support/CommaLocale.h"

namespace {

// Sets Qt's default locale for the whole process. The destructor puts the C locale there, not the
// one found before, so scopes must not be nested.
class TLocaleScope {
public:
    explicit TLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~TLocaleScope() { QLocale::setDefault(QLocale::c()); }
};

struct TLabelCase {
    double Value;
    const char* Text;
};

}  // namespace

TEST(NumberLabels, UseTheCommaOfARussianUser) {
    TLocaleScope russian(QLocale(QLocale::Russian, QLocale::Russia));
    // The type is named in the first element so that the braced list has an element type to
    // deduce; the others follow it.
    for (const TLabelCase& c :
         {TLabelCase{0.5, "0,50.."}, {-3.256, "-3,26.."}, {1234567.891, "1234567,89.."}, {0, "0,00.."}})
        EXPECT_EQ(GridLabelX(c.Value).toStdString(), c.Text) << c.Value;
    // Steps are whole: no separator to show, and a value between steps keeps its decimals.
    for (const TLabelCase& c : {TLabelCase{3, "3"},
                                {0, "0"},
                                {-0.0, "0"},
                                {-12, "-12"},
                                {100000, "100000"},
                                {2.5, "2,50.."},
                                {1e15, "1000000000000000,00.."}})
        EXPECT_EQ(WholeLabelX(c.Value).toStdString(), c.Text) << c.Value;
    // Each text is nine characters long: four decimals, cut to seven characters, then dots up to
    // nine. So 1234.5 gives 1234,50 and two dots, and 0.25 gives 0,2500 and three.
    for (const TLabelCase& c : {TLabelCase{0.25, "0,2500..."},
                                {12.5, "12,5000.."},
                                {0.5, "0,5000..."},
                                {-0.25, "-0,2500.."},
                                {1234.5, "1234,50.."},
                                {12345678, "1234567.."},
                                {-1e300, "-100000.."}})
        EXPECT_EQ(GridLabelY(c.Value).toStdString(), c.Text) << c.Value;
    EXPECT_EQ(ReadoutText(0.5, -1).toStdString(), "(0,500000; -1,000000)  ");
}

TEST(NumberLabels, UseThePointOfAnEnglishUserWhateverTheCLocale) {
    TLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    TCommaLocale comma;
    // If the comma locale could not be set, the expectations below would pass without testing
    // anything.
    ASSERT_TRUE(comma.Active());
    EXPECT_EQ(GridLabelX(1234.5).toStdString(), "1234.50..");
    EXPECT_EQ(GridLabelY(0.25).toStdString(), "0.2500...");
    EXPECT_EQ(ReadoutText(2.5, 1e-7).toStdString(), "(2.500000; 0.000000)  ");
}

TEST(NumberLabels, ReadoutIsCutTo255Characters) {
    // Written out, each number has 309 digits before the separator, so the cut falls inside the
    // first one. The double nearest to 1.7e308 lies just below it, hence the leading 16999.
    const QString text = ReadoutText(1.7e308, -1.7e308);
    EXPECT_EQ(text.size(), 255);
    EXPECT_TRUE(text.startsWith(QStringLiteral("(16999")));
}
