#include <gtest/gtest.h>

#include <cstdio>

#include "compiler/X64Translation.h"
#include "platform/Exceptions.h"

namespace {

TCodeBytes Bytes(const std::string& hex) {
    TCodeBytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string Hex(const TCodeBytes& bytes) {
    std::string text;
    char buffer[4];
    for (uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        if (!text.empty()) text += ' ';
        text += buffer;
    }
    return text;
}

// The power sequence between two loads, with scratch address 00 10 00 00.
const char* const kPowerIa32 =
    "DD 05 00 00 01 00 DD 05 08 00 01 00 "
    "D9 EE D8 D9 9B DF E0 9E 74 41 D9 C9 D9 EE D8 D9 9B DF E0 9E 74 2D D9 C9 D9 C0 D9 C0 D9 FC DE E9 "
    "D9 EE DE D9 9B 9B DF E0 9E 74 28 D9 C9 D9 F1 D9 C0 D9 FC DC E9 D9 C9 D9 F0 D9 E8 DE C1 D9 FD DD D9 "
    "EB 46 DD D8 DD D8 D9 EE EB 3E DD D8 DD D8 D9 E8 EB 36 DB 1D 00 10 00 00 8B 0D 00 10 00 00 "
    "31 D2 83 F9 00 7F 07 BA 01 00 00 00 F7 D9 83 F9 01 74 0E D9 C0 D9 C1 DE C9 49 83 F9 01 75 F6 DD D9 "
    "83 FA 00 74 04 D9 E8 DE F1 C3";

// Memory operands become [disp32] through a SIB byte, DEC ECX becomes FF C9,
// and the jumps that cross a grown instruction are re-targeted.
const char* const kPowerX64 =
    "DD 04 25 00 00 01 00 DD 04 25 08 00 01 00 "
    "D9 EE D8 D9 9B DF E0 9E 74 41 D9 C9 D9 EE D8 D9 9B DF E0 9E 74 2D D9 C9 D9 C0 D9 C0 D9 FC DE E9 "
    "D9 EE DE D9 9B 9B DF E0 9E 74 28 D9 C9 D9 F1 D9 C0 D9 FC DC E9 D9 C9 D9 F0 D9 E8 DE C1 D9 FD DD D9 "
    "EB 49 DD D8 DD D8 D9 EE EB 41 DD D8 DD D8 D9 E8 EB 39 DB 1C 25 00 10 00 00 8B 0C 25 00 10 00 00 "
    "31 D2 83 F9 00 7F 07 BA 01 00 00 00 F7 D9 83 F9 01 74 0F D9 C0 D9 C1 DE C9 FF C9 83 F9 01 75 F5 DD D9 "
    "83 FA 00 74 04 D9 E8 DE F1 C3";

TEST(X64Translation, PowerSequenceKeepsEveryX87Instruction) {
    EXPECT_EQ(Hex(TranslateToX64(Bytes(kPowerIa32))), kPowerX64);
}

// A subterm kept for the loops (compiler/SharedSubterms.h): stored and loaded in 80 bits.
TEST(X64Translation, KeptSubtermCellsBecomeAbsoluteToo) {
    EXPECT_EQ(Hex(TranslateToX64(Bytes("D9 FE DB 3D 00 20 00 00 DB 2D 00 20 00 00 C3"))),
              "D9 FE DB 3C 25 00 20 00 00 DB 2C 25 00 20 00 00 C3");
}

TEST(X64Translation, RefusesWhatTheGeneratorNeverEmits) {
    const char* cases[] = {
        "90 C3",                       // NOP
        "DD 45 00 C3",                 // FLD with another addressing form
        "DD 05 00 00 01",              // cut-off address
        "D9 C0",                       // no RET at the end
        "74 01 DD 05 00 00 01 00 C3",  // a jump into an instruction
        "EB 7F C3",                    // a jump out of the block
        "D9 D0 C3",                    // FNOP is not among the forms
        "",
    };
    for (const char* hex : cases) EXPECT_THROW(TranslateToX64(Bytes(hex)), EAccessViolation) << hex;
}

}  // namespace
