#pragma once
// Study files (".sfd"): the whole input of a study as an INI text in code page
// 1251 with the sections "System", "Structure" and "Modeling". Results are
// never stored. The window's load and save dialogs and tirlan-batch use these.

#include <filesystem>
#include <string>

#include "app/study/InputCheck.h"
#include "app/study/Study.h"
#include "core/Objects.h"

// The key of formula `index` (TFormulaIndex) in its section: "Object" ... "G".
const char* FormulaKey(int index);

// Writes the study over the file, updating it in place: keys present keep their
// lines, entries not written again (constants left from a longer list, foreign
// sections) stay. Constants are the TScalar items of the list. A file that
// cannot be written throws EWriteError; the old file then stays as it was.
void SaveStudy(const std::filesystem::path& file, const TStudyInput& study, const TSSList& constants);

// Reads the study. Missing keys take their defaults (Steps 9, Iterations 1000,
// Fixing on, NameI the key's own name, ValueI "0"); Steps and Iterations come
// as written, see KeepCountsInRange. A missing or unreadable file throws
// EInOutError before anything changes. Otherwise the fields are filled in the
// file's order, and constants is emptied before the constants are appended, so
// a failure later on (a value beyond the double range, an absurd constants
// count, a seed that is no seed) leaves what was read up to that point; the message names the file
// and the entry. Returns false when the file has none of the three sections:
// it holds no study, and the defaults it gave are no study of the user's.
bool LoadStudy(const std::filesystem::path& file, TStudyInput& study, TSSList& constants);

// "В файле «…» нет исследования: …" for a file LoadStudy returned false for.
std::string NoStudyMessage(const std::filesystem::path& file);

// Puts Steps and Iterations (and the validation sample's realizations, when
// given) into the spinners' ranges, as the spinners do with a loaded study;
// the window and tirlan-batch both call it after LoadStudy.
void KeepCountsInRange(TStudyInput& study, const TCountLimits& limits);
