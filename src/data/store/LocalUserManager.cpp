/*
 * Loads and saves the level record through the local file store, choosing the recovery by the
 * fault that TryLoad reports. A missing file yields the fresh record, a file that does not decrypt
 * may get a second try with the default salt, and what is left is renamed out of the way. Saving
 * needs no salt argument, because the store encrypts under the shared one.
 */
#include "data/store/LocalUserManager.h"

#include <filesystem>

#include "data/crypto/Crypto.h"
#include "data/store/DeviceInfo.h"
#include "engine/core/Log.h"

namespace Qel::Data {
namespace {

// Renames the unusable file to the first free "<name>.bad[.n]"; the new name, or empty with
// the reason in `error`.
std::string MoveAside(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        // The names tried are "usr.bin.bad", "usr.bin.bad.1" and so on up to "usr.bin.bad.999";
        // after that the function gives up.
        std::filesystem::path target = path;
        target += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        // A POSIX rename silently replaces an existing target, so taken names have to be skipped
        // first to keep earlier copies.
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) {
            error = ec.message();
            return {};
        }
        return target.filename().string();
    }
    error = "no free name";
    return {};
}

}  // namespace

LocalUserManager::LocalUserManager() : ioMgr_(LocalIOManager::getInstance(DeviceInfo::PersistRootPath())) {}

bool LocalUserManager::save(LocalUserData& data) {
    return ioMgr_->WriteToLocalFileSystem(&data, DataObject::AES_ENCRYPT);
}

LocalUserData LocalUserManager::load(bool* unsaved) {
    if (unsaved) *unsaved = false;
    LocalUserData fresh;
    std::string path = ioMgr_->generatePath(fresh.localFileName(), fresh.KindOfRelevant());
    SharedPrefs& prefs = ioMgr_->prefs();

    SharedPrefs::LoadResult r = prefs.TryLoad(path, fresh, DataObject::AES_ENCRYPT);
    // With an object the note is a warning of its own; without one it joins the error text, so the
    // cause and the note share one log line.
    if (!r.note.empty()) {
        if (r.obj)
            km::Log::Warningf("LocalUserManager.load: {}", r.note);
        else
            r.error += " (" + r.note + ")";
    }
    // The cast holds because TryLoad builds its object with fresh.NewOfSameType(), which makes a
    // LocalUserData.
    if (r.obj) return std::move(static_cast<LocalUserData&>(*r.obj));

    // No record yet is the normal first start, not a fault.
    if (r.fault == SharedPrefs::Fault::Missing) {
        km::Log::Infof("LocalUserManager.load: {}", r.error);
        return fresh;
    }

    // If the default salt is already in use, a second try would repeat the same decryption, so it
    // is skipped.
    if (r.fault == SharedPrefs::Fault::NotDecryptable && !prefs.UsingDefaultSalt()) {
        std::vector<uint8_t> defaultSalt = Crypto::DefaultSalt();
        SharedPrefs::LoadResult again = prefs.TryLoad(path, fresh, DataObject::AES_ENCRYPT, &defaultSalt);
        if (again.obj) {
            LocalUserData data = std::move(static_cast<LocalUserData&>(*again.obj));
            km::Log::Warning(
                "usr.bin was written under the default salt; saving it under this installation's salt");
            // The record is returned even when this save fails; `unsaved` is then how the caller
            // learns that the file still needs writing.
            if (!save(data) && unsaved) *unsaved = true;
            return data;
        }
    }

    std::string moveError;
    // Only the save file is renamed; its check file stays. That does no harm: the next load
    // reports Missing before it looks at the check, and the next save replaces the check with one
    // that lists the new content.
    std::string aside = MoveAside(path, moveError);
    if (!aside.empty())
        km::Log::Errorf("usr.bin cannot be used ({}); moved aside to {}; starting a fresh level record",
                        r.error, aside);
    else
        km::Log::Errorf(
            "usr.bin cannot be used ({}); could not move it aside ({}); starting a fresh level record",
            r.error, moveError);
    return fresh;
}

}  // namespace Qel::Data
