/*
 * Keeps server time as an offset on the local UTC clock, and formats times and ids. SyncTime
 * parses the server's text through ParseIso8601, which yields nothing on malformed input, and
 * stores the difference in State. mTimestamp adds that offset, timestamp cuts the sum to whole
 * seconds, and NewObjectId puts the result at the front of an id. State is shared, so a sync
 * affects all later time stamps and ids.
 */
#include "frame/util/CorvaneUtils.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/platform/Paths.h"
#include "frame/archive/MessageDigest_Algorithm.h"

namespace corvane {
namespace {

struct State {
    double serverOffset = 0.0;  // seconds
};

State& GetState() {
    static km::Resettable<State> state("corvane::Utils", km::ResetLayer::Game);
    return *state;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last: January and February belong to the
    // year before.
    y -= m <= 2;
    // Rounds down for negative years too: January of year 0 gives y = -1 and era -1, where plain
    // division would give 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: for 1 April this is (153 * 1 + 2) / 5 + 0 = 31, the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years of 146097 days. 2000-03-01 gives era 5 and doe 0, so 730485 - 719468 =
    // 11017.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, as it indexes the table; ParseIso8601 checks that before it calls.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A cursor over a text it does not own, so the text must outlive it. A failed Eat or Digits leaves
// the position where it was, which lets the parser try one form after another.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}
    bool Done() const { return i_ >= s_.size(); }
    char Peek() const { return Done() ? '\0' : s_[i_]; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    // Exactly `n` decimal digits.
    std::optional<int> Digits(size_t n) {
        if (i_ + n > s_.size()) return std::nullopt;
        int v = 0;
        for (size_t k = 0; k < n; ++k) {
            const char c = s_[i_ + k];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        i_ += n;
        return v;
    }
    // A run of digits as a fraction of one.
    std::optional<double> Fraction() {
        double v = 0.0, scale = 0.1;
        size_t n = 0;
        while (!Done() && Peek() >= '0' && Peek() <= '9') {
            // The digits "25" give 2 * 0.1 + 5 * 0.01 = 0.25.
            v += (Peek() - '0') * scale;
            scale /= 10.0;
            ++i_;
            ++n;
        }
        if (n == 0) return std::nullopt;
        return v;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// "YYYY-MM-DD[(T| )hh:mm[:ss[.fff]]][Z|(+|-)hh[:mm]|(+|-)hhmm]" as seconds since 1970 UTC.
std::optional<double> ParseIso8601(std::string_view text) {
    Reader r(Trim(text));
    const auto year = r.Digits(4);
    if (!year || !r.Eat('-')) return std::nullopt;
    const auto month = r.Digits(2);
    if (!month || !r.Eat('-')) return std::nullopt;
    const auto day = r.Digits(2);
    if (!day || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    double fraction = 0.0;
    double zone = 0.0;
    // A bare date means midnight UTC. A zone is read only after a time of day, so a date followed
    // directly by Z fails at the final Done test.
    if (r.Eat('T') || r.Eat('t') || r.Eat(' ')) {
        const auto h = r.Digits(2);
        if (!h || !r.Eat(':')) return std::nullopt;
        const auto m = r.Digits(2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (r.Eat(':')) {
            const auto s = r.Digits(2);
            if (!s) return std::nullopt;
            second = *s;
            if (r.Eat('.') || r.Eat(',')) {
                const auto f = r.Fraction();
                if (!f) return std::nullopt;
                fraction = *f;
            }
        }
        // Second 60 is refused, so a leap second does not parse.
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        if (r.Eat('Z') || r.Eat('z')) {
            // UTC
        } else if (r.Peek() == '+' || r.Peek() == '-') {
            const double sign = r.Peek() == '-' ? -1.0 : 1.0;
            r.Eat(r.Peek());
            const auto zh = r.Digits(2);
            if (!zh) return std::nullopt;
            int zm = 0;
            if (r.Eat(':')) {
                const auto v = r.Digits(2);
                if (!v) return std::nullopt;
                zm = *v;
            } else if (!r.Done()) {
                // "+0530" has its minutes read here; "+05" is done already and keeps zm at 0.
                const auto v = r.Digits(2);
                if (!v) return std::nullopt;
                zm = *v;
            }
            if (*zh > 14 || zm > 59) return std::nullopt;
            zone = sign * (*zh * 3600.0 + zm * 60.0);
        }
    }
    if (!r.Done()) return std::nullopt;
    const int64_t days = DaysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    // 02:00 at +02:00 is 00:00 UTC, hence the zone is subtracted.
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second + fraction - zone;
}

void PutBigEndian(uint32_t v, unsigned char* out) {
    out[0] = static_cast<unsigned char>(v >> 24);
    out[1] = static_cast<unsigned char>(v >> 16);
    out[2] = static_cast<unsigned char>(v >> 8);
    out[3] = static_cast<unsigned char>(v);
}

}  // namespace

double Utils::mTimestamp() {
    return UtilitySources::NowUtcSeconds() + GetState().serverOffset;
}

int32_t Utils::timestamp() {
    const double t = std::trunc(mTimestamp());
    // Clamped before the cast, since casting a double outside the int32_t range is undefined
    // behaviour.
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

void Utils::SyncTime(std::string_view serverTimeISO8601) {
    const auto server = ParseIso8601(serverTimeISO8601);
    if (!server) {
        km::Log::Error("Cant parse serverTimeISO8601: " + std::string(serverTimeISO8601));
        return;
    }
    // Measured against the raw clock and not mTimestamp, so repeated syncs do not add up. A clock
    // at 90 and a server at 100 store 10; a difference of 3 leaves the stored offset as it was.
    const double diff = *server - UtilitySources::NowUtcSeconds();
    if (diff > -5.0 && diff < 5.0) return;
    GetState().serverOffset = diff;
}

double Utils::ServerOffsetSeconds() {
    return GetState().serverOffset;
}

std::string Utils::TimeSupply0(int32_t n) {
    return n > 9 ? std::to_string(n) : "0" + std::to_string(n);
}

std::string Utils::ParseTimeSeconds(int32_t t, bool hasSecond) {
    if (t <= 0) return {};
    // The parts are 16-bit values, as the texts have always been computed.
    const auto hours = static_cast<int16_t>(t / 3600);
    const auto minutes = static_cast<int16_t>(t % 3600 / 60);
    const auto seconds = static_cast<int16_t>(t % 60);
    // 3725 gives "01:02:05", or "01:02" without seconds. Below an hour hasSecond is not consulted:
    // 65 gives "00:01:05" either way.
    if (t >= 3600) {
        if (hasSecond) return TimeSupply0(hours) + ":" + TimeSupply0(minutes) + ":" + TimeSupply0(seconds);
        return TimeSupply0(hours) + ":" + TimeSupply0(minutes);
    }
    if (t >= 60) return "00:" + TimeSupply0(minutes) + ":" + TimeSupply0(seconds);
    return "00:00:" + TimeSupply0(seconds);
}

std::string Utils::NewObjectId() {
    unsigned char bytes[12];
    // The time comes first and in big-endian order, so an id with a later, non-negative time stamp
    // sorts after an earlier one as text.
    PutBigEndian(static_cast<uint32_t>(timestamp()), bytes);
    PutBigEndian(static_cast<uint32_t>(UtilitySources::Range(0, std::numeric_limits<int32_t>::max())),
                 bytes + 4);
    PutBigEndian(static_cast<uint32_t>(UtilitySources::Range(0, std::numeric_limits<int32_t>::max())),
                 bytes + 8);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(24);
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string Utils::Md5(std::string_view strToEncrypt) {
    return MessageDigest_Algorithm::getMd5Hash(strToEncrypt);
}

void Utils::Reset() {
    GetState().serverOffset = 0.0;
}

std::filesystem::path Utils::streamingAssetsPath() {
    return km::Paths::Persistent();
}

}  // namespace corvane
