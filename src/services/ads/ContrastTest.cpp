/*
 * Holds the A/B group table and the player's selection in one resettable state, and answers
 * feature switches by searching the active meta list. Init must run after the table is settled,
 * since SetGroups drops the selection. Switches read through Has follow the selection at once,
 * while AdEnable and noSistance are copies taken in Init.
 */
#include "services/ads/ContrastTest.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resettable.h"
#include "engine/platform/Application.h"
#include "services/ads/AdManager.h"

namespace {

struct State {
    std::vector<ContrastTestItem> groups{{8, "VERSION_08", {1, 2, 7, 11}, 100}};
    // The selected group's index in `groups` (-1: none).
    int selected = -1;
    // Metas set directly by tests, used while no group is selected.
    std::vector<int> metas;
    // The id last passed to Init, kept apart from `selected`, which is an index into the table.
    int groupId = -1;
    bool noSistance = false;
};

State& St() {
    static km::Resettable<State> state("ContrastTest", km::ResetLayer::Game);
    return *state;
}

}  // namespace

const std::vector<ContrastTestItem>& ContrastTest::Groups() {
    return St().groups;
}

void ContrastTest::SetGroups(std::vector<ContrastTestItem> groups) {
    State& s = St();
    s.groups = std::move(groups);
    // The old index could point past the end of the new table. Until the next Init, Metas falls
    // back to the directly set list.
    s.selected = -1;
}

std::string ContrastTest::GetGroupName(int contrastGroupId) {
    for (const ContrastTestItem& item : Groups())
        if (item.id == contrastGroupId) return item.name;
    return {};
}

std::vector<int> ContrastTest::testGroupIds() {
    std::vector<int> ids;
    for (const ContrastTestItem& item : Groups())
        ids.push_back(item.id);
    return ids;
}

std::vector<std::string> ContrastTest::testGroupNames() {
    std::vector<std::string> names;
    for (const ContrastTestItem& item : Groups())
        names.push_back(item.name);
    return names;
}

int ContrastTest::testGroupCount() {
    return static_cast<int>(Groups().size());
}

std::string ContrastTest::CONTRAST_TEST_KEY() {
    return km::Application::Version() + "_contrast_test";
}

bool ContrastTest::ValidateGroupId(int groupId) {
    const auto& g = Groups();
    return std::any_of(g.begin(), g.end(), [&](const ContrastTestItem& i) { return i.id == groupId; });
}

int ContrastTest::RandomGroupId() {
    return GroupIdForDraw(km::Random::Global().Range(0, 100));
}

// With percents 30 and 70, a draw of 30 leaves 0 and takes the first group; 31 leaves 1, then -69,
// and takes the second. Percents adding up to less than the draw end at the last group, and an
// empty table gives -1.
int ContrastTest::GroupIdForDraw(int draw) {
    const auto& g = Groups();
    int r = draw;
    for (const ContrastTestItem& item : g) {
        r -= item.percent;
        if (r <= 0) return item.id;
    }
    return g.empty() ? -1 : g.back().id;
}

void ContrastTest::Init(int testGroupId) {
    State& s = St();
    s.groupId = testGroupId;
    for (size_t i = 0; i < s.groups.size(); ++i) {
        if (s.groups[i].id != testGroupId) continue;
        // Must precede the Has calls, which read the metas through this index. For group 8 of the
        // built-in table, metas 1 and 2 turn both values on.
        s.selected = static_cast<int>(i);
        AdManager::AdEnable = Has(AD);
        s.noSistance = Has(NO_RESISTANCE);
        return;
    }
    // An unknown id leaves the earlier selection, AdEnable and noSistance as they were.
    km::Log::Errorf("Unknow constrast test group id:{}", testGroupId);
}

int ContrastTest::GroupId() {
    return St().groupId;
}

const std::vector<int>& ContrastTest::Metas() {
    const State& s = St();
    return s.selected >= 0 ? s.groups[static_cast<size_t>(s.selected)].metas : s.metas;
}

void ContrastTest::SetMetas(std::vector<int> metas) {
    State& s = St();
    // Metas prefers a selected group, so the selection has to go for the new list to count.
    s.selected = -1;
    s.metas = std::move(metas);
}

bool ContrastTest::Has(int meta) {
    const auto& m = Metas();
    return std::find(m.begin(), m.end(), meta) != m.end();
}

bool ContrastTest::noSistance() {
    return St().noSistance;
}
