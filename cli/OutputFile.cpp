#include "cli/OutputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "cli/RunOutput.h"
#include "cli/StandardOutput.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FileErrors.h"

namespace {

// The write's own errors, in the words of every other failed write.
template <typename Step>
void AsOutputError(Step step) {
    try {
        step();
    } catch (const Exception& e) {
        throw TOutputError(Cp1251ToUtf8(e.Message()));
    }
}

}  // namespace

void CheckOutputWritable(const std::string& target) {
    if (target == "-") return;
    // Replacing a file goes by its folder's permissions; the file's own are what the user set.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS))
        AsOutputError([&, error = errno] { ThrowFileWriteError(target, FileErrorReason(error)); });
}

TOutputFile::TOutputFile(const std::string& target) {
    if (target == "-") return;
    CheckOutputWritable(target);
    AsOutputError([&] { FFile.emplace(target); });
}

void TOutputFile::Append(std::string_view text) {
    if (FFile) {
        AsOutputError([&] { FFile->Append(text); });
        return;
    }
    std::cout << text;
    FlushStandardOutput();
}

void TOutputFile::Commit() {
    if (FFile)
        AsOutputError([&] { FFile->Commit(); });
    else
        FlushStandardOutput();
}
