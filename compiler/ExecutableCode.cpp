#include "compiler/ExecutableCode.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "compiler/CompilerTexts.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignal.h"

extern "C" void __register_frame(const void* begin);
extern "C" void __deregister_frame(const void* begin);

namespace {

void PutWord(TCodeBytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}
void PutAddress(TCodeBytes& out, uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}
// Pads a record to a multiple of 8 with DW_CFA_nop and fills in its length.
void CloseRecord(TCodeBytes& out, std::size_t start) {
    while ((out.size() - start) % 8 != 0) out.push_back(0x00);
    const uint32_t length = static_cast<uint32_t>(out.size() - start - 4);
    std::memcpy(out.data() + start, &length, 4);
}

// One CIE and one FDE for [begin, begin + size): the frame address is RSP + 8
// everywhere and the return address sits just below it. Ends with the zero
// terminator the registration expects.
TCodeBytes UnwindEntry(uint64_t begin, uint64_t size) {
    TCodeBytes out;
    const std::size_t cie = out.size();
    PutWord(out, 0);                      // length, filled in
    PutWord(out, 0);                      // CIE id
    out.push_back(1);                     // version
    out.push_back(0);                     // no augmentation: addresses are absolute 8-byte values
    out.push_back(1);                     // code alignment factor
    out.push_back(0x78);                  // data alignment factor -8
    out.push_back(16);                    // return address register: RIP
    out.insert(out.end(), {0x0C, 7, 8});  // DW_CFA_def_cfa RSP, 8
    out.insert(out.end(), {0x90, 1});     // DW_CFA_offset RIP at CFA - 8
    CloseRecord(out, cie);

    const std::size_t fde = out.size();
    PutWord(out, 0);                                        // length, filled in
    PutWord(out, static_cast<uint32_t>(out.size() - cie));  // distance back to the CIE
    PutAddress(out, begin);
    PutAddress(out, size);
    CloseRecord(out, fde);
    PutWord(out, 0);
    return out;
}

std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

// Where the code of the live blocks lies, for the stop signal's handler to ask
// without a lock. A block that finds no free slot is only stopped at the
// engine's own checks.
struct TCodeRange {
    std::atomic<uintptr_t> Begin{0}, End{0};
};
std::array<TCodeRange, 4096> gRanges;

bool InsideCompiledCode(uintptr_t address) {
    for (const TCodeRange& range : gRanges) {
        const uintptr_t begin = range.Begin.load(std::memory_order_relaxed);
        if (begin != 0 && begin <= address && address < range.End.load(std::memory_order_relaxed)) return true;
    }
    return false;
}

void AddRange(uintptr_t begin, uintptr_t end) {
    static const bool asked = (SetUnwindableCode(InsideCompiledCode), true);
    (void)asked;
    // A slot is taken with a begin that no address reaches, then filled.
    constexpr uintptr_t kTaken = ~uintptr_t{0};
    for (TCodeRange& range : gRanges) {
        uintptr_t free = 0;
        if (!range.Begin.compare_exchange_strong(free, kTaken)) continue;
        range.End.store(end);
        range.Begin.store(begin);
        return;
    }
}

void RemoveRange(uintptr_t begin) {
    for (TCodeRange& range : gRanges) {
        uintptr_t expected = begin;
        if (range.Begin.compare_exchange_strong(expected, 0)) return;
    }
}

}  // namespace

TExecutableCode::TExecutableCode(const TCodeBytes& code) {
    static const bool supported = (CheckFloatingPointSupport(), true);  // the power code needs SAHF
    (void)supported;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t unwindAt = RoundUp(code.size(), 16);
    const std::size_t unwindSize = UnwindEntry(0, 0).size();
    FSize = RoundUp(unwindAt + unwindSize, page);
    void* mapping = mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (mapping == MAP_FAILED) throw EOutOfMemory(ExecutableMemoryText());
    auto* bytes = static_cast<uint8_t*>(mapping);
    std::memcpy(bytes, code.data(), code.size());
    const TCodeBytes unwind = UnwindEntry(reinterpret_cast<uint64_t>(bytes), code.size());
    std::memcpy(bytes + unwindAt, unwind.data(), unwind.size());
    if (mprotect(mapping, FSize, PROT_READ | PROT_EXEC) != 0) {
        munmap(mapping, FSize);
        throw EOutOfMemory(ExecutableMemoryText());
    }
    FMapping = mapping;
    FUnwindEntry = bytes + unwindAt;
    __register_frame(FUnwindEntry);
    AddRange(reinterpret_cast<uintptr_t>(bytes), reinterpret_cast<uintptr_t>(bytes) + code.size());
}

TExecutableCode::~TExecutableCode() {
    RemoveRange(reinterpret_cast<uintptr_t>(FMapping));
    __deregister_frame(FUnwindEntry);
    munmap(FMapping, FSize);
}
