/*
 * Turns numbers, bools and text into strings, either one value at a time or through a composite
 * format with placeholders. FormatList scans the format, finds the argument and spec of each
 * placeholder and passes both to FormatValue, which picks a writer by the value's kind and the
 * spec's letter. Apart from D and X, numbers first become a Decimal, a digit string with a scale,
 * so rounding and layout work on decimal digits instead of binary values. ToDecimal builds it,
 * RoundAt shortens it, and Fixed or General lays it out.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace km {

// The copy constructor goes through here too. A plain member copy would leave a char argument's
// text_ pointing into the source object, dangling once that is gone.
FormatArg& FormatArg::operator=(const FormatArg& o) {
    kind_ = o.kind_;
    i_ = o.i_;
    u_ = o.u_;
    d_ = o.d_;
    ch_ = o.ch_;
    bits_ = o.bits_;
    // A char argument views its own copy.
    text_ = (o.text_.data() == &o.ch_) ? std::string_view(&ch_, 1) : o.text_;
    return *this;
}

namespace {

// Default significant digits, and also the fewest that ToDecimal asks for.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// A decimal number 0.d1d2d3... x 10^scale (digits without trailing zeros; empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    // Count of digits before the decimal point, negative for zeros after it: 1234.5 is "12345"
    // with scale 4, 0.00012 is "12" with scale -3.
    int scale = 0;
    int defaultPrecision = 0;  // significant digits of the default text; 0 = all (integers)
    bool isInteger = false;
};

// Dropping trailing zeros keeps the value, because scale counts from the first digit: 1200 is "12"
// with scale 4. Zero always ends as no digits and scale 0.
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal d;
    d.isInteger = true;
    if (magnitude == 0) return d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.scale = static_cast<int>(d.digits.size());
    StripTrailingZeros(d);
    return d;
}

Decimal FromInt(int64_t v) {
    // Negating after the cast to unsigned gives the right magnitude even for the smallest int64_t,
    // whose negation would overflow as a signed value.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// `significant` correctly rounded significant digits of a finite value.
Decimal FromFloating(double v, int significant, int defaultPrecision) {
    Decimal d;
    d.defaultPrecision = defaultPrecision;
    // Negative zero also compares equal to 0.0, so it leaves here without a sign.
    if (v == 0.0) return d;
    d.negative = v < 0.0;
    // In the exponent form the precision counts digits after the point, hence one less than the
    // significant digits.
    std::string s = fmt::format("{:.{}e}", std::fabs(v), significant - 1);  // "d.ddde+XX"
    size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    // The text has one digit before the point where Decimal has none, so the scale is the exponent
    // plus one: 1234.567 gives "1.234567e+03", digits "1234567" and scale 4.
    d.scale = std::atoi(s.c_str() + e + 1) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps `pos` digits, rounding half away from zero (pos may be <= 0).
void RoundAt(Decimal& d, int pos) {
    // `pos` is an index into the digits, not a decimal place. At 0 no digit is kept, but the first
    // one can still round up: 0.06 to one decimal has digits "6", scale -1 and pos 0, and becomes
    // "1" with scale 0, which is 0.1.
    int n = static_cast<int>(d.digits.size());
    if (pos >= n) return;
    // The leading digit lies at least two places below the last place kept, so the value is under
    // half a unit there and becomes zero.
    if (pos < 0) {
        d.digits.clear();
    } else if (d.digits[static_cast<size_t>(pos)] >= '5') {
        // Nines that would carry are dropped and the digit before them goes up: "1996" cut at 3
        // becomes "2", standing for "200".
        int i = pos;
        while (i > 0 && d.digits[static_cast<size_t>(i - 1)] == '9')
            --i;
        // All kept digits were nines, so the number gains a place: 9.96 to one decimal goes from
        // "996" with scale 1 to "1" with scale 2, which is 10.
        if (i == 0) {
            d.digits = "1";
            d.scale += 1;
        } else {
            d.digits.resize(static_cast<size_t>(i));
            d.digits.back() += 1;
        }
    } else {
        d.digits.resize(static_cast<size_t>(pos));
    }
    StripTrailingZeros(d);
    // A value rounded away to nothing must not print as "-0".
    if (d.digits.empty()) d.negative = false;
}

// Positions outside the stored digits read as zero. This restores stripped trailing zeros and
// supplies the zeros between the point and the first digit.
char DigitAt(const Decimal& d, int i) {
    return (i >= 0 && i < static_cast<int>(d.digits.size())) ? d.digits[static_cast<size_t>(i)] : '0';
}

std::string Fixed(Decimal d, int decimals, bool grouped) {
    // Scale plus decimals is the number of digits to keep. The code below must read d.scale only
    // after this call, since a carry can raise it.
    RoundAt(d, d.scale + decimals);
    std::string intPart;
    if (d.scale <= 0) {
        intPart = "0";
    } else {
        for (int i = 0; i < d.scale; ++i)
            intPart.push_back(DigitAt(d, i));
    }
    std::string out = d.negative ? "-" : "";
    if (grouped) {
        size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            // A comma goes in wherever the digits still to come are a multiple of three: with
            // seven digits, before indexes 1 and 4. The sign is already written and does not
            // count.
            if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
            out.push_back(intPart[i]);
        }
    } else {
        out += intPart;
    }
    if (decimals > 0) {
        out.push_back('.');
        // With 0.05 and three decimals, scale is -1, so the indexes are -1, 0 and 1 and the result
        // is "0.050".
        for (int k = 0; k < decimals; ++k)
            out.push_back(DigitAt(d, d.scale + k));
    }
    return out;
}

std::string General(Decimal d, int precision, char expChar) {
    // Integers have a default precision of 0, which skips the rounding and keeps all their digits.
    if (precision <= 0) precision = d.defaultPrecision;
    if (precision > 0) RoundAt(d, precision);
    if (d.digits.empty()) return "0";
    int maxDigits = precision > 0 ? precision : static_cast<int>(d.digits.size());
    std::string out = d.negative ? "-" : "";
    int exp10 = d.scale - 1;
    // Integers keep positional form unless an explicit precision cuts their digits.
    bool scientific =
        d.isInteger ? (precision > 0 && d.scale > precision) : (d.scale > maxDigits || d.scale < -3);
    // A float of 12345678 rounds to "1234568" with scale 8, above its 7 digits, and prints
    // "1.234568E+07". 0.0001 has scale -3 and stays positional, while 0.00001 has -4 and does not.
    // The integer 12345 with precision 3 gives "1.23E+04".
    if (scientific) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        out.push_back(expChar);
        out.push_back(exp10 < 0 ? '-' : '+');
        std::string e = std::to_string(std::abs(exp10));
        // The exponent is padded to two digits; longer ones stay whole.
        if (e.size() < 2) e.insert(0, 2 - e.size(), '0');
        out += e;
        return out;
    }
    int n = static_cast<int>(d.digits.size());
    if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.scale), '0');
        out += d.digits;
    } else {
        for (int i = 0; i < d.scale; ++i)
            out.push_back(DigitAt(d, i));
        if (n > d.scale) {
            out.push_back('.');
            out.append(d.digits, static_cast<size_t>(d.scale), std::string::npos);
        }
    }
    return out;
}

std::string Hex(const FormatArg& v, int minDigits, bool upper) {
    uint64_t bits = v.kind() == FormatArg::Kind::Int ? static_cast<uint64_t>(v.AsInt()) : v.AsUInt();
    // A negative value was sign-extended to 64 bits, so the mask cuts it back to its own type: -1
    // in 8 bits gives "FF". Width 64 skips the mask because shifting by 64 is undefined.
    if (v.bits() < 64) bits &= (uint64_t{1} << v.bits()) - 1;
    std::string s = upper ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// The value's decimal digits for a spec that asks `precision` significant digits (G), or its
// fixed default otherwise.
Decimal ToDecimal(const FormatArg& v, int generalPrecision) {
    switch (v.kind()) {
        case FormatArg::Kind::Int:
            return FromInt(v.AsInt());
        case FormatArg::Kind::UInt:
            return FromUnsigned(v.AsUInt(), false);
        case FormatArg::Kind::Float:
            // A request below 7 still takes 7 digits, and General then rounds those again. A
            // higher one reveals more of the stored value, up to 9: 0.1f with G9 gives
            // "0.100000001".
            return FromFloating(v.AsDouble(), std::clamp(generalPrecision, kFloatDigits, 9), kFloatDigits);
        default:
            return FromFloating(v.AsDouble(), std::clamp(generalPrecision, kDoubleDigits, 17), kDoubleDigits);
    }
}

bool ParseSpec(std::string_view spec, char& letter, int& precision) {
    if (spec.empty() || spec.size() > 3) return false;
    letter = spec[0];
    // -1 means no number was given, which differs from 0: "F" has two decimals, "F0" has none. The
    // length limit above caps the precision at 99.
    precision = -1;
    if (spec.size() > 1) {
        precision = 0;
        for (size_t i = 1; i < spec.size(); ++i) {
            if (spec[i] < '0' || spec[i] > '9') return false;
            precision = precision * 10 + (spec[i] - '0');
        }
    }
    return true;
}

}  // namespace

std::string FormatValue(const FormatArg& v, std::string_view spec) {
    using K = FormatArg::Kind;
    switch (v.kind()) {
        case K::Bool:
            return v.AsInt() ? "True" : "False";
        case K::Text:
            return std::string(v.AsText());
        default:
            break;
    }
    bool integer = v.kind() == K::Int || v.kind() == K::UInt;
    // Must come before any ToDecimal call, because FromFloating reads digits out of a finite
    // number's text.
    if (!integer && !std::isfinite(v.AsDouble())) return NonFinite(v.AsDouble());
    if (spec.empty()) return General(ToDecimal(v, 0), 0, 'E');

    char letter = 0;
    int precision = -1;
    bool ok = ParseSpec(spec, letter, precision);
    if (ok) {
        switch (letter) {
            case 'D':
            case 'd':
                // This break leaves the switch, so a non-integer reaches the error log and default
                // text at the end.
                if (!integer) break;
                {
                    bool negative = v.kind() == K::Int && v.AsInt() < 0;
                    uint64_t mag = v.kind() == K::UInt ? v.AsUInt()
                                   : negative          ? 0 - static_cast<uint64_t>(v.AsInt())
                                                       : static_cast<uint64_t>(v.AsInt());
                    std::string digits = std::to_string(mag);
                    // Only digits count towards the padding and the sign is added afterwards, so
                    // -5 with D2 gives "-05". A precision of -1 pads nothing.
                    if (static_cast<int>(digits.size()) < precision)
                        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                    return (negative ? "-" : "") + digits;
                }
            case 'F':
            case 'f':
                return Fixed(ToDecimal(v, 0), precision < 0 ? 2 : precision, false);
            case 'N':
            case 'n':
                return Fixed(ToDecimal(v, 0), precision < 0 ? 2 : precision, true);
            case 'G':
            case 'g':
                return General(ToDecimal(v, precision), precision, letter == 'G' ? 'E' : 'e');
            case 'X':
            case 'x':
                if (!integer) break;
                return Hex(v, precision, letter == 'X');
            default:
                break;
        }
    }
    Log::Errorf("Format: the format \"{}\" does not apply to this value", spec);
    return General(ToDecimal(v, 0), 0, 'E');
}

namespace {

// UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
size_t TextWidth(std::string_view s) {
    // Characters, not bytes, of UTF-8 text.
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    const FormatArg* argv = args.begin();
    const size_t argc = args.size();
    // Callers return this result directly, so text already built in `out` is dropped on any error.
    auto fail = [&](std::string_view why) {
        Log::Errorf("Format: {} in \"{}\"", why, format);
        return std::string();
    };
    size_t i = 0, n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return fail("unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // "{index[,alignment][:spec]}"
        ++i;
        while (i < n && format[i] == ' ')
            ++i;
        if (i >= n || !IsDigit(format[i])) return fail("bad placeholder");
        size_t index = 0;
        while (i < n && IsDigit(format[i])) {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            // Checked after each digit, so a long run of digits cannot overflow the index.
            if (index > 1000000) return fail("bad placeholder");
            ++i;
        }
        while (i < n && format[i] == ' ')
            ++i;
        long width = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ')
                ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || !IsDigit(format[i])) return fail("bad alignment");
            while (i < n && IsDigit(format[i])) {
                width = width * 10 + (format[i] - '0');
                // This also bounds how much padding one placeholder can add.
                if (width > 1000000) return fail("bad alignment");
                ++i;
            }
            if (left) width = -width;
            while (i < n && format[i] == ' ')
                ++i;
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            size_t start = ++i;
            // An opening brace ends the spec too, and then fails the closing check below. "{0:}"
            // yields an empty spec, meaning the default text.
            while (i < n && format[i] != '}' && format[i] != '{')
                ++i;
            spec = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') return fail("unclosed placeholder");
        ++i;
        if (index >= argc) return fail(fmt::format("no argument {} (of {})", index, argc));
        std::string text = FormatValue(argv[index], spec);
        size_t w = TextWidth(text);
        // The sign of `width` only picks the side: 42 with width 5 gets three spaces before it,
        // with -5 three after. Text longer than the width is never cut.
        size_t want = static_cast<size_t>(std::labs(width));
        if (w < want) {
            if (width > 0) out.append(want - w, ' ');
            out += text;
            if (width < 0) out.append(want - w, ' ');
        } else {
            out += text;
        }
    }
    return out;
}

}  // namespace km
