/*
 * Moves short texts between strings and their length-prefixed form in a stream.
 */
#include "core/ShortText.h"

#include <algorithm>
#include <cstdint>

int ReadShortString(TStream& stream, std::string& text) {
    const auto length = stream.ReadValue<uint8_t>();
    std::string read(length, '\0');
    stream.ReadBuffer(read.data(), length);
    text = std::move(read);
    return length;
}

void WriteShortString(TStream& stream, const std::string& text) {
    // The minimum is taken before the narrowing: 300 characters give 255, where the cast alone
    // would give 44.
    const auto length = static_cast<uint8_t>(std::min<std::size_t>(text.size(), 255));
    stream.WriteValue(length);
    stream.WriteBuffer(text.data(), length);
}
