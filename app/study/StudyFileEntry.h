#pragma once
// Where an entry of a study file stands, for the messages about a bad entry.

#include <string>

class TIniFile;

// "Файл «F», [Section] Key=value: " (CP1251) before what is wrong with the entry.
std::string EntryPlace(const TIniFile& ini, const std::string& section, const std::string& key);
