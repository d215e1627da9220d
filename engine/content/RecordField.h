#pragma once
// Record fields: a small struct of field types (FieldTraits.h) used as one component field, or
// as the element of a list field, read from a JSON object by member name.
//
//   struct Zone {
//       km::Handle<km::Collider> collider;
//       int score = 0;
//   };
//   template <>
//   struct km::RecordLayout<Zone> {
//       static constexpr auto kMembers =
//           std::make_tuple(km::Member("collider", &Zone::collider), km::Member("score", &Zone::score));
//   };
//   template <>
//   struct km::FieldTraits<Zone> : km::RecordTraits<Zone> {};
//
// Declare both beside the struct. In a document the record is an object whose keys are member
// names: a member the object leaves out keeps the struct's default, an unknown key is reported
// and skipped, and a member whose value does not parse is reported and keeps its default.
// References inside a record are remapped like any other (on instantiate and on copy).

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/content/FieldTraits.h"

namespace km {

template <class S, class M>
struct RecordMember {
    using Type = M;
    const char* key;
    M S::*member;
};

template <class S, class M>
constexpr RecordMember<S, M> Member(const char* key, M S::*member) {
    return {key, member};
}

// Specialise with `static constexpr auto kMembers = std::make_tuple(Member(...), ...);`.
template <class S>
struct RecordLayout;

template <class S>
struct RecordTraits {
private:
    using Members = std::decay_t<decltype(RecordLayout<S>::kMembers)>;
    static constexpr size_t kCount = std::tuple_size_v<Members>;
    template <size_t I>
    using MemberType = typename std::tuple_element_t<I, Members>::Type;
    template <class Seq>
    struct StoredOf;
    template <size_t... I>
    struct StoredOf<std::index_sequence<I...>> {
        using type = std::tuple<std::optional<typename FieldTraits<MemberType<I>>::Stored>...>;
    };
    using Indices = std::make_index_sequence<kCount>;

public:
    // A parsed value for each member the document gives.
    using Stored = typename StoredOf<Indices>::type;
    static constexpr const char* kKind = "record";

    static bool Parse(const Json& j, const FieldParse& p, Stored& out) {
        if (!j.is_object()) return p.Issue("expected an object, found " + detail::JsonTypeName(j)), false;
        out = Stored{};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Known(it.key(), Indices{})) p.IssueAt("/" + it.key(), "unknown member \"" + it.key() + "\"");
        ParseAll(j, p, out, Indices{});
        return true;
    }
    static void Apply(S& dst, const Stored& v, const FieldApply& a) { ApplyAll(dst, v, a, Indices{}); }
    static void Copy(const S& src, S& dst, const FieldCopy& c) { CopyAll(src, dst, c, Indices{}); }
    static bool SetFloat(S&, int, float) { return false; }
    static void Visit(const Stored& v, const FieldVisit& visit, std::string_view path) {
        VisitAll(v, visit, path, Indices{});
    }

private:
    template <size_t I>
    static const auto& Get() {
        return std::get<I>(RecordLayout<S>::kMembers);
    }
    template <size_t... I>
    static bool Known(const std::string& key, std::index_sequence<I...>) {
        return ((key == Get<I>().key) || ...);
    }
    template <size_t... I>
    static void ParseAll(const Json& j, const FieldParse& p, Stored& out, std::index_sequence<I...>) {
        (ParseOne<I>(j, p, out), ...);
    }
    template <size_t I>
    static void ParseOne(const Json& j, const FieldParse& p, Stored& out) {
        using TR = FieldTraits<MemberType<I>>;
        auto it = j.find(Get<I>().key);
        if (it == j.end()) return;
        FieldParse sub = p;
        sub.jsonPath += std::string("/") + Get<I>().key;
        typename TR::Stored v{};
        if (TR::Parse(*it, sub, v)) std::get<I>(out) = std::move(v);
    }
    template <size_t... I>
    static void ApplyAll(S& dst, const Stored& v, const FieldApply& a, std::index_sequence<I...>) {
        ((std::get<I>(v) ? FieldTraits<MemberType<I>>::Apply(dst.*(Get<I>().member), *std::get<I>(v), a)
                         : void()),
         ...);
    }
    template <size_t... I>
    static void CopyAll(const S& src, S& dst, const FieldCopy& c, std::index_sequence<I...>) {
        (FieldTraits<MemberType<I>>::Copy(src.*(Get<I>().member), dst.*(Get<I>().member), c), ...);
    }
    template <size_t... I>
    static void VisitAll(const Stored& v, const FieldVisit& visit, std::string_view path,
                         std::index_sequence<I...>) {
        ((std::get<I>(v) ? FieldTraits<MemberType<I>>::Visit(*std::get<I>(v), visit,
                                                             std::string(path) + "/" + Get<I>().key)
                         : void()),
         ...);
    }
};

}  // namespace km
