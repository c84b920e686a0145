#include "app/study/ReferenceTexts.h"

// Builds the texts on first use and shares one constant object.
const TReferenceTexts& ReferenceTexts() {
    static const TReferenceTexts texts;
    return texts;
}
