// CSV records as RFC 4180 has them, written and read back.
#include "app/study/CsvText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CsvText, FieldsAreQuotedExactlyWhenTheyMustBe) {
    const struct {
        const char* Text;
        const char* Field;
    } cases[] = {
        {"", ""},
        {"M[e] AOF", "M[e] AOF"},  // blanks and brackets need no quotes
        {"-1.5e-17", "-1.5e-17"},
        {"a,b", "\"a,b\""},                  // the separator
        {"say \"x\"", "\"say \"\"x\"\"\""},  // quotes doubled
        {"line\nnext", "\"line\nnext\""},    // a syntax error's marked formula has a line feed
        {"cr\r", "\"cr\r\""},
        {"Деление на ноль", "Деление на ноль"},  // UTF-8 passes as it is
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
}

TEST(CsvText, RecordsReadBackToTheirFieldsAndText) {
    const std::vector<std::vector<std::string>> written{
        {"point", "a", "status"}, {"0", "", "ok"}, {"1", "x,y", "a \"b\"\r\nc"}, {""}};
    std::string text;
    for (const auto& fields : written) text += CsvRecord(fields);
    EXPECT_EQ(text.substr(0, 20), "point,a,status\r\n0,,o");

    const std::vector<TCsvRecord> records = ReadCsvRecords(text);
    ASSERT_EQ(records.size(), written.size());
    std::string joined;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].Fields, written[i]) << i;
        EXPECT_EQ(records[i].Text, CsvRecord(written[i])) << i;
        joined += records[i].Text;
    }
    EXPECT_EQ(joined, text);
}

TEST(CsvText, BrokenTextIsRefused) {
    for (const char* broken : {"a,\"open\r\n", "no end", "a,b\r\nc"})
        EXPECT_THROW(ReadCsvRecords(broken), std::invalid_argument) << broken;
    EXPECT_TRUE(ReadCsvRecords("").empty());
}

}  // namespace
