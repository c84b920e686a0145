#pragma once
// The compiler's failures. All are silent aborts carrying their message only;
// the modelling run tells them apart by kind.

#include "platform/Exceptions.h"

class ESyntaxError : public EAbort {
public:
    using EAbort::EAbort;
};

class EFunctionUnknown : public EAbort {
public:
    using EAbort::EAbort;
};

class EVariableUnassigned : public EAbort {
public:
    using EAbort::EAbort;
};

class ETreeNotBuild : public EAbort {
public:
    using EAbort::EAbort;
};
