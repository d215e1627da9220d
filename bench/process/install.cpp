// The install as a whole process, for bench_install's process figures:
//   bench_install_process INSTALL_DIR PERSIST_DIR
// copies INSTALL_DIR/ReadWritePath.zip into PERSIST_DIR and unzips it there as start-up does;
// exit 0 only when the install fully succeeded.
//
// It is linked statically (see bench/CMakeLists.txt), so its start-up maps no shared library and
// binds no symbol. fmt has no static library here: this file compiles the one function of it that
// the game's code calls from fmt's own headers, in their header-only mode.
#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include "process/RunInstall.h"

namespace {

// Keeps fmt's formatting entry point in this object, where the libraries' calls to it find it.
[[gnu::used]] std::string (*const kFormat)(fmt::string_view, fmt::format_args) = &fmt::vformat;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    return km::bench::RunInstall(argv[1], argv[2]) ? 0 : 1;
}
