// Number text, text helpers, the code page codec and object streams on any
// bytes, inside the trap scope: nothing may crash, leak or fault.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/TextHelpers.h"
#include "core/NumberText.h"
#include "core/NumericClasses.h"
#include "core/StreamRegistry.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterNumericClasses(), true);
    (void)registered;
    TFloatingPointTraps traps;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        TextToReal(text);
    } catch (const EOverflow&) {}
    try {
        IsRealInSet(text, 15, -1, 1);
    } catch (const EOverflow&) {}
    int32_t value = 0;
    TextToInteger(text, value);
    IsIntegerInSet(text, 2, 100, 15);
    IsIdentifier(text);
    IsCyrillicIdentifier(text);
    try {
        SyntaxErrorPosition(text);
    } catch (const EConvertError&) {}
    Cp1251ToUtf8(Utf8ToCp1251(text));
    if (size >= 8) {
        double x;
        std::memcpy(&x, data, 8);
        const std::string written = RealToText(x);
        // Every finite value reads back without a fault.
        if ((std::bit_cast<uint64_t>(x) & 0x7FF0000000000000u) != 0x7FF0000000000000u) TextToReal(written);
    }
    TMemoryStream stream(text);
    try {
        while (stream.Remaining()) {
            std::unique_ptr<TCustomClass> object(ReadObject(stream));
            TMemoryStream copy;
            WriteObject(copy, *object);
        }
    } catch (const EReadError&) {
    } catch (const Exception& e) {
        // A sparse body of a foreign storage version is the one failure of the general kind.
        if (e.Message().find(Cp1251("версии")) == std::string::npos) throw;
    }
    return 0;
}
