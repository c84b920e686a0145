// --guide: where the user guide is. The package installs it beside the
// program, in ../share/doc/tirlan/guide; the build lays it out the same way,
// so a program of the build tree finds the build's copy (with the window's
// pictures the build made) by the same rule.

#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/Commands.h"

namespace {

const bool kGuideRegistered =
    RegisterBatchOption({"--guide", "", "папка руководства пользователя (страницы HTML, начало — index.html)",
                         TBatchMode::bmGuide, 95, [](TBatchRequest& request, const std::string&) {
                             if (request.Mode != TBatchMode::bmHelp) request.Mode = TBatchMode::bmGuide;
                         }});

}  // namespace

int RunGuideCommand() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // An installed program is in <prefix>/bin, one of the build tree in build/cli.
        const std::filesystem::path guide = program.parent_path().parent_path() / "share/doc/tirlan/guide";
        if (std::filesystem::is_regular_file(guide / "index.html", error)) {
            std::cout << guide.string() << '\n';
            return esDone;
        }
    }
    std::cerr << "tirlan-batch: руководство не найдено: нет папки share/doc/tirlan/guide рядом с программой\n";
    return esFailed;
}
