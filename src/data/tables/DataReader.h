#pragma once
// Bounded little-endian reader of the table file ("TableData.bin"), with its header check.
//
// A reader works on a ByteStream (the whole file in memory) and never reads past its bound: the
// end of the file, or for a row reader the end of its row. A failed read records its error in the
// stream (the first error wins) and every later read returns 0 or -1, so the loops above it end at
// once; no exception is thrown. Callers check Failed() after the loop they ran.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tabfile {

// Result of the header check.
enum class FileState : int32_t {
    OK = 0,
    InvalidTag = 1,
    InvalidVersion = 2,
    InvalidType = 3,
    InvalidData = 4
};

// Type codes of a tag (tag = code << 16 | field index).
enum class FieldType : int32_t {
    None = 0,
    Int32 = 1,
    Int64 = 2,
    UInt32 = 3,
    UInt64 = 4,
    Float = 5,
    String = 6,
    Bool = 7,
    Enum = 8,
    Struct = 9,
};

constexpr int32_t MakeTag(FieldType type, int32_t fieldIndex) {
    return (static_cast<int32_t>(type) << 16) | fieldIndex;
}
// Tag of a top-level entry carrying one row of table `tableIndex`.
constexpr int32_t RowTag(int32_t tableIndex) {
    return 0xA0000 + tableIndex;
}

// The error of a read that would cross its bound.
inline constexpr std::string_view kOutOfBound = "Out of struct bound";

// Name of the header field a FileState failed on ("magic", "version", "build identifier", "digest").
const char* FileStateField(FileState state);
const char* FileStateName(FileState state);

// The bytes being read, their read position and the first read error. Shared by a reader and the
// row readers made from it.
struct ByteStream {
    std::span<const uint8_t> bytes;
    int64_t pos = 0;
    std::string error;

    explicit ByteStream(std::span<const uint8_t> data) : bytes(data) {}
    int64_t Length() const { return static_cast<int64_t>(bytes.size()); }
};

class DataReader {
public:
    static constexpr int32_t CombineFileVersion = 4;

    // Reader over the whole stream: the bound is the stream's length.
    explicit DataReader(ByteStream& stream) : stream_(&stream), boundPos_(stream.Length()) {}
    DataReader(ByteStream& stream, int64_t boundPos) : stream_(&stream), boundPos_(boundPos) {}
    // Row reader: shares the parent's stream, with its own bound.
    DataReader(DataReader& parent, int64_t boundPos) : stream_(parent.stream_), boundPos_(boundPos) {}

    // True when position + size <= bound.
    bool IsDataEnough(int32_t size) const { return stream_->pos + size <= boundPos_; }
    // Fails the read with "Out of struct bound" unless IsDataEnough(size); false once failed.
    bool ConsumeData(int32_t size);

    // The next int32 when at least 4 bytes remain before the bound; else -1 without reading.
    // Also -1 once the stream has failed.
    int32_t ReadTag();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    float ReadFloat();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    bool ReadBool();
    // An int32 count n, then n bytes. A negative count or one past the bound fails the read
    // before anything is allocated.
    std::span<const uint8_t> ReadBytes();
    // ReadBytes decoded as UTF-8 (invalid sequences become U+FFFD).
    std::string ReadString();
    template <class T>
    T ReadEnum() {
        return static_cast<T>(ReadInt32());
    }

    // Reads one row: the row length (a negative length, or one past the bound, fails the read),
    // then `handler(row, rowReader)` with a reader bounded at the row's end. The parent goes on at
    // the position where the row reader stopped.
    template <class T, class Handler>
    void ReadStruct(T& row, Handler&& handler) {
        int64_t bound = 0;
        if (!BeginRow(bound)) return;
        DataReader rowReader(*this, bound);
        handler(row, rowReader);
    }

    // Checks magic, version, build identifier (skipped when `expectBuildID` is empty) and the MD5
    // of the body. A file too short for the header fails the read instead (see Failed()).
    FileState ReadHeader(std::string_view expectBuildID);

    bool Failed() const { return !stream_->error.empty(); }
    const std::string& Error() const { return stream_->error; }
    // Fails the stream with `message` unless it has failed already.
    void Fail(std::string_view message);

    int64_t Position() const { return stream_->pos; }
    int64_t Bound() const { return boundPos_; }

private:
    bool BeginRow(int64_t& bound);
    template <class T>
    T ReadRaw();

    ByteStream* stream_;
    int64_t boundPos_;
};

// `bytes` as UTF-8 text: valid sequences are copied, each maximal invalid subsequence becomes U+FFFD.
std::string DecodeUtf8(std::span<const uint8_t> bytes);
// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace tabfile
