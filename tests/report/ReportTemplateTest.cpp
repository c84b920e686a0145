// The template page in the program's resources is the stored page, byte for
// byte, in code page 1251.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Cp1251.h"
#include "resources/ReportTemplate.h"

namespace {

TEST(ReportTemplate, StoredPageByteForByte) {
    std::ifstream in(TIRLAN_RESOURCES_DIR "/report.htm", std::ios::binary);
    ASSERT_TRUE(in) << TIRLAN_RESOURCES_DIR;
    std::ostringstream stored;
    stored << in.rdbuf();
    const std::string page = ReportTemplatePage();
    EXPECT_EQ(page, stored.str());
    EXPECT_NE(page.find("charset=windows-1251"), std::string::npos);
    EXPECT_NE(page.find("<h1>" + Cp1251("Отчет") + "</h1>"), std::string::npos);
    EXPECT_NE(page.find("src=\"data.js\""), std::string::npos) << "named after the report when it is written";
}

}  // namespace
