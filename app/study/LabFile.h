#pragma once
// The lab file of lab mode: a plain text of lines. Seven formula blocks in the
// order of TFormulaIndex, then one block of constant names. Each block is a
// count line K (blanks and empty lines before the number skipped, the rest of
// the line after it ignored, K <= 0 an empty block) and then K lines taken
// whole.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/study/Study.h"
#include "platform/Exceptions.h"

struct TLabFile {
    std::array<std::vector<std::string>, fiCount> Formulas;  // offered formula texts per field
    std::vector<std::string> ConstantNames;
};

// A malformed lab file: the message says what is wrong and names the line
// (1-based); Line() gives it too.
class ELabFileError : public EInOutError {
public:
    ELabFileError(std::string message, int line) : EInOutError(std::move(message)), FLine(line) {}
    int Line() const { return FLine; }

private:
    int FLine;
};

// Reads the file into lab, block after block. A file that cannot be read
// throws EInOutError; a malformed one ELabFileError, with everything read
// before the faulty line left in lab.
void ReadLabFile(const std::filesystem::path& file, TLabFile& lab);
