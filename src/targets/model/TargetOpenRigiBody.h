#pragma once
// TargetOpenRigiBody: the codec of a level's rigid-body entries (the Level row's openRigiBody and
// moveRigiBody lists): which targets a dying target releases (their rigid bodies fall) or
// carries along. Both sides are TargetData row ids.
//
// Entry: the releasing row id, "&", then the released row ids joined by ";" ("12&30;31"; an entry
// releasing nothing ends with "&"). Ids are decimal integers (an optional '-' and digits).
//
// Reading a list of entries:
// - an empty text, a text without "&" or with more than one is skipped;
// - empty pieces between ";" (a trailing ";", ";;") add nothing;
// - a key that is not a decimal integer skips its entry whole, an id that is not one is left out:
//   each with one error line naming the piece and the entry;
// - a key met again keeps its first entry (one error line for the repeat).
// The map keeps the entries in the order they were read; writing it back leaves out an entry
// with no released ids, so reading and writing is not the identity for such entries.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TargetOpenRigiBody {
public:
    // Releasing row id -> released row ids, entries in the order they were read.
    using Dict = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

    // The released ids of `targetID`, or null when the map has no such entry.
    static const std::vector<int32_t>* Find(const Dict& dict, int32_t targetID);

    static Dict GetTargetRigiBodyDict(const std::vector<std::string>& roundStr);
    // One entry: the id, "&", then the values joined by ";".
    static std::string GetTargetRigiBodyStr(int32_t targetID, const std::vector<int32_t>& openRigis);
    // The entries of every map entry that releases at least one id, in the map's order.
    static std::vector<std::string> GetTargetRigiBodyList(const Dict& dict);
    // The list without `targetID`: its own entry removed, its first mention removed from every
    // other entry, and entries left releasing nothing dropped.
    static std::vector<std::string> GetRemoveOpenRigiBody(int32_t targetID,
                                                          const std::vector<std::string>& openRigis);
};
