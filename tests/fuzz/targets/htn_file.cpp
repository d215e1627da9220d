// "htn.bin", the request layer's sequence numbers, loaded through the file store as the layer
// loads it. The input is the 14-byte salt of "salt.bin" followed by the file's bytes. The load
// never fails loudly more than once; numbers that load are saved again and load the same.
#include <fstream>

#include "../FuzzTarget.h"
#include "data/crypto/Salt.h"
#include "data/store/DeviceInfo.h"
#include "data/store/LocalIOManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "services/net/network/HttpDataMgr.h"

KM_FUZZ_TARGET(htn_file) {
    using namespace Qel::Network;
    if (input.size() < static_cast<size_t>(salt::SALT_LENGTH)) return;
    const std::string_view saltBytes = km::fuzz::Text(input.first(salt::SALT_LENGTH));
    const std::string_view text = km::fuzz::Text(input.subspan(salt::SALT_LENGTH));
    const auto dir = km::fuzz::EmptyFolder();
    km::Paths::SetPersistent(dir);
    DeviceInfo::SetPersistentFolder(dir);
    std::ofstream(dir / "salt.bin", std::ios::binary).write(saltBytes.data(), salt::SALT_LENGTH);
    std::ofstream(dir / "htn.bin", std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    int errors = 0;
    km::Log::SetSink([&errors](km::LogLevel level, std::string_view) {
        if (level == km::LogLevel::Error) ++errors;
    });
    Qel::Data::LocalIOManager io(dir.string());
    io.AccountPath(dir.string());
    std::map<int32_t, int32_t> first{{7, 7}};
    HttpDataMgr::load(io, first);
    FUZZ_CHECK(errors <= 1);
    FUZZ_CHECK(errors == 0 || first.empty());

    std::vector<HttpDataNoElement> back;
    for (const auto& [act, no] : first)
        back.push_back({no, act});
    FUZZ_CHECK(HttpDataMgr::save(io, back));
    std::map<int32_t, int32_t> second;
    HttpDataMgr::load(io, second);
    FUZZ_CHECK(second == first);
    km::Log::SetSink([](km::LogLevel, std::string_view) {});
}
