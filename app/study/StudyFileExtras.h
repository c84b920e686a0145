#pragma once
// The keys of "[Modeling]" beyond the window's fields: the seed, the
// validation sample, the reference filters and the formula engine. Older readers ignore them; a study without these options
// gets none of them written, so its file stays as it always was.

#include "app/study/Study.h"

class TIniFile;

// Seed, Validation, ValidationIterations, References, Particles, Engine. A seed that is not a whole number
// from 0 to 4294967295 throws EReadError naming the file and the key (an empty
// one is no seed); the other values leave their option unset when they do not
// read as a number (Particles also when it is outside 100..100000), and an
// Engine other than "x87" or "vector" is the exact engine.
void ReadStudyExtras(const TIniFile& ini, TStudyInput& study);
// Writes the options that are set, and a Validation, References, Particles or Engine
// key the file already has (so that switching them off sticks).
void WriteStudyExtras(TIniFile& ini, const TStudyInput& study);
