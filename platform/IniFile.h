#pragma once
// An INI text file with the semantics of the Windows profile functions, held
// in memory: section and key names match without regard to case, a value is
// read with a default and at most 2047 characters of it, and a written key
// updates the file in place (an existing key keeps its line, a new key goes to
// the end of its section, a new section to the end of the file, everything
// else stays). Texts are code page 1251 bytes, as on disk.
//
// Writes collect in memory; UpdateFile puts them on disk by writing a new file
// beside the old one and renaming it over, so a failed save never loses the
// file that was there.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

// The lines of a regular file without their line ends (LF or CRLF), and the
// line end of its first line (CRLF for a file of one line or none). A missing
// file, a folder, a device or a pipe, or a read error throws EInOutError.
struct TTextLines {
    std::vector<std::string> Lines;
    std::string LineEnd = "\r\n";
};
TTextLines ReadTextLines(const std::filesystem::path& file);

class TIniFile {
public:
    // The longest value a read returns; longer ones are cut.
    static constexpr std::size_t MaxValueLength = 2047;

    // Reads the file if it exists; a missing file is an empty one. A file that
    // exists but cannot be read throws EInOutError.
    explicit TIniFile(std::filesystem::path fileName);

    const std::filesystem::path& FileName() const { return FFileName; }

    // The value with blanks around it removed and one pair of enclosing quotes
    // stripped, cut to MaxValueLength; the default when the key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // Sets the key in memory. Names and values that would break the line
    // structure (line breaks, a "=" or "[" in a key, "]" in a section) throw
    // EWriteError and change nothing.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    // Replaces the file on disk with the current content; throws EWriteError
    // with the reason when it cannot, the old file left as it was.
    void UpdateFile() const;

private:
    // The lines from one header to the next (the first holds the lines before
    // any header, which belong to no section), with the first line of every
    // key and the end of the entries, so that a read or a write finds its key
    // at once however big the file.
    struct TSection {
        std::vector<std::string> Lines;
        std::unordered_map<std::string, std::size_t> Keys;  // folded key name -> line
        std::size_t End = 0;                                 // one past the last non-blank line
    };
    void AddLine(std::string line);
    std::size_t FindSection(const std::string& section) const;  // npos when absent

    std::filesystem::path FFileName;
    std::string FLineEnd = "\r\n";                            // the file's own, CRLF for a new file
    std::vector<TSection> FSections;                            // in file order
    std::unordered_map<std::string, std::size_t> FSectionIndex;  // folded name -> first section of it
};
