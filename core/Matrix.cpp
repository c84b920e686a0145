#include "core/Matrix.h"

#include <sys/mman.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "core/ShortText.h"
#include "core/StreamRegistry.h"
#include "core/Texts.h"
#include "platform/Cp1251.h"

namespace {

// Trunc(log2 n) + 1. The logarithm of 0 or of a negative number is the
// floating-point fault it would be.
int BitCount(int n) {
    if (n == 0) throw EZeroDivide(ZeroDivideText());
    if (n < 0) throw EInvalidOp(InvalidOpText());
    return std::bit_width(static_cast<unsigned>(n));
}

constexpr std::size_t kMappedElements = std::size_t{1} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t MappedLength(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// The freed blocks kept while a TMatrixBlockReuse lives; any thread may free a matrix.
struct TKeptBlocks {
    std::mutex Mutex;
    int Scopes = 0;
    std::vector<std::pair<double*, std::size_t>> Blocks;  // start, mapped length

    // Under the lock.
    void ReleaseAll() {
        for (const auto& [start, length] : Blocks) munmap(start, length);
        Blocks.clear();
    }
};

TKeptBlocks& KeptBlocks() {
    static TKeptBlocks kept;
    return kept;
}

double* TakeKeptBlock(std::size_t length) {
    TKeptBlocks& kept = KeptBlocks();
    std::lock_guard lock(kept.Mutex);
    for (auto block = kept.Blocks.begin(); block != kept.Blocks.end(); ++block)
        if (block->second == length) {
            double* const start = block->first;
            kept.Blocks.erase(block);
            return start;
        }
    // Blocks of other sizes would only add to the new matrix's memory.
    kept.ReleaseAll();
    return nullptr;
}

bool KeepBlock(double* start, std::size_t length) {
    TKeptBlocks& kept = KeptBlocks();
    std::lock_guard lock(kept.Mutex);
    if (kept.Scopes == 0) return false;
    // Out of memory for the list: the block is unmapped instead.
    try {
        kept.Blocks.push_back({start, length});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Whole huge pages where the system gives them: a fault then fills 2 MiB with zeros.
double* MapElements(std::size_t length) {
    void* mapping = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw EOutOfMemory(OutOfMemoryText());
    const auto start = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapping, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + length), start + kHugePage - aligned);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<double*>(aligned);
}

std::unique_ptr<double[], TMatrix::TElementsRelease> AllocateElements(int rows, int cols, TMatrixFill fill) {
    const std::size_t bytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * sizeof(double);
    if (bytes >= kMappedElements) {
        const std::size_t length = MappedLength(bytes);
        // A kept block is warm: clearing it costs less than faulting in fresh zeros.
        if (double* kept = TakeKeptBlock(length)) {
            if (fill == TMatrixFill::flZero) std::memset(kept, 0, bytes);
            return {kept, TMatrix::TElementsRelease{length}};
        }
        return {MapElements(length), TMatrix::TElementsRelease{length}};
    }
    try {
        return {new double[bytes / sizeof(double)](), TMatrix::TElementsRelease{0}};
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(OutOfMemoryText());
    }
}

// %1.15f: fixed notation, 15 decimals, the separator of the user's locale.
std::string LocaleFixed(double x) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 15).ptr;
    std::string text(buffer, end);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, Utf8ToCp1251(std::localeconv()->decimal_point));
    return text;
}

// The sparse storage scheme (version 2.1.0) is not kept, so no sparse body can
// be read; one of another version is refused as such.
[[noreturn]] void RefuseSparseBody(TStream& stream) {
    constexpr int kMajor = 2, kMinor = 1, kBuild = 0;
    const auto version = stream.ReadValue<uint32_t>();
    const int major = static_cast<int>(version >> 24), minor = static_cast<int>(version >> 16 & 0xFF);
    if (major != kMajor || minor != kMinor)
        throw Exception(SparseVersionText(major, minor, static_cast<int>(version & 0xFFFF), kMajor, kMinor, kBuild));
    throw EReadError(StreamReadText());
}

}  // namespace

bool PassesMatrixSizeCheck(int rows, int cols) {
    return BitCount(rows) + BitCount(cols) + BitCount(8) <= BitCount(2147483647);
}

TMathClass::TMathClass(TStream& stream) : TNameClass(stream) {
    if (StreamVersion >= 1) ReadShortString(stream, Comment);
    if (StreamVersion >= 2) Flags = stream.ReadValue<uint32_t>();
}

void TMathClass::SaveToStream(TStream& stream) {
    TNameClass::SaveToStream(stream);
    if (StreamVersion >= 1) WriteShortString(stream, Comment);
    if (StreamVersion >= 2) stream.WriteValue(Flags);
}

TScalar::TScalar(std::string name, double value) : TMathClass(std::move(name)) { SetValue(value); }

TScalar::TScalar(TStream& stream) : TMathClass(stream), Value(stream.ReadValue<double>()) {}

TCustomClass* TScalar::LoadFromStream(TStream& stream) { return new TScalar(stream); }

void TScalar::SaveToStream(TStream& stream) {
    TMathClass::SaveToStream(stream);
    stream.WriteValue(Value);
}

std::string TScalar::Describe() const { return CutTo255(ScalarDescription(Name(), LocaleFixed(Value), Comment)); }

TMatrixBlockReuse::TMatrixBlockReuse() {
    TKeptBlocks& kept = KeptBlocks();
    std::lock_guard lock(kept.Mutex);
    ++kept.Scopes;
}

TMatrixBlockReuse::~TMatrixBlockReuse() {
    TKeptBlocks& kept = KeptBlocks();
    std::lock_guard lock(kept.Mutex);
    if (--kept.Scopes == 0) kept.ReleaseAll();
}

void TMatrix::TElementsRelease::operator()(double* elements) const noexcept {
    if (!MappedBytes)
        delete[] elements;
    else if (!KeepBlock(elements, MappedBytes))
        munmap(elements, MappedBytes);
}

TMatrix::TMatrix(int rows, int cols, std::string name, TMatrixFill fill)
    : TMathClass(std::move(name)), FRows(rows), FCols(cols) {
    if (!PassesMatrixSizeCheck(rows, cols)) throw EOutOfMemory(MatrixMemoryText());
    FData = AllocateElements(rows, cols, fill);
}

TMatrix::TMatrix(TStream& stream) : TMathClass(stream) {
    if (Flags & mfSparse) RefuseSparseBody(stream);
    FRows = stream.ReadValue<int32_t>();
    FCols = stream.ReadValue<int32_t>();
    // Dimensions come from outside: refuse what the stream cannot hold before allocating.
    if (FRows < 1 || FCols < 1) throw EReadError(StreamReadText());
    const std::size_t count = static_cast<std::size_t>(FRows) * static_cast<std::size_t>(FCols);
    if (count > stream.Remaining() / sizeof(double)) throw EReadError(StreamReadText());
    // The stream holds every element (checked above).
    FData = AllocateElements(FRows, FCols, TMatrixFill::flWrittenBeforeRead);
    stream.ReadBuffer(FData.get(), count * sizeof(double));
}

TCustomClass* TMatrix::LoadFromStream(TStream& stream) { return new TMatrix(stream); }

void TMatrix::SaveToStream(TStream& stream) {
    TMathClass::SaveToStream(stream);
    stream.WriteValue(static_cast<int32_t>(FRows));
    stream.WriteValue(static_cast<int32_t>(FCols));
    stream.WriteBuffer(FData.get(), static_cast<std::size_t>(FRows) * FCols * sizeof(double));
}

std::string TMatrix::Describe() const { return CutTo255(MatrixDescription(IsVector(), Name(), FRows, FCols, Comment)); }

TVector::TVector(int rows, std::string name) : TMatrix(rows, 1, std::move(name)) {}

std::string TVector::Describe() const { return CutTo255(VectorDescription(Name(), Rows(), Comment)); }
