/*
 * Holds the next sequence number of each action behind one mutex. The constructor fills the map
 * from the file, requests read and advance it by their Act(), and save writes a snapshot back.
 */
#include "services/net/network/HttpData_Completeness.h"

#include <vector>

#include "services/net/network/HttpDataMgr.h"
#include "services/net/network/HttpRequest.h"

namespace Qel::Network {

HttpData_Completeness::HttpData_Completeness(std::shared_ptr<Qel::Data::LocalIOManager> io)
    : io_(std::move(io)) {
    // Without a store the map starts empty and save later returns false.
    if (io_) HttpDataMgr::load(*io_, numbers_);
}

int32_t HttpData_Completeness::getHttpRequestNo(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    auto [it, made] = numbers_.try_emplace(request.Act(), 1);
    return it->second;
}

void HttpData_Completeness::incHttpRequestNo(const HttpRequest& request) {
    std::lock_guard lock(mutex_);
    auto [it, made] = numbers_.try_emplace(request.Act(), 1);
    // Widened to 64 bits before adding, because a number read from the file may be as large as
    // INT32_MAX, where a 32-bit + 1 would overflow.
    if (!made) it->second = static_cast<int32_t>((int64_t{it->second} + 1) % MAX_NO);
}

bool HttpData_Completeness::save() {
    // The list is copied under the lock and written after its release, so slow file work doesn't
    // hold up threads asking for a number.
    std::vector<HttpDataNoElement> data;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [act, no] : numbers_)
            data.push_back({no, act});
    }
    return io_ && HttpDataMgr::save(*io_, data);
}

void HttpData_Completeness::OnUnregister(const Qel::FSM::StateParam<Qel::FSM::GameState>&) {
    std::lock_guard lock(mutex_);
    numbers_.clear();
}

std::map<int32_t, int32_t> HttpData_Completeness::HttpDataNo() const {
    std::lock_guard lock(mutex_);
    return numbers_;
}

}  // namespace Qel::Network
