#pragma once
// FieldRecord: the bytes of the field record messages (proto/FieldData.proto).
//
// Writing is the library's: fields in number order, each only when it is not its default (an
// integer other than 0, a non-empty string); a FieldDataArray writes every element as tag 10,
// length, message bytes. Reading replaces the message with the bytes: a known field seen twice
// keeps the later value, and fields this schema does not define are skipped and not kept (so a
// rewrite never carries them on). Merging is the library's MergeFrom: every field of the source
// that is not its default replaces the target's, and an array appends the source's elements.

#include <cstddef>
#include <string_view>

#include "FieldData.pb.h"

namespace corvane {

class FieldRecord {
public:
    // False when the bytes are not a message of the type; the message is then empty.
    static bool Parse(std::string_view bytes, FieldData& out);
    static bool Parse(std::string_view bytes, FieldDataArray& out);

    // Starts at 1 and combines, by exclusive or, the hash of every field that is not its default;
    // an array's one field is its
    // elements' hashes combined in order. Equal messages hash equal.
    static size_t Hash(const FieldData& field);
    static size_t Hash(const FieldDataArray& fields);
};

}  // namespace corvane
