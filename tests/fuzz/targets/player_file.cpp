// The player record over a fuzzed "player.bin" with a good "player.bin.bak" beside it. The
// record is the file's when the file decodes, else the backup's with the bad bytes kept aside;
// after a change the file holds the record and the backup is still a record.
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

KM_FUZZ_TARGET(player_file) {
    using corvane::PlayerInfoExtension;
    corvane::data::PlayerInfo good;
    good.set_hp(5);
    good.set_dollars(1234);
    good.set_firstlogin(true);
    const std::string backup = PlayerInfoExtension::Encode(good);
    const auto dir = km::fuzz::EmptyFolder();
    const auto file = dir / "player.bin";
    Put(file, km::fuzz::Text(input));
    Put(dir / "player.bin.bak", backup);

    corvane::data::PlayerInfo fromFile;
    const bool decodes = !input.empty() && PlayerInfoExtension::Decode(km::fuzz::Text(input), fromFile);
    corvane::Player player(file);
    player.File().SetSyncPolicy(corvane::SaveFile::SyncPolicy::Flush);
    if (decodes) {
        FUZZ_CHECK(PlayerInfoExtension::Encode(player.Info()) == PlayerInfoExtension::Encode(fromFile));
    } else {
        FUZZ_CHECK(PlayerInfoExtension::Encode(player.Info()) == backup);
        FUZZ_CHECK(Slurp(dir / "player.bin.corrupt") == km::fuzz::Text(input));
    }
    player.SetHp(player.hp() + 1);
    corvane::data::PlayerInfo onDisk;
    FUZZ_CHECK(PlayerInfoExtension::Decode(Slurp(file), onDisk));
    FUZZ_CHECK(PlayerInfoExtension::Encode(onDisk) == PlayerInfoExtension::Encode(player.Info()));
    corvane::data::PlayerInfo kept;
    FUZZ_CHECK(PlayerInfoExtension::Decode(Slurp(dir / "player.bin.bak"), kept));
}
