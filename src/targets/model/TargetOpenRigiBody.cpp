/*
 * Parses rigid-body release entries from text into an ordered map and writes such a map back as
 * text. Removing an id uses both directions: parse, edit the map, write. No state is shared; the
 * functions work on their arguments alone, apart from error lines in the log.
 */
#include "targets/model/TargetOpenRigiBody.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

// Linear scan. The result points into `dict`, so it is valid only until that map is changed or
// destroyed.
const std::vector<int32_t>* TargetOpenRigiBody::Find(const Dict& dict, int32_t targetID) {
    for (const auto& [key, values] : dict)
        if (key == targetID) return &values;
    return nullptr;
}

TargetOpenRigiBody::Dict TargetOpenRigiBody::GetTargetRigiBodyDict(const std::vector<std::string>& roundStr) {
    Dict dict;
    for (const std::string& entry : roundStr) {
        if (entry.empty()) continue;
        const auto parts = km::SplitText(entry, '&');
        if (parts.size() != 2) continue;
        const auto key = km::ParseInt32(parts[0]);
        if (!key) {
            km::Log::Errorf(
                "TargetOpenRigiBody: key \"{}\" of \"{}\" is not a decimal integer, entry skipped", parts[0],
                entry);
            continue;
        }
        // Tested before the ids are parsed, so a repeated entry gives one error line and none for
        // its ids.
        if (Find(dict, *key)) {
            km::Log::Errorf("TargetOpenRigiBody: \"{}\" repeats the key {}, entry skipped", entry, *key);
            continue;
        }
        std::vector<int32_t> values;
        for (std::string_view piece : km::SplitText(parts[1], ';')) {
            if (piece.empty()) continue;
            if (const auto id = km::ParseInt32(piece))
                values.push_back(*id);
            else
                km::Log::Errorf("TargetOpenRigiBody: \"{}\" in \"{}\" is not a decimal integer, skipped",
                                piece, entry);
        }
        dict.emplace_back(*key, std::move(values));
    }
    return dict;
}

std::string TargetOpenRigiBody::GetTargetRigiBodyStr(int32_t targetID,
                                                     const std::vector<int32_t>& openRigis) {
    std::string s = std::to_string(targetID) + "&";
    for (size_t i = 0; i < openRigis.size(); ++i) {
        if (i > 0) s += ';';
        s += std::to_string(openRigis[i]);
    }
    return s;
}

std::vector<std::string> TargetOpenRigiBody::GetTargetRigiBodyList(const Dict& dict) {
    std::vector<std::string> list;
    for (const auto& [key, values] : dict)
        if (!values.empty()) list.push_back(GetTargetRigiBodyStr(key, values));
    return list;
}

std::vector<std::string> TargetOpenRigiBody::GetRemoveOpenRigiBody(
    int32_t targetID, const std::vector<std::string>& openRigis) {
    // Removing 30 from "12&30;31", "30&40" and "7&30" drops the second entry, leaves 12 with 31
    // and 7 with nothing, and so returns just "12&31". Entries that cannot be parsed disappear
    // too, because the list is rebuilt from the map.
    Dict dict = GetTargetRigiBodyDict(openRigis);
    std::erase_if(dict, [&](const auto& entry) { return entry.first == targetID; });
    for (auto& [key, values] : dict) {
        auto it = std::find(values.begin(), values.end(), targetID);
        if (it != values.end()) values.erase(it);
    }
    return GetTargetRigiBodyList(dict);
}
