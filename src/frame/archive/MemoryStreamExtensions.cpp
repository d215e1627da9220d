/*
 * Implements a byte stream that overwrites at its position and grows when needed, plus
 * range-checked helpers that all write through MemoryStream::Write.
 */
#include "frame/archive/MemoryStreamExtensions.h"

#include <algorithm>

#include "engine/core/Log.h"

void MemoryStream::Write(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    // Growing zero-fills any gap: with length 2 and position 5, writing 3 bytes gives length 8
    // with bytes 2 to 4 zero. The source must not lie in this stream's own storage, which the
    // resize may move.
    if (position_ + bytes.size() > bytes_.size()) bytes_.resize(position_ + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

void MemoryStream::SetLength(size_t length) {
    bytes_.resize(length);
    position_ = std::min(position_, length);
}

bool MemoryStreamExtensions::Append(MemoryStream& stream, std::span<const uint8_t> values, int count) {
    return Append(stream, values, 0, count);
}

bool MemoryStreamExtensions::Append(MemoryStream& stream, std::span<const uint8_t> values, int offset,
                                    int count) {
    // The sign checks come first so that the casts are exact, and adding as size_t avoids int
    // overflow.
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > values.size()) {
        km::Log::Errorf("MemoryStreamExtensions.Append: range {}+{} outside an array of {} bytes", offset,
                        count, values.size());
        return false;
    }
    stream.Write(values.subspan(static_cast<size_t>(offset), static_cast<size_t>(count)));
    return true;
}

void MemoryStreamExtensions::Append(MemoryStream& stream, uint8_t value) {
    stream.Write(std::span<const uint8_t>(&value, 1));
}

void MemoryStreamExtensions::Clear(MemoryStream& stream) {
    // The vector keeps its capacity, so a cleared stream can be refilled without allocating again.
    stream.SetLength(0);
    stream.SetPosition(0);
}
