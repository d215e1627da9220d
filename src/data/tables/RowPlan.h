#pragma once
// RowPlan: where the rows of a table body lie, cut into pieces of whole top-level entries that can
// be read side by side into lists sized beforehand (see PieceReader).
//
// The walk goes over the top-level entries by their lengths, as the body loop of the reader
// does: a row entry is its tag, its length and that many bytes; any other tag is passed over
// alone (four bytes); the rows end at the end marker (-1) or where fewer than four bytes remain.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "data/tables/DataReader.h"

namespace tabfile {

// How a walk over the top-level entries ended.
enum class WalkEnd {
    Whole,    // at the end marker, or fewer than four bytes were left
    Damaged,  // at a row entry whose length is missing, below zero or past `end`
};

// The int32 at `p` (the file is little-endian, as this machine is).
inline int32_t Int32At(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Walks the top-level entries from `p` to `end`, calling onEntry(table, entryEnd) after every
// entry: `table` is the table of a row entry (its row tag within `tableCount` tables), or -1 for
// a tag passed over alone, and `entryEnd` where the entry ends.
template <class OnEntry>
WalkEnd WalkRowEntries(const uint8_t* p, const uint8_t* const end, size_t tableCount, OnEntry&& onEntry) {
    while (end - p >= 4) {
        const int32_t tag = Int32At(p);
        p += 4;
        if (tag == -1) return WalkEnd::Whole;
        // In 64 bits: a tag near the lowest int32 would overflow the subtraction.
        const int64_t table = int64_t{tag} - RowTag(0);
        if (table < 0 || static_cast<uint64_t>(table) >= tableCount) {
            onEntry(-1, p);
            continue;
        }
        if (end - p < 4) return WalkEnd::Damaged;
        const int32_t length = Int32At(p);
        if (length < 0 || end - p - 4 < length) return WalkEnd::Damaged;
        p += 4 + length;
        onEntry(static_cast<int>(table), p);
    }
    return WalkEnd::Whole;
}

struct RowPlan {
    // The bytes [begin, end) of the file: whole entries, at least `pieceBytes` of them but in the
    // last piece.
    struct Piece {
        int64_t begin = 0;
        int64_t end = 0;
    };
    std::vector<Piece> pieces;
    // firstRows[p * tableCount + t]: the position in table t's list that piece p's first row of
    // table t takes (the rows of t in the pieces before it).
    std::vector<uint32_t> firstRows;
    // The rows of every table.
    std::vector<uint32_t> counts;
    // False when the walk stopped at a damaged entry: the pieces then end before it, and only a
    // read in sequence says what is wrong there.
    bool whole = false;

    std::span<const uint32_t> FirstRows(size_t piece) const {
        return std::span<const uint32_t>(firstRows).subspan(piece * counts.size(), counts.size());
    }
};

// Plans the rows of the body that starts at `pos` in `file`.
RowPlan PlanRows(std::span<const uint8_t> file, int64_t pos, size_t tableCount, size_t pieceBytes);

}  // namespace tabfile
