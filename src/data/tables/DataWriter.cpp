/*
 * Builds a table file in memory: values are appended to the body, rows are closed by patching
 * their length, and the header goes through the same writer so that its strings take the same
 * form.
 */
#include "data/tables/DataWriter.h"

#include <cstring>

#include "data/tables/TableDigest.h"

namespace tabfile {

void DataWriter::WriteString(std::string_view s) {
    WriteInt32(static_cast<int32_t>(s.size()));
    body_.insert(body_.end(), s.begin(), s.end());
}

void DataWriter::BeginRow(int32_t tableIndex) {
    WriteInt32(RowTag(tableIndex));
    rowStart_ = body_.size();
    WriteInt32(0);
}

void DataWriter::EndRow() {
    // The 4 bytes of the length itself are left out: a length field at offset 4 in a body of 20
    // bytes gets 12.
    const auto length = static_cast<int32_t>(body_.size() - rowStart_ - 4);
    std::memcpy(body_.data() + rowStart_, &length, 4);
}

std::vector<uint8_t> DataWriter::File(std::string_view buildID) const {
    return MakeTableFile(body_, buildID);
}

std::vector<uint8_t> MakeTableFile(std::span<const uint8_t> body, std::string_view buildID,
                                   std::string_view digest, std::string_view magic, int32_t version) {
    DataWriter header;
    header.WriteString(magic);
    header.WriteInt32(version);
    header.WriteString(buildID);
    const std::string bodyDigest = digest.empty() ? Md5Hex(body) : std::string(digest);
    header.WriteString(bodyDigest);
    std::vector<uint8_t> file = header.Body();
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace tabfile
