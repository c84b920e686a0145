#pragma once
// Writing a file so that it is either complete or as it was: the content goes
// to a new file beside it, which is then renamed over the old one.

#include <filesystem>
#include <string_view>

// Replaces (or creates) the file with the content. The replacement keeps the
// permissions of the file it replaces; a new file gets those of any new file of
// the user. On failure the temporary file is removed, an earlier file stays as
// it was, and EWriteError names the file and the reason.
void ReplaceFile(const std::filesystem::path& file, std::string_view content);
