#pragma once
// Writing a file so that it is either complete or absent under its name.

#include <string>
#include <string_view>

// Writes the bytes to a temporary file beside `path` and renames it into place,
// replacing an earlier file of that name. On failure the temporary file is
// removed, an earlier file stays as it was, and EWriteError names `path`.
void WriteFileReplacing(const std::string& path, std::string_view bytes);
