#pragma once
// Start-up: the numeric classes take their stream class ids, in the order
// 256 (TScalar), 257 (TMatrix), 259 (TVector, read back as a TMatrix).
// The ids 258 and 260 to 262 belong to classes this system never creates.

void RegisterNumericClasses();
