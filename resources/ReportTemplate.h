#pragma once
// The report template page of the program's resources, exactly as stored
// (code page 1251).

#include <string>

// Throws EReadError when the resource is missing from the program.
std::string ReportTemplatePage();
