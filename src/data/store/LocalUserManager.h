#pragma once
// Loads and saves "usr.bin", the encrypted level-progress file, through the local file store.
//
// load() never fails: a missing file gives a fresh record (one info line: a first start). A file
// that does not decrypt is tried once more with the default salt; when that works the record is
// saved again under this installation's salt. A file that fails its check (SharedPrefs.h) or
// still cannot be used is moved aside (kept as "usr.bin.bad", ".bad.1", ...; never overwritten)
// with one error line naming the cause, and the record starts afresh.

#include <memory>
#include <string>

#include "data/store/LocalIOManager.h"
#include "data/store/LocalUserData.h"

namespace Qel::Data {

class LocalUserManager {
public:
    // ioMgr = LocalIOManager::getInstance(DeviceInfo::PersistRootPath()).
    LocalUserManager();

    // `unsaved` (when given) turns true when the loaded record is not yet in the file as it
    // should be (a re-save under this installation's salt failed).
    LocalUserData load(bool* unsaved = nullptr);
    // Replaces the file. False (one error line) on failure. Callable from the worker thread.
    bool save(LocalUserData& data);

    const std::shared_ptr<LocalIOManager>& ioMgr() const { return ioMgr_; }

private:
    std::shared_ptr<LocalIOManager> ioMgr_;
};

}  // namespace Qel::Data
