#pragma once
// The lines of the report's data.js: the page reads the study's input and
// results from these script variables. Texts are code page 1251; every line
// ends with CR LF.

#include <string>

class TVector;

// `name = "text";` with a backslash put before every backslash and double quote.
std::string ScriptTextLine(const std::string& name, const std::string& text);
// `name = 12;`
std::string ScriptNumberLine(const std::string& name, long long value);
// `name = new Array(0.100000, -2.000000);` with "%1.6f" elements and "." as the
// decimal separator whatever the locale; no line at all when there is no vector.
std::string ScriptArrayLine(const std::string& name, const TVector* vector);

// The criterion M[e]² + D[e] per step as an array line like the others,
// computed from the doubles themselves; no line unless both vectors exist.
std::string ScriptCriterionLine(const std::string& name, const TVector* meanError, const TVector* errorVariance);

// One element of an array line: fixed notation, six decimals, ".".
std::string ScriptNumber(double value);
