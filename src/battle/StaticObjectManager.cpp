#include "battle/StaticObjectManager.h"

#include <fmt/format.h>

#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"

namespace {
struct LoaderState {
    km::Handle<km::GameObject> field;
    int loads = 0;
};
LoaderState& St() {
    static km::Resettable<LoaderState> state("StaticObjectManager", km::ResetLayer::Game);
    return *state;
}
}  // namespace

km::Handle<km::GameObject>& StaticObjectManager::goField() {
    return St().field;
}

void StaticObjectManager::LoadBattleField(int32_t levelId, GameType gametype, bool isReplay) {
    ++St().loads;
    km::Trace::Emit(
        "battle", "load",
        fmt::format("{} {} {}", levelId, static_cast<int32_t>(gametype), isReplay ? "True" : "False"));
}

void StaticObjectManager::safeFree() {
    St().field.Reset();
}

int StaticObjectManager::LoadRequests() {
    return St().loads;
}
