#pragma once
// The game's text formatting: composite formats with numbered placeholders and the number texts
// the game's data and UI expect.
//
//   km::Format("{0}/{1}", 3, 10)            -> "3/10"
//   km::Format("{0:D2}:{1:D2}", 1, 30)      -> "01:30"
//   km::Format("{0:F1}", 2.25f)             -> "2.3"
//   km::Format("{0:N0}", 1234567)           -> "1,234,567"
//   km::Format("{0}{1}", 1234567 / 1000.0f, "K") -> "1234.567K"
//   km::ToText(0.1f * 100)                  -> "10"
//
// Placeholders: "{index[,alignment][:spec]}"; "{{" and "}}" are literal braces. A positive
// alignment pads on the left, a negative one on the right. An index without an argument or a
// malformed format logs one error and gives the empty text.
//
// Default texts: integers in decimal; float with up to 7 significant digits and double with up to
// 15, trailing zeros dropped, exponent form ("1E-05", "1.234568E+07") below 1e-4 or at/above
// 10^digits; "NaN", "Infinity", "-Infinity"; negative zero prints "0"; bool as "True"/"False";
// text as is.
//
// Pure functions, safe from any thread (errors go to the thread-safe log).
//
// Specs (a letter and 0..99; lower case means the same, except for G's exponent letter and X's
// hex digits):
//   D<n>  integers: at least n digits, zero-padded ("-05").
//   F<n>  fixed, n decimals (default 2).    N<n>  like F with "," thousands separators (default 2).
//   G<n>  general with n significant digits (default as above).
//   X<n>  integers: hexadecimal of the value's own width, at least n digits (x: lower case).
// Numbers are rounded half away from zero on their decimal digits, and a float is first taken to
// its 7 significant digits and a double to its 15 (so 0.25f -> "0.3" with F1, 1.05f -> "1.1").
// A value that rounds to zero prints without a minus sign. A spec the value does not take (D on a
// float, an unknown letter) logs one error and the value is written in its default text; bool and
// text ignore specs.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace km {

// One argument of a composite format. Holds a view of text arguments: use it only within the call.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Text };

    template <class T>
    FormatArg(const T& v) {  // NOLINT: implicit by design
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            kind_ = Kind::Bool;
            i_ = v ? 1 : 0;
        } else if constexpr (std::is_same_v<U, char>) {
            kind_ = Kind::Text;
            ch_ = v;
            text_ = std::string_view(&ch_, 1);
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            kind_ = Kind::Int;
            i_ = static_cast<int64_t>(v);
            bits_ = sizeof(U) * 8;
        } else if constexpr (std::is_integral_v<U>) {
            kind_ = Kind::UInt;
            u_ = static_cast<uint64_t>(v);
            bits_ = sizeof(U) * 8;
        } else if constexpr (std::is_same_v<U, float>) {
            kind_ = Kind::Float;
            d_ = v;
        } else if constexpr (std::is_same_v<U, double>) {
            kind_ = Kind::Double;
            d_ = v;
        } else if constexpr (std::is_pointer_v<std::decay_t<U>>) {
            static_assert(std::is_convertible_v<const T&, const char*>,
                          "km::Format takes no pointers other than C strings");
            kind_ = Kind::Text;
            const char* p = v;
            if (p != nullptr) text_ = std::string_view(p);
        } else {
            static_assert(std::is_convertible_v<const T&, std::string_view>,
                          "km::Format takes integers, float, double, bool and text; convert other "
                          "values (enums, vectors) to one of these first");
            kind_ = Kind::Text;
            text_ = std::string_view(v);
        }
    }
    FormatArg(const FormatArg& o) { *this = o; }
    FormatArg& operator=(const FormatArg& o);

    Kind kind() const { return kind_; }
    int64_t AsInt() const { return i_; }
    uint64_t AsUInt() const { return u_; }
    double AsDouble() const { return d_; }
    std::string_view AsText() const { return text_; }
    // Width in bits of the original integer type (for hexadecimal).
    int bits() const { return bits_; }

private:
    Kind kind_ = Kind::Int;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0.0;
    std::string_view text_;
    char ch_ = 0;
    int bits_ = 64;
};

// Composite format over a list of arguments (the non-template core of Format).
std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatList(format, {FormatArg(args)...});
}

// One value with a spec ("D2", "F1", "N0", ...; empty = default text).
std::string FormatValue(const FormatArg& value, std::string_view spec);

template <class T>
std::string ToString(const T& value, std::string_view spec) {
    return FormatValue(FormatArg(value), spec);
}

// Default text of a value (see above): ToText(3) "3", ToText(1234.567f) "1234.567",
// ToText(1e-5f) "1E-05", ToText(true) "True".
template <class T>
std::string ToText(const T& value) {
    return FormatValue(FormatArg(value), {});
}

}  // namespace km
