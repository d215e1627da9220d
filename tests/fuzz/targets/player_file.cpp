// The player record over a fuzzed "player.bin" with its good backup and check beside it (both
// left by two saves of the game's own writer). Any bytes but a good save's are a damaged file:
// the record is the backup's and the bad bytes are kept aside; after a change the file holds the
// record and the backup is still one of the good saves.
#include <fstream>
#include <iterator>

#include "../FuzzTarget.h"
#include "data/player/Player.h"
#include "data/player/PlayerInfoExtension.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::string Normal(std::string_view bytes) {
    corvane::data::PlayerInfo info;
    FUZZ_CHECK(corvane::PlayerInfoExtension::Decode(bytes, info));
    return corvane::PlayerInfoExtension::Encode(info);
}

KM_FUZZ_TARGET(player_file) {
    using corvane::PlayerInfoExtension;
    using corvane::SaveFile;
    const auto dir = km::fuzz::EmptyFolder();
    const auto file = dir / "player.bin";
    // Two saves through the game's own writer: "player.bin" holds the second, its backup the first.
    std::string first, second;
    {
        corvane::Player p(file);
        p.File().SetSyncPolicy(SaveFile::SyncPolicy::Flush);
        p.SetDollars(1234);
        first = Slurp(file);
        p.SetDollars(2345);
        second = Slurp(file);
    }
    FUZZ_CHECK(Slurp(dir / "player.bin.bak") == first);
    const std::string_view damaged = km::fuzz::Text(input);
    Put(file, damaged);

    corvane::Player player(file);
    player.File().SetSyncPolicy(SaveFile::SyncPolicy::Flush);
    const std::string loaded = PlayerInfoExtension::Encode(player.Info());
    if (damaged == second || damaged == first) {
        FUZZ_CHECK(loaded == Normal(damaged));
    } else {
        // Anything else is a damaged file: the backup's record, the bad bytes kept aside.
        FUZZ_CHECK(loaded == Normal(first));
        FUZZ_CHECK(Slurp(dir / "player.bin.corrupt") == damaged);
    }
    player.SetHp(player.hp() + 1);
    FUZZ_CHECK(Normal(Slurp(file)) == PlayerInfoExtension::Encode(player.Info()));
    // The backup is only ever a file that was good.
    const std::string kept = Slurp(dir / "player.bin.bak");
    FUZZ_CHECK(kept == first || kept == second);
}
