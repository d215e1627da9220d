#pragma once
// Time stamps, time texts, identifiers, digests and shuffling.
//
// "Now" is corvane::UtilitySources' wall clock (UTC); the server offset is kept here and starts
// at 0 (a reset puts it back to 0).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/util/UtilitySources.h"

namespace corvane {

class Utils {
public:
    // Whole seconds (truncated) since 1970-01-01 UTC of UTC now plus the server offset.
    static int32_t timestamp();
    // The same with fractions.
    static double mTimestamp();

    // Parses an ISO 8601 date and time (UTC when it names no zone). When it differs from UTC now
    // by 5 s or more either way, the difference becomes the server offset. An unparsable text
    // logs "Cant parse serverTimeISO8601: <text>" and changes nothing.
    static void SyncTime(std::string_view serverTimeISO8601);
    // The server offset in seconds.
    static double ServerOffsetSeconds();

    // "h:mm:ss" style texts with two-digit parts ("00:01:05"); hours keep all their digits. Empty
    // for t <= 0; without seconds from one hour up when hasSecond is false.
    static std::string ParseTimeSeconds(int32_t t, bool hasSecond);
    // n's digits when n > 9, else "0" followed by n.
    static std::string TimeSupply0(int32_t n);

    // 24 lower-case hexadecimal digits: timestamp, then two non-negative random 32-bit values,
    // each as 4 big-endian bytes.
    static std::string NewObjectId();

    // MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
    static std::string Md5(std::string_view strToEncrypt);

    // Fisher-Yates shuffle in place (draws from UtilitySources); returns the list.
    template <class T>
    static std::vector<T>& RandomSortList(std::vector<T>& list) {
        for (auto c = static_cast<int32_t>(list.size()); c >= 1; --c) {
            const int32_t i = UtilitySources::Range(0, c);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(c - 1)]);
        }
        return list;
    }

    // The app's persistent data folder (km::Paths::Persistent()).
    static std::filesystem::path streamingAssetsPath();

    static void Reset();
};

}  // namespace corvane
