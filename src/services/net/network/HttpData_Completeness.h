#pragma once
// The per-action sequence numbers of the user-centre requests: loaded from "htn.bin" when made,
// kept in memory, written back only by save(). A number counts modulo MAX_NO (9998 is followed
// by 0); an action without a number starts at 1. Thread-safe (a request may read its number on
// a worker thread).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "data/store/LocalIOManager.h"
#include "frame/state/StateParam.h"

namespace Qel::Network {

class HttpRequest;

class HttpData_Completeness {
public:
    static constexpr int32_t MAX_NO = 9999;

    explicit HttpData_Completeness(std::shared_ptr<Qel::Data::LocalIOManager> io);

    // The number of the request's action; 1, stored, when it has none.
    int32_t getHttpRequestNo(const HttpRequest& request);
    // The next number (modulo MAX_NO); 1 when the action has none.
    void incHttpRequestNo(const HttpRequest& request);
    // Writes every number to "htn.bin" (HttpDataMgr::save); false on a failure.
    bool save();

    // Forgets every number, unsaved.
    void OnUnregister(const Qel::FSM::StateParam<Qel::FSM::GameState>& state);
    void OnLogin(const Qel::FSM::StateParam<Qel::FSM::GameState>&) {}
    void OnDayChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>&) {}
    void OnLevelChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>&) {}

    // A copy of the numbers by action code.
    std::map<int32_t, int32_t> HttpDataNo() const;

private:
    std::shared_ptr<Qel::Data::LocalIOManager> io_;
    mutable std::mutex mutex_;
    std::map<int32_t, int32_t> numbers_;
};

}  // namespace Qel::Network
