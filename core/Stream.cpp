/*
 * Turns partial transfers into complete ones or errors, and implements the memory stream, whose
 * reads and writes share one position.
 */
#include "core/Stream.h"

#include <algorithm>

#include "platform/Exceptions.h"

void TStream::ReadBuffer(void* buffer, std::size_t count) {
    if (Read(buffer, count) != count) throw EReadError(StreamReadText());
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
    if (Write(buffer, count) != count) throw EWriteError(StreamWriteText());
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    // The subtraction cannot wrap, because the position never passes the end. With 10 bytes and
    // position 7, a request for 5 moves 3.
    const std::size_t n = std::min(count, FBytes.size() - FPosition);
    if (n != 0) std::memcpy(buffer, FBytes.data() + FPosition, n);
    FPosition += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    // Bytes inside the block are overwritten and only the overhang grows it: 4 bytes at position 8
    // of 10 make 12.
    if (FPosition + count > FBytes.size()) FBytes.resize(FPosition + count);
    if (count != 0) std::memcpy(FBytes.data() + FPosition, buffer, count);
    FPosition += count;
    return count;
}
