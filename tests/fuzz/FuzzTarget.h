#pragma once
// A fuzz target: one function of one input that runs a loader and checks an invariant of what it
// did (FUZZ_CHECK aborts when it breaks). Each file in targets/ defines one:
//
//   KM_FUZZ_TARGET(input_script) {
//       auto script = km::InputScript::Parse(km::fuzz::Text(input));
//       FUZZ_CHECK(!script || ...);
//   }
//
// Built by scripts/fuzz.sh (clang, -DKM_FUZZ=ON) each target is a libFuzzer program of its own.
// In the normal build every target links into one `fuzz_replay` program, which runs saved
// inputs through them (Replay.cpp).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace km::fuzz {

using Input = std::span<const uint8_t>;
using TargetFn = void (*)(Input);

inline std::string_view Text(Input in) {
    return {reinterpret_cast<const char*>(in.data()), in.size()};
}

// Prints the broken invariant and aborts (libFuzzer keeps the input as a crash).
[[noreturn]] void Fail(const char* file, int line, const char* what);

// The process state the targets start from, once: every reset run, log lines dropped.
void Prepare();
// An empty folder of this process's own, the same path each call (its content is removed).
const std::filesystem::path& EmptyFolder();

struct Registrar {
    Registrar(const char* name, TargetFn fn);
};

}  // namespace km::fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::km::fuzz::Fail(__FILE__, __LINE__, #cond))

#ifdef KM_FUZZ_LIBFUZZER
#define KM_FUZZ_TARGET(name)                                                  \
    static void KmFuzzTarget(::km::fuzz::Input input);                        \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        ::km::fuzz::Prepare();                                                \
        KmFuzzTarget(::km::fuzz::Input(data, size));                          \
        return 0;                                                             \
    }                                                                         \
    static void KmFuzzTarget(::km::fuzz::Input input)
#else
#define KM_FUZZ_TARGET(name)                                                               \
    static void KmFuzzTarget_##name(::km::fuzz::Input input);                              \
    static const ::km::fuzz::Registrar kmFuzzRegistrar_##name(#name, KmFuzzTarget_##name); \
    static void KmFuzzTarget_##name(::km::fuzz::Input input)
#endif
