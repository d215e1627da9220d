#pragma once
// Reads and writes the sequence numbers of "htn.bin" through the framework's local file store,
// encrypted (LocalIOManager, SharedPrefs).
//
//   load: the numbers by action code. A missing file gives none and no line; a file that does
//         not read (damaged, undecryptable, failing its check, no folder for it) gives none
//         after one error line. The numbers are never logged.
//   save: replaces the file whole with the given numbers; false (one error line) on a failure.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/store/LocalIOManager.h"
#include "services/net/network/HttpData_No.h"

namespace Qel::Network {

class HttpDataMgr {
public:
    static void load(Qel::Data::LocalIOManager& io, std::map<int32_t, int32_t>& numbers);
    static bool save(Qel::Data::LocalIOManager& io, const std::vector<HttpDataNoElement>& data);
};

}  // namespace Qel::Network
