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
//
// The file is held as its text and an index of its headers and keys, not as a
// list of lines: a file of a hundred million blank lines costs its own size.
// Lines end at LF, CR LF or CR; a file is written back with the end of its
// first line (CR LF for a new file) and with its UTF-8 byte-order mark, if it
// had one.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIniFile {
public:
    // The longest value a read returns; longer ones are cut.
    static constexpr std::size_t kMaxValueLength = 2047;

    // Reads the file if it exists; a missing file is an empty one. A file that
    // exists but cannot be read throws EInOutError.
    explicit TIniFile(std::filesystem::path fileName);

    const std::filesystem::path& FileName() const { return FFileName; }

    // The value with blanks around it removed and one pair of enclosing quotes
    // stripped, cut to kMaxValueLength; the default when the key is missing.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;

    // True when the file has a section of this name (or one was written).
    bool HasSection(const std::string& section) const;

    // Sets the key in memory. Names and values that would break the line
    // structure (line breaks, a "=" or "[" in a key, "]" in a section) throw
    // EWriteError and change nothing.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    // Replaces the file on disk with the current content; throws EWriteError
    // with the reason when it cannot, the old file left as it was.
    void UpdateFile() const;

private:
    // Where the text of a key's line is: at an offset of FText (a line as read),
    // or among the lines written into its section since.
    struct TLineRef {
        std::size_t At;
        bool Written;
    };
    // A section's lines as read are FText[Begin, End), each ended by '\n'; those
    // written since go after its last non-blank line (EntriesEnd), before the
    // blank lines that follow it. A section new to the file has only written
    // lines. The first section holds the lines before any header.
    struct TSection {
        std::size_t Begin = 0, End = 0, EntriesEnd = 0;
        std::vector<std::string> Written;
        std::unordered_map<std::string, TLineRef> Keys;  // folded key name -> its line
    };
    void AddLine(std::string_view line);
    std::size_t FindSection(const std::string& section) const;  // npos when absent
    std::string_view LineText(const TSection& section, TLineRef line) const;
    bool NeedsNoSeparator() const;
    void AppendLines(std::string& content, std::size_t begin, std::size_t end) const;

    std::filesystem::path FFileName;
    std::string FLineEnd = "\r\n";  // the file's own, CRLF for a new file
    bool FByteOrderMark = false;
    std::string FText;                              // the lines as read, each ended by '\n'
    std::map<std::size_t, std::string> FRewritten;  // offset of a line as read -> its new text
    std::vector<TSection> FSections;                // in file order, the first of each name
    TSection FRepeated;                             // the latest section whose name came before: its lines only
    bool FInRepeated = false;                       // while it is the last one
    std::unordered_map<std::string, std::size_t> FSectionIndex;  // folded name -> first section of it
};
