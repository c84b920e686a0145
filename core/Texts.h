#pragma once
// The texts of the mathematical objects, in code page 1251.

#include <cstdint>
#include <string>

std::string ListIndexText(int index);
std::string MatrixMemoryText();
std::string MatricesMismatchText(const std::string& nameA, const std::string& nameB);
std::string ClassRegisteredTwiceText(int id);
std::string ClassNotRegisteredText();
std::string UnregisteredObjectText();
// A sparse matrix body of a storage version this system cannot read.
std::string SparseVersionText(int major, int minor, int build, int ownMajor, int ownMinor, int ownBuild);

// Descriptions; `valueText` is the value already written with the locale's separator.
std::string ScalarDescription(const std::string& name, const std::string& valueText, const std::string& comment);
std::string MatrixDescription(bool vector, const std::string& name, int rows, int cols, const std::string& comment);
std::string VectorDescription(const std::string& name, int rows, const std::string& comment);

// The family's name of an ObjectKind code and the text of a flag (empty when unknown).
std::string ObjectKindName(int kind);
std::string MathFlagText(uint32_t flag);
