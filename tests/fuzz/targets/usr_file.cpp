// "usr.bin" through the file store's decryption and its record. The input is the 14-byte
// salt of "salt.bin" followed by the file's text. A file that loads is saved again with the same
// salt and loads to the same record.
#include <fstream>

#include "../FuzzTarget.h"
#include "data/crypto/Crypto.h"
#include "data/crypto/Salt.h"
#include "data/store/LocalUserData.h"
#include "data/store/SharedPrefs.h"
#include "engine/platform/Paths.h"

KM_FUZZ_TARGET(usr_file) {
    using namespace Qel::Data;
    if (input.size() < static_cast<size_t>(salt::SALT_LENGTH)) return;
    const std::vector<uint8_t> saltBytes(input.begin(), input.begin() + salt::SALT_LENGTH);
    const std::string_view text = km::fuzz::Text(input.subspan(salt::SALT_LENGTH));
    const auto dir = km::fuzz::EmptyFolder();
    km::Paths::SetPersistent(dir);
    const std::string file = (dir / "usr.bin").string();
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

    SharedPrefs store;
    SharedPrefs::LoadResult r = store.TryLoad(file, LocalUserData(), true, &saltBytes);
    FUZZ_CHECK((r.obj != nullptr) == (r.fault == SharedPrefs::Fault::None));
    if (!r.obj) {
        FUZZ_CHECK(!r.error.empty());
        return;
    }
    auto* first = dynamic_cast<LocalUserData*>(r.obj.get());
    FUZZ_CHECK(first != nullptr);
    Crypto::SetSalt(saltBytes);
    first->Path = file;
    std::string why;
    FUZZ_CHECK(store.TrySave(first, true, why));
    SharedPrefs::LoadResult again = store.TryLoad(file, LocalUserData(), true, &saltBytes);
    auto* second = dynamic_cast<LocalUserData*>(again.obj.get());
    FUZZ_CHECK(second != nullptr);
    FUZZ_CHECK(second->user == first->user);
}
