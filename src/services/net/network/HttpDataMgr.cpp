/*
 * Bridges the in-memory request numbers and their encrypted file, keeping no state of its own.
 * Both directions pass AES_ENCRYPT, so changing it in one alone would leave load reading in
 * another mode than save writes.
 */
#include "services/net/network/HttpDataMgr.h"

#include "engine/core/Log.h"

namespace Qel::Network {

void HttpDataMgr::load(Qel::Data::LocalIOManager& io, std::map<int32_t, int32_t>& numbers) {
    // Cleared before anything can fail, so both early returns leave an empty map and no stale
    // numbers.
    numbers.clear();
    const HttpData_No type;
    const std::string path = io.generatePath(type.localFileName(), type.KindOfRelevant());
    if (path.empty()) {
        km::Log::Errorf("HttpDataMgr.load: no folder for {}", type.localFileName());
        return;
    }
    Qel::Data::SharedPrefs::LoadResult r = io.prefs().TryLoad(path, type, Qel::Data::DataObject::AES_ENCRYPT);
    if (!r.obj) {
        if (r.fault != Qel::Data::SharedPrefs::Fault::Missing)
            km::Log::Errorf("HttpDataMgr.load: {}", r.error);
        return;
    }
    // Entries are applied in file order and a repeated action keeps its last number: {no 5, act 3}
    // then {no 7, act 3} gives 7.
    for (const HttpDataNoElement& e : static_cast<const HttpData_No&>(*r.obj).httpNo)
        numbers[e.act] = e.no;
}

bool HttpDataMgr::save(Qel::Data::LocalIOManager& io, const std::vector<HttpDataNoElement>& data) {
    HttpData_No file;
    file.httpNo = data;
    // The store logs the reason of a failure.
    return io.WriteToLocalFileSystem(&file, Qel::Data::DataObject::AES_ENCRYPT);
}

}  // namespace Qel::Network
