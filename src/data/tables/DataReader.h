#pragma once
// Bounded little-endian reader of the table file ("TableData.bin"), with its header check.
//
// A reader works on a ByteStream (the whole file in memory) and never reads past its bound: the
// end of the file, or for a row reader the end of its row. A failed read records its error in the
// stream (the first error wins) and every later read returns 0 or -1, so the loops above it end at
// once; no exception is thrown. Callers check Failed() after the loop they ran.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
    [[gnu::always_inline]] bool IsDataEnough(int32_t size) const { return stream_->pos + size <= boundPos_; }
    // Fails the read with "Out of struct bound" unless IsDataEnough(size); false once failed.
    [[gnu::always_inline]] bool ConsumeData(int32_t size) {
        if (Failed()) return false;
        if (IsDataEnough(size)) return true;
        Fail(kOutOfBound);
        return false;
    }

    // The reads below run once per field of every row: they are always inlined.
    // The next int32 when at least 4 bytes remain before the bound; else -1 without reading.
    // Also -1 once the stream has failed.
    [[gnu::always_inline]] int32_t ReadTag() {
        return Failed() || !IsDataEnough(4) ? -1 : ReadRaw<int32_t>();
    }
    [[gnu::always_inline]] int32_t ReadInt32() { return ReadRaw<int32_t>(); }
    [[gnu::always_inline]] uint32_t ReadUInt32() { return ReadRaw<uint32_t>(); }
    [[gnu::always_inline]] float ReadFloat() { return ReadRaw<float>(); }
    [[gnu::always_inline]] int64_t ReadInt64() { return ReadRaw<int64_t>(); }
    [[gnu::always_inline]] uint64_t ReadUInt64() { return ReadRaw<uint64_t>(); }
    [[gnu::always_inline]] bool ReadBool() { return ReadRaw<uint8_t>() != 0; }
    // An int32 count n, then n bytes. A negative count or one past the bound fails the read
    // before anything is allocated.
    std::span<const uint8_t> ReadBytes();
    // ReadBytes decoded as UTF-8 (invalid sequences become U+FFFD).
    std::string ReadString();
    // ReadString into `out`, copied once from the file's bytes when they are well-formed.
    void ReadText(std::string& out);
    // Reads the element of a list field whose tag was just read, and with it every element that
    // follows at once under the same tag (as the writer puts them), into `list` sized once.
    template <class T>
    void ReadList(std::vector<T>& list, int32_t tag) {
        constexpr bool kText = std::is_same_v<T, std::string>;
        const size_t run = RunLength(tag, kText ? 0 : static_cast<int32_t>(sizeof(T)));
        if (list.capacity() < list.size() + run)
            list.reserve(std::max(list.size() + run, 2 * list.capacity()));
        for (size_t i = 0; i < run; ++i) {
            if (i > 0) stream_->pos += 4;  // the element's tag: counted whole by RunLength
            if constexpr (kText)
                ReadText(list.emplace_back());
            else
                list.push_back(ReadRaw<T>());
        }
    }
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

    // ReadStruct for a reader that must go on at the row's end: false when the read failed or the
    // row reader stopped anywhere else (at an end marker inside the row, or before bytes too few
    // for a tag), where ReadStruct would have the parent go on.
    template <class T, class Handler>
    bool ReadWholeStruct(T& row, Handler&& handler) {
        int64_t bound = 0;
        if (!BeginRow(bound)) return false;
        DataReader rowReader(*this, bound);
        handler(row, rowReader);
        return !Failed() && stream_->pos == bound;
    }

    // Counts the rows of every table from the position on (counts[t] for RowTag(t)), walking the
    // top-level entries by their lengths without reading the rows, for sizing the lists: a damaged
    // body may count otherwise than the read finds. The position stays where it was.
    void CountRows(std::span<uint32_t> counts) const;

    // Checks magic, version, build identifier (skipped when `expectBuildID` is empty) and the MD5
    // of the body. A file too short for the header fails the read instead (see Failed()).
    FileState ReadHeader(std::string_view expectBuildID);
    // The same checks but for the digest: `digest` gets the stored one, and the position is left
    // at the start of the body, whose MD5 is the caller's to compare.
    FileState ReadHeaderFields(std::string_view expectBuildID, std::string& digest);

    [[gnu::always_inline]] bool Failed() const { return !stream_->error.empty(); }
    const std::string& Error() const { return stream_->error; }
    // Fails the stream with `message` unless it has failed already.
    void Fail(std::string_view message);

    int64_t Position() const { return stream_->pos; }
    int64_t Bound() const { return boundPos_; }

private:
    bool BeginRow(int64_t& bound);
    // Entries under `tag` at the position: the value there (at least 1, so that a value that
    // does not fit fails its read) and every (tag, value) pair right after it that fits whole.
    // A value is `valueSize` bytes, or a byte count and its bytes when `valueSize` is 0.
    size_t RunLength(int32_t tag, int32_t valueSize) const;
    template <class T>
    [[gnu::always_inline]] T ReadRaw() {
        if (!ConsumeData(sizeof(T))) return T{};
        T value;
        std::memcpy(&value, stream_->bytes.data() + stream_->pos, sizeof(T));
        stream_->pos += sizeof(T);
        return value;
    }

    ByteStream* stream_;
    int64_t boundPos_;
};

// `bytes` as UTF-8 text: valid sequences are copied, each maximal invalid subsequence becomes U+FFFD.
std::string DecodeUtf8(std::span<const uint8_t> bytes);
// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace tabfile
