/*
 * Keeps the callbacks in one State object, reset with the game layer, and routes purchase results
 * and errors to them. A result goes to a single handler: the newest entry in holders, or base when
 * no screen holds the slot. Hold appends an entry and returns its id in a token; Release erases by
 * that id, so screens may close in any order. An error runs the action for its code first and
 * then, for some codes, starts the re-init timer.
 */
#include "services/ads/store/IAPManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "frame/async/CorvaneGame.h"

namespace {

struct Holder {
    uint64_t id;
    IAPManager::SkusCallback callback;
};

struct State {
    IAPManager::SkusCallback base;  // the handler set directly (start-up)
    std::vector<Holder> holders;    // screens' handlers, latest last
    // Shared by holders and restore listeners. It starts at 1 because 0 marks an empty token, and
    // RestoreItem likewise reads 0 as no listener.
    uint64_t nextId = 1;
    IAPManager::Action onInitError, onSkusQueryError, onPurchaseError, onAcknowledgedError;
    std::vector<std::pair<uint64_t, IAPManager::Action>> onNoTransRestore;
    km::RoutineHandle reinit;
    bool reinitPending = false;
};

State& S() {
    static km::Resettable<State> state("IAPManager", km::ResetLayer::Game);
    return *state;
}

void Run(const IAPManager::Action& a) {
    if (a) a();
}

}  // namespace

// Exact match only. A new pack needs a case here and in SkuOf, and also in the Entry and Item
// switches that turn the number into a button or item.
int32_t IAPManager::PackOf(std::string_view sku) {
    if (sku == kPack1) return 1;
    if (sku == kPack2) return 2;
    if (sku == kPack3) return 3;
    return 0;
}

std::string_view IAPManager::SkuOf(int32_t pack) {
    switch (pack) {
        case 1:
            return kPack1;
        case 2:
            return kPack2;
        case 3:
            return kPack3;
        default:
            return {};
    }
}

// Drops every screen's hold as well: a screen open at this moment gets no more results, and its
// later Release finds no entry to erase.
void IAPManager::SetOnSkusQueryRespond(SkusCallback callback) {
    State& s = S();
    s.base = std::move(callback);
    s.holders.clear();
}

const IAPManager::SkusCallback& IAPManager::OnSkusQueryRespond() {
    const State& s = S();
    return s.holders.empty() ? s.base : s.holders.back().callback;
}

// On a fresh state with base B, Hold(X) gets id 1 and Hold(Y) id 2, so results go to Y. If X is
// released first, Y stays in charge; releasing Y then brings back B.
IAPManager::HandlerToken IAPManager::Hold(SkusCallback callback) {
    State& s = S();
    HandlerToken token;
    token.id_ = s.nextId++;
    s.holders.push_back({token.id_, std::move(callback)});
    return token;
}

IAPManager::HandlerToken& IAPManager::HandlerToken::operator=(HandlerToken&& other) noexcept {
    // Without this check a self-assignment would release the token's own hold.
    if (this != &other) {
        Release();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void IAPManager::HandlerToken::Release() {
    if (id_ == 0) return;
    auto& holders = S().holders;
    holders.erase(
        std::remove_if(holders.begin(), holders.end(), [this](const Holder& h) { return h.id == id_; }),
        holders.end());
    id_ = 0;
}

void IAPManager::OnPurchasesUpdated(const std::vector<std::string>& skus) {
    // A copy: the handler may close its screen and so drop itself.
    const SkusCallback handler = OnSkusQueryRespond();
    if (handler) handler(skus);
}

void IAPManager::OnError(int32_t code, std::string_view error) {
    State& s = S();
    switch (code) {
        case ERR_STARTUP:
            Run(s.onInitError);
            reinit(kReinitDelay);
            break;
        case ERR_QUERY_PURCHASED:
            Run(s.onSkusQueryError);
            reinit(kReinitDelay);
            break;
        case ERR_PURCHASE:
            Run(s.onPurchaseError);
            break;
        case ERR_ACKNOWLEDGED:
            Run(s.onAcknowledgedError);
            reinit(kReinitDelay);
            break;
        case ERR_NOTRANS_RESTORE: {
            // Iterates a copy, since an action may add or remove listeners. One removed during the
            // run is still called from the copy, so a listener has to check that its owner exists.
            const auto actions = S().onNoTransRestore;
            for (const auto& [id, action] : actions)
                Run(action);
            break;
        }
        default:
            break;
    }
    km::Log::Errorf("IAPManager OnError: {} - {}", code, error);
}

void IAPManager::reinit(float delaySec) {
    State& s = S();
    // A request made while one is pending is dropped, not added: with a 5 s timer started at 0, a
    // call at 3 s still leaves the end at 5 s.
    if (s.reinitPending) return;
    s.reinitPending = true;
    s.reinit = corvane::Game::DelayedCall(
        [] {
            State& st = S();
            st.reinitPending = false;
            st.reinit = {};
        },
        delaySec);
}

bool IAPManager::ReinitPending() {
    return S().reinitPending;
}

IAPManager::Action& IAPManager::OnInitError() {
    return S().onInitError;
}
IAPManager::Action& IAPManager::OnSkusQueryError() {
    return S().onSkusQueryError;
}
IAPManager::Action& IAPManager::OnPurchaseError() {
    return S().onPurchaseError;
}
IAPManager::Action& IAPManager::OnAcknowledgedError() {
    return S().onAcknowledgedError;
}

uint64_t IAPManager::AddNoTransRestore(Action action) {
    State& s = S();
    const uint64_t id = s.nextId++;
    s.onNoTransRestore.emplace_back(id, std::move(action));
    return id;
}

// Removal goes by id because std::function objects cannot be compared with each other. An unknown
// id removes nothing.
void IAPManager::RemoveNoTransRestore(uint64_t id) {
    auto& list = S().onNoTransRestore;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; }),
               list.end());
}
