/*
 * Saves data objects as files and loads them again, turning each failure into a text that the
 * logging wrappers print. Saving runs object, JSON, optional encryption, then the checked write;
 * loading runs the other way and tests the raw bytes against the check before decoding them. The
 * pass phrase is shared by all instances behind a mutex, while the salt is set up when an instance
 * is constructed.
 */
#include "data/store/SharedPrefs.h"

#include <mutex>

#include "data/crypto/Crypto.h"
#include "data/crypto/Salt.h"
#include "data/store/SaveCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/platform/FileIO.h"

namespace Qel::Data {
namespace {

// The pass phrase and its lock live together, so reading, setting and resetting it exclude one
// another.
struct SecretState {
    std::mutex mutex;
    std::string secret{SharedPrefs::kDefaultSharedSecret};
};

SecretState& Secret() {
    static km::Resettable<SecretState> s("Qel::Data::SharedPrefs", km::ResetLayer::Game,
                                         [](SecretState& state) {
                                             std::lock_guard lock(state.mutex);
                                             state.secret = SharedPrefs::kDefaultSharedSecret;
                                         });
    return *s;
}

}  // namespace

std::string SharedPrefs::SharedSecret() {
    std::lock_guard lock(Secret().mutex);
    // The copy for the caller is made while the lock is held, so a later SetSharedSecret cannot
    // change it.
    return Secret().secret;
}

void SharedPrefs::SetSharedSecret(std::string secret) {
    std::lock_guard lock(Secret().mutex);
    Secret().secret = std::move(secret);
}

SharedPrefs::SharedPrefs() {
    salt source;
    _salt = source.getSalt();
    usingDefaultSalt_ = source.usedDefault();
    // This sets the salt for the encryption as a whole, not just for this instance; the Crypto
    // calls below that pass no salt depend on it.
    Crypto::SetSalt(_salt);
}

bool SharedPrefs::TrySave(DataObject* obj, bool encrypt, std::string& error) const {
    if (!obj) {
        error = "no object to save";
        return false;
    }
    // Nothing is written until WriteChecked at the end, so a failure in any step before it leaves
    // the old file and its check untouched.
    std::string text = obj->ToJson();
    if (text.empty()) {
        error = "the object has no JSON text";
        return false;
    }
    if (encrypt) {
        CryptoResult r = Crypto::EncryptStringAES(text, SharedSecret());
        if (!r) {
            error = r.error;
            return false;
        }
        text = std::move(r.text);
    }
    // The path has to be filled in before the call. LocalIOManager::generatePath leaves it empty
    // for account-relevant data while the account folder is not set.
    if (obj->Path.empty()) {
        error = "no path for " + obj->localFileName();
        return false;
    }
    return WriteChecked(obj->Path, text, error);
}

bool SharedPrefs::saveValue(DataObject* obj, bool encrypt) {
    std::string error;
    if (TrySave(obj, encrypt, error)) return true;
    km::Log::Errorf("SharedPrefs.saveValue: {}", error);
    return false;
}

SharedPrefs::LoadResult SharedPrefs::TryLoad(const std::string& path, const DataObject& type, bool decrypt,
                                             const std::vector<uint8_t>* saltOverride) const {
    LoadResult r;
    std::string text;
    bool missing = false;
    if (!km::TryReadFile(path, text, r.error, &missing)) {
        r.fault = missing ? Fault::Missing : Fault::Unreadable;
        return r;
    }
    SaveCheck check(path);
    // A damaged check only adds a note, and a missing one passes silently. Usable() is false in
    // both cases, so the file is judged by decoding alone.
    if (check.Read() == SaveCheck::State::Damaged)
        r.note = check.Path().filename().string() +
                 " is damaged; the file is judged without it until the next save";
    // Compares the bytes exactly as they lie on disk, since the digest was taken over the text as
    // written, after encryption. Dropping the byte-order mark or decrypting first would make good
    // files fail.
    if (check.Usable() && !check.Lists(text)) {
        r.fault = Fault::FailsCheck;
        r.error = path + " fails its check (" + check.Path().filename().string() + ")";
        return r;
    }
    // A text file may start with a UTF-8 byte-order mark.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (decrypt) {
        // The override serves this one decryption and leaves the shared salt alone, so later saves
        // still use the installation's own.
        CryptoResult d = saltOverride ? Crypto::DecryptStringAES(text, SharedSecret(), *saltOverride)
                                      : Crypto::DecryptStringAES(text, SharedSecret());
        if (!d) {
            r.fault = Fault::NotDecryptable;
            r.error = path + " does not decrypt: " + d.error;
            return r;
        }
        text = std::move(d.text);
    }
    // `type` only supplies the class; its contents are never changed. The new object reaches the
    // result only after FromJson succeeds, so callers never see a half-read one.
    auto obj = type.NewOfSameType();
    std::string why;
    if (!obj || !obj->FromJson(text, why)) {
        r.fault = Fault::BadJson;
        r.error = path + " does not hold the expected JSON: " + why;
        return r;
    }
    // The fault stays None here, though a note about a damaged check may accompany the object.
    r.obj = std::move(obj);
    return r;
}

std::unique_ptr<DataObject> SharedPrefs::loadValue(const std::string& path, const DataObject& type,
                                                   bool decrypt) {
    LoadResult r = TryLoad(path, type, decrypt);
    // A note is logged either way: within the error line when loading failed, as a warning when it
    // succeeded.
    if (!r.obj)
        km::Log::Errorf("SharedPrefs.loadValue: {}{}", r.error, r.note.empty() ? "" : " (" + r.note + ")");
    else if (!r.note.empty())
        km::Log::Warningf("SharedPrefs.loadValue: {}", r.note);
    return std::move(r.obj);
}

}  // namespace Qel::Data
