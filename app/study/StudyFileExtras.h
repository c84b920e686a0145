#pragma once
// The keys of "[Modeling]" beyond the window's fields: the seed and the
// validation sample. Older readers ignore them; a study without these options
// gets none of them written, so its file stays as it always was.

#include "app/study/Study.h"

class TIniFile;

// Seed, Validation, ValidationIterations; a value that does not read as a
// number leaves the option unset.
void ReadStudyExtras(const TIniFile& ini, TStudyInput& study);
// Writes the options that are set, and a Validation key the file already has
// (so that switching the sample off sticks).
void WriteStudyExtras(TIniFile& ini, const TStudyInput& study);
