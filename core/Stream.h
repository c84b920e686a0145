#pragma once
// Byte streams for the persistent form of objects. Integers are little-endian.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "stream bodies are little-endian");

class TStream {
public:
    virtual ~TStream() = default;

    // Transfer up to `count` bytes at the position and return how many moved.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual std::size_t Size() const = 0;
    virtual std::size_t Position() const = 0;

    std::size_t Remaining() const { return Size() - Position(); }
    // Exactly `count` bytes or EReadError / EWriteError.
    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count);

    template <class T>
    T ReadValue() {
        T value;
        ReadBuffer(&value, sizeof value);
        return value;
    }
    template <class T>
    void WriteValue(T value) {
        WriteBuffer(&value, sizeof value);
    }
};

// A stream over a growing block of bytes in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : FBytes(std::move(bytes)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::size_t Size() const override { return FBytes.size(); }
    std::size_t Position() const override { return FPosition; }
    void SetPosition(std::size_t position) { FPosition = position < FBytes.size() ? position : FBytes.size(); }

    const std::string& Bytes() const { return FBytes; }

private:
    std::string FBytes;
    std::size_t FPosition = 0;
};
