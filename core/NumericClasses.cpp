/*
 * Pairs stream ids with types and loaders; TVector can share TMatrix's loader because it inherits
 * TMatrix's SaveToStream unchanged.
 */
#include "core/NumericClasses.h"

#include <typeinfo>

#include "core/Matrix.h"
#include "core/StreamRegistry.h"

void RegisterNumericClasses() {
    RegisterStreamClass(256, typeid(TScalar), TScalar::LoadFromStream);
    RegisterStreamClass(257, typeid(TMatrix), TMatrix::LoadFromStream);
    RegisterStreamClass(259, typeid(TVector), TMatrix::LoadFromStream);
}
