/*
 * Loads battle field content from templates: the shoot-root screen, at once or asynchronously, and
 * the row of distance signs. The methods share no state.
 */
#include "battle/root/LevelBattleFieldLoader.h"

#include <algorithm>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/res/Resources.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"

namespace corvane {

km::GameObject* LevelBattleFieldLoader::LoadUI() {
    return UnPackTemplates::Instantiate(std::string(ResourcePaths::ShootRoot));
}

km::RoutineHandle LevelBattleFieldLoader::LoadUIAsync() {
    return UnPackTemplates::LoadAsync(std::string(ResourcePaths::ShootRoot), {});
}

std::vector<km::Handle<km::GameObject>> LevelBattleFieldLoader::LoadDistanceSigns(int km) {
    std::vector<km::Handle<km::GameObject>> signs;
    const int last = std::min(kLastSign, km);
    // For km = 100 this makes signs at 30, 50, 70 and 90; below 30 the list is empty. A failed
    // load still adds an entry, so index i stays distance 30 + 20 * i.
    for (int d = kFirstSign; d <= last; d += kSignStep) {
        auto tmpl = km::Resources::Load<km::Template>(kDistanceSign + std::to_string(d));
        km::GameObject* sign = tmpl ? km::Instantiate(*tmpl) : nullptr;
        signs.push_back(sign ? sign->GetHandle() : km::Handle<km::GameObject>());
    }
    return signs;
}

}  // namespace corvane
