/*
 * Gives each reference result sole ownership of its filter result: a move releases the old one,
 * takes the other's and leaves the source empty, so nothing is released twice.
 */
#include "app/study/ReferenceResult.h"

TReferenceResult::TReferenceResult(TReferenceResult&& other) noexcept { *this = std::move(other); }

TReferenceResult& TReferenceResult::operator=(TReferenceResult&& other) noexcept {
    if (this == &other) return *this;
    ReleaseFilterResult(Result);
    Unavailable = std::move(other.Unavailable);
    Result = other.Result;
    other.Result = FilterResult{};
    OwnVariance = std::move(other.OwnVariance);
    Consistency = std::move(other.Consistency);
    return *this;
}

TReferenceResult::~TReferenceResult() { ReleaseFilterResult(Result); }
