#pragma once
// Writer of the table file: the body as tagged values in rows, then the header with its digest.
// The counterpart of DataReader, used by the table compiler and by tests.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/DataReader.h"

namespace tabfile {

class DataWriter {
public:
    void WriteInt32(int32_t v) { WriteRaw(v); }
    void WriteFloat(float v) { WriteRaw(v); }
    // Count in bytes, then the bytes as they stand.
    void WriteString(std::string_view s);
    void WriteBytes(std::span<const uint8_t> bytes) { body_.insert(body_.end(), bytes.begin(), bytes.end()); }

    void WriteField(int32_t index, int32_t v) {
        WriteInt32(MakeTag(FieldType::Int32, index));
        WriteInt32(v);
    }
    void WriteField(int32_t index, float v) {
        WriteInt32(MakeTag(FieldType::Float, index));
        WriteFloat(v);
    }
    void WriteField(int32_t index, std::string_view v) {
        WriteInt32(MakeTag(FieldType::String, index));
        WriteString(v);
    }
    template <class T>
    void WriteListField(int32_t index, const std::vector<T>& list) {
        for (const auto& v : list)
            WriteField(index, v);
    }

    // A top-level entry of table `tableIndex`: BeginRow writes the tag and a length placeholder,
    // EndRow fills in the length of what was written in between.
    void BeginRow(int32_t tableIndex);
    void EndRow();

    const std::vector<uint8_t>& Body() const { return body_; }
    // The whole file: magic, version, build identifier, the body's MD5, then the body.
    std::vector<uint8_t> File(std::string_view buildID) const;

private:
    template <class T>
    void WriteRaw(T v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        body_.insert(body_.end(), p, p + sizeof(T));
    }

    std::vector<uint8_t> body_;
    size_t rowStart_ = 0;
};

// A file made of a header (`magic`, `version`, `buildID`, `digest`) and `body`; the digest of the
// body is used when `digest` is empty. Tests use it to build damaged headers.
std::vector<uint8_t> MakeTableFile(std::span<const uint8_t> body, std::string_view buildID,
                                   std::string_view digest = {}, std::string_view magic = "TT",
                                   int32_t version = DataReader::CombineFileVersion);

}  // namespace tabfile
