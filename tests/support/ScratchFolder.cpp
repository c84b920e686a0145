/*
 * Makes a uniquely named folder in the system's temporary directory and deletes the whole tree at
 * the end, giving the owner full access first so that deletion can succeed.
 */
#include "tests/support/ScratchFolder.h"

#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder(const std::string& inner) {
    std::string pattern = (fs::temp_directory_path() / "tirlan-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    FRoot = pattern;
    FPath = FRoot / inner;
    fs::create_directories(FPath);
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored;
    fs::permissions(FRoot, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(FRoot, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Done before the increment descends into the folder; links are skipped because
        // fs::permissions would follow them out of the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(FRoot, ignored);
}
