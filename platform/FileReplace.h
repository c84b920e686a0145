#pragma once
// Writing a file so that it is either complete or as it was, whatever happens
// meanwhile: a kill at any moment, a failed write, other writers of the same
// file.
//
// The content goes to an unnamed file in the target's folder (O_TMPFILE), is
// synced, linked under a temporary name and renamed over the target. A kill
// before the link leaves nothing; a kill between link and rename leaves a
// hidden ".NAME.~XXXXXXXXXXXX~" that the next write of the same target removes.
// Where the file system has no unnamed files, the content goes straight to
// such a named temporary. A writer holds a lock on its temporary until the
// rename (where the file system gives locks; where it does not, no one can
// lock a temporary to remove it), so a live writer's temporary is never taken
// for a stale one;
// concurrent writers each rename a complete file and the last rename wins.

#include <filesystem>
#include <memory>
#include <string_view>

// Replaces (or creates) the file with the content. The replacement keeps the
// permissions of the file it replaces; a new file gets those of any new file of
// the user. A symbolic link stays and the file it names is replaced. A pipe or
// a device is written into, and one that nobody reads is an error. On failure
// the temporary file is removed, an earlier file stays as it was, and
// EWriteError names the file and the reason.
void ReplaceFile(const std::filesystem::path& file, std::string_view content);

// The same replacement written piece by piece, for a content too large to hold
// at once: the pieces go to the temporary (or into the pipe or device) as they
// come, and Commit puts the whole in place of the target. Until then the
// target stays as it was; an object destroyed without Commit (a failure, an
// exception) leaves no temporary behind. Each step throws EWriteError as above.
class TFileReplacement {
public:
    explicit TFileReplacement(const std::filesystem::path& file);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    void Append(std::string_view bytes);
    void Commit();

private:
    struct TState;
    void Flush();
    std::unique_ptr<TState> F;
};
