#pragma once
// TraceText: the customisation point that gives a class argument of a messenger event its text in
// the `event` trace line (Messenger.h).
//
// A type opts in by declaring, in its own namespace so that argument-dependent lookup finds it,
//
//   std::string TraceText(const Thing& thing);
//
// (any return type convertible to std::string_view). An event argument of that type then reads
// as that text whether it is passed by value or reference, as a pointer or as a std::shared_ptr;
// a null pointer reads "null". A class without a TraceText reads "?". The engine never includes
// the opting-in headers: the overload is found where the broadcast is instantiated, so the header
// that declares a type should also declare its TraceText.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace km {

namespace trace_text_detail {

// Makes the name known, so an unqualified call below is a lookup by argument only.
void TraceText() = delete;

template <class T>
concept Has = requires(const T& v) {
    { TraceText(v) } -> std::convertible_to<std::string_view>;
};

struct NotShared {};
template <class T>
struct SharedPointee {
    using type = NotShared;
};
template <class T>
struct SharedPointee<std::shared_ptr<T>> {
    using type = T;
};

}  // namespace trace_text_detail

// The type, or what its pointer or shared pointer points at, has a TraceText.
template <class T>
concept HasTraceText =
    trace_text_detail::Has<T> ||
    (std::is_pointer_v<T>&& trace_text_detail::Has<std::remove_cv_t<std::remove_pointer_t<T>>>) ||
    trace_text_detail::Has<std::remove_cv_t<typename trace_text_detail::SharedPointee<T>::type>>;

// Appends the TraceText of `v` (through a pointer or shared pointer; "null" for a null one).
template <HasTraceText T>
void AppendTraceText(std::string& out, const T& v) {
    using trace_text_detail::TraceText;
    if constexpr (trace_text_detail::Has<T>) {
        out += std::string_view(TraceText(v));
    } else if (!v) {
        out += "null";
    } else {
        out += std::string_view(TraceText(*v));
    }
}

}  // namespace km
