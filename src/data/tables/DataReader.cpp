/*
 * Decodes the tagged, length-prefixed values of a table file from memory and checks its header. A
 * reader and its row readers move one shared position in the stream, each within its own bound,
 * and the first error stays there and stops later reads. The header fields must be read first, as
 * they leave the position at the body that the digest covers. Text goes through the UTF-8 check at
 * the end, and only malformed text takes the slower repairing path.
 */
#include "data/tables/DataReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "data/tables/RowPlan.h"
#include "data/tables/TableDigest.h"
#include "engine/text/Utf8.h"

namespace tabfile {

static_assert(std::endian::native == std::endian::little, "the table file is read as little-endian");

const char* FileStateName(FileState state) {
    switch (state) {
        case FileState::OK:
            return "OK";
        case FileState::InvalidTag:
            return "InvalidTag";
        case FileState::InvalidVersion:
            return "InvalidVersion";
        case FileState::InvalidType:
            return "InvalidType";
        case FileState::InvalidData:
            return "InvalidData";
    }
    return "Unknown";
}

const char* FileStateField(FileState state) {
    switch (state) {
        case FileState::OK:
            return "none";
        case FileState::InvalidTag:
            return "magic";
        case FileState::InvalidVersion:
            return "version";
        case FileState::InvalidType:
            return "build identifier";
        case FileState::InvalidData:
            return "digest";
    }
    return "unknown";
}

void DataReader::Fail(std::string_view message) {
    // A non-empty error is what marks the stream as failed, so an empty message is replaced;
    // stored as it is, it would leave the failure unseen.
    if (stream_->error.empty())
        stream_->error = message.empty() ? std::string(kOutOfBound) : std::string(message);
}

std::span<const uint8_t> DataReader::ReadBytes() {
    const int32_t count = ReadInt32();
    if (Failed()) return {};
    if (count < 0) {
        Fail("negative byte count");
        return {};
    }
    if (!ConsumeData(count)) return {};
    // The span points into the stream's buffer without a copy, so it must not outlive that buffer.
    auto bytes = stream_->bytes.subspan(static_cast<size_t>(stream_->pos), static_cast<size_t>(count));
    stream_->pos += count;
    return bytes;
}

std::string DataReader::ReadString() {
    return DecodeUtf8(ReadBytes());
}

void DataReader::ReadText(std::string& out) {
    const std::span<const uint8_t> bytes = ReadBytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (IsValidUtf8(text))
        out.assign(text);
    else
        out = DecodeUtf8(bytes);
}

// Walks value, tag, value without moving the position, so that ReadList can reserve once and skip
// the tags between. For int32 values with the first tag already read, 20 bytes holding value, tag,
// value, tag, value give 3.
size_t DataReader::RunLength(int32_t tag, int32_t valueSize) const {
    const uint8_t* p = stream_->bytes.data() + stream_->pos;
    // Never before p, so the differences below cannot go negative.
    const uint8_t* const end = stream_->bytes.data() + std::max(boundPos_, stream_->pos);
    // Length of the value at `q`, or -1 when it does not fit whole before `end`.
    const auto valueLength = [&](const uint8_t* q) -> int64_t {
        if (valueSize > 0) return end - q >= valueSize ? valueSize : -1;
        if (end - q < 4) return -1;
        const int32_t count = Int32At(q);
        return count >= 0 && end - q - 4 >= count ? int64_t{4} + count : -1;
    };
    size_t run = 1;
    if (Failed()) return run;
    int64_t length = valueLength(p);
    // Still 1, so ReadList attempts the value and that read records the error.
    if (length < 0) return run;
    p += length;
    while (end - p >= 4 && Int32At(p) == tag) {
        length = valueLength(p + 4);
        if (length < 0) break;
        p += 4 + length;
        ++run;
    }
    return run;
}

void DataReader::CountRows(std::span<uint32_t> counts) const {
    const uint8_t* const base = stream_->bytes.data();
    WalkRowEntries(base + stream_->pos, base + std::max(boundPos_, stream_->pos), counts.size(),
                   [&](int table, const uint8_t*) {
                       if (table >= 0) ++counts[static_cast<size_t>(table)];
                   });
}

bool DataReader::BeginRow(int64_t& bound) {
    const int32_t length = ReadInt32();
    if (Failed()) return false;
    if (length < 0) {
        Fail("negative row length");
        return false;
    }
    if (!IsDataEnough(length)) {
        Fail(kOutOfBound);
        return false;
    }
    // The length counts from just after itself: position 104 and length 20 give bound 124. The
    // check above keeps it within the parent's bound.
    bound = stream_->pos + length;
    return true;
}

FileState DataReader::ReadHeaderFields(std::string_view expectBuildID, std::string& digest) {
    // Failed() is asked after each read, because a failed read returns an empty string or 0 and
    // the state must name the first field that broke.
    if (ReadString() != "TT" || Failed()) return FileState::InvalidTag;
    if (ReadInt32() != CombineFileVersion || Failed()) return FileState::InvalidVersion;
    const std::string buildID = ReadString();
    if (Failed() || (!expectBuildID.empty() && buildID != expectBuildID)) return FileState::InvalidType;
    digest = ReadString();
    if (Failed()) return FileState::InvalidData;
    return FileState::OK;
}

FileState DataReader::ReadHeader(std::string_view expectBuildID) {
    std::string stored;
    const FileState state = ReadHeaderFields(expectBuildID, stored);
    if (state != FileState::OK) return state;
    // The position now stands at the first body byte, so the digest covers everything after the
    // header and nothing of the header itself.
    const std::string actual = Md5Hex(stream_->bytes.subspan(static_cast<size_t>(stream_->pos)));
    return actual == stored ? FileState::OK : FileState::InvalidData;
}

std::string DecodeUtf8(std::span<const uint8_t> bytes) {
    // Fast path: text that is already well-formed (nearly all of it) is copied in one go.
    if (IsValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(bytes.size());
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // n is the length of a valid sequence, or 0 with bad as the count of bytes to replace; bad
        // must then be at least 1, or the loop would not end.
        size_t bad = 0;
        const size_t n = km::utf8::SequenceLength(p, left, bad);
        if (n > 0) {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
            left -= n;
        } else {
            out += "\xEF\xBF\xBD";
            p += bad;
            left -= bad;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* const end = p + text.size();
    const auto continuation = [](uint8_t b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        if (end - p >= 8) {  // eight ASCII bytes at a time
            uint64_t word;
            std::memcpy(&word, p, 8);
            // ASCII bytes have a clear top bit, so one mask tests all eight; otherwise a single
            // sequence is checked below before the next try.
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const uint8_t b0 = p[0];
        const ptrdiff_t left = end - p;
        if (b0 < 0x80) {
            p += 1;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            if (left < 2 || !continuation(p[1])) return false;
            p += 2;
        } else if ((b0 & 0xF0) == 0xE0) {  // no overlong form (E0 A0..), no surrogate (ED ..9F)
            if (left < 3 || !continuation(p[1]) || !continuation(p[2])) return false;
            if ((b0 == 0xE0 && p[1] < 0xA0) || (b0 == 0xED && p[1] > 0x9F)) return false;
            p += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {  // no overlong form (F0 90..), nothing past U+10FFFF
            if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3])) return false;
            if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] > 0x8F)) return false;
            p += 4;
        } else {
            // Lead bytes 80 to C1 and F5 to FF land here: stray continuation bytes, C0 and C1 that
            // could only start overlong forms, and leads beyond U+10FFFF.
            return false;
        }
    }
    return true;
}

}  // namespace tabfile
