#pragma once
// A store of data objects in files, as JSON text, optionally encrypted (see Crypto.h).
// Despite the name it does not use the engine's preference store.
//
// The pass phrase is a setting (SetSharedSecret) whose default is the value every existing file
// was written with; it is never logged. Construction reads or makes the per-installation salt
// and makes it the shared salt of the encryption.
//
// Each file keeps a check beside it ("<file>.check", SaveCheck.h): the encryption has no
// integrity of its own, so damaged bytes can still decrypt and parse; a file that fails its check
// fails to load (Fault::FailsCheck) like one that does not decrypt. A save replaces the check
// first, then the file.
//
// Failures never throw: a failed save answers false and a failed load null, each after one
// error line with the reason (the Try* form reports the reason without logging).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/DataObject.h"

namespace Qel::Data {

class SharedPrefs {
public:
    static constexpr std::string_view kDefaultSharedSecret = "QUARTZMINK";

    // The pass phrase of the encryption (a setting; reset to the default).
    static std::string SharedSecret();
    static void SetSharedSecret(std::string secret);

    SharedPrefs();

    // Writes the object's JSON (encrypted when `encrypt`) to obj->Path, replacing the file
    // whole. False for a null object, an empty JSON text or any failure.
    bool saveValue(DataObject* obj, bool encrypt);
    // Reads the file at `path` into a new object of `type`'s class. Null on any failure.
    std::unique_ptr<DataObject> loadValue(const std::string& path, const DataObject& type, bool decrypt);

    enum class Fault { None, Missing, Unreadable, FailsCheck, NotDecryptable, BadJson };
    struct LoadResult {
        std::unique_ptr<DataObject> obj;
        Fault fault = Fault::None;
        std::string error;
        std::string note;  // set when the check file itself is damaged (the file was judged without it)
    };
    // loadValue without the log line; `saltOverride` decrypts with another salt.
    LoadResult TryLoad(const std::string& path, const DataObject& type, bool decrypt,
                       const std::vector<uint8_t>* saltOverride = nullptr) const;
    // saveValue without the log line.
    bool TrySave(DataObject* obj, bool encrypt, std::string& error) const;

    const std::vector<uint8_t>& Salt() const { return _salt; }
    // True when salt.bin could be neither read nor created and the default salt stands in.
    bool UsingDefaultSalt() const { return usingDefaultSalt_; }

private:
    std::vector<uint8_t> _salt;
    bool usingDefaultSalt_ = false;
};

}  // namespace Qel::Data
