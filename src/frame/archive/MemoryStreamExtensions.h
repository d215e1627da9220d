#pragma once
// A growable in-memory byte stream and the helpers that append to it and clear it.

#include <cstdint>
#include <span>
#include <vector>

// Bytes with a current position; writing past the end grows the stream.
class MemoryStream {
public:
    void Write(std::span<const uint8_t> bytes);

    size_t Length() const { return bytes_.size(); }
    size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }
    void SetLength(size_t length);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

class MemoryStreamExtensions {
public:
    // Writes the first `count` bytes of `values` at the stream's position. A count outside the
    // array logs one error line and writes nothing (false).
    static bool Append(MemoryStream& stream, std::span<const uint8_t> values, int count);
    // Writes `count` bytes of `values` from `offset`; the same check on the range.
    static bool Append(MemoryStream& stream, std::span<const uint8_t> values, int offset, int count);
    // Writes one byte at the stream's position.
    static void Append(MemoryStream& stream, uint8_t value);
    // Length 0 and position 0.
    static void Clear(MemoryStream& stream);
};
