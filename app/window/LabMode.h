#pragma once
// Lab mode, chosen on the command line: "-lab" or "/lab" in any letter case
// among the arguments, with the lab file as the second argument.

#include <QStringList>

// `arguments` are those after the program's name.
bool AsksForLabMode(const QStringList& arguments);
