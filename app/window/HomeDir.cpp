#include "app/window/HomeDir.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view ProgramName = "TIRLAN";

}  // namespace

std::string HomeDirOf(const std::string& executablePath) {
    // Only the file name is compared: a folder of the same name higher up the
    // path must not be taken for the program.
    const std::size_t slash = executablePath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = executablePath.substr(nameStart);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name == ProgramName ? executablePath.substr(0, nameStart) : std::string();
}
