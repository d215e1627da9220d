/*
 * Holds the selected test group and answers feature questions from its metas. Init copies the
 * metas of a table entry into a shared state that belongs to the Game reset layer; Has searches
 * that list, while the ad and resistance switches are kept as values worked out in Init.
 */
#include "services/ContrastTest.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resettable.h"
#include "engine/platform/Application.h"

namespace {

struct State {
    std::vector<int> metas;
    int groupId = -1;
    bool noSistance = false;
    bool adEnable = true;
};

State& St() {
    static km::Resettable<State> state("ContrastTest", km::ResetLayer::Game);
    return *state;
}

}  // namespace

const std::vector<ContrastTestItem>& ContrastTest::Groups() {
    static const std::vector<ContrastTestItem> groups{{8, "VERSION_08", {1, 2, 7, 11}, 100}};
    return groups;
}

std::string ContrastTest::CONTRAST_TEST_KEY() {
    return km::Application::Version() + "_contrast_test";
}

bool ContrastTest::ValidateGroupId(int groupId) {
    const auto& g = Groups();
    return std::any_of(g.begin(), g.end(), [&](const ContrastTestItem& i) { return i.id == groupId; });
}

int ContrastTest::RandomGroupId() {
    const auto& g = Groups();
    int r = km::Random::Global().Range(0, 100);
    for (const ContrastTestItem& item : g) {
        // A draw of 37 becomes 37 - 100 = -63 at the first entry, so group 8 is returned.
        r -= item.percent;
        if (r <= 0) return item.id;
    }
    return g.empty() ? -1 : g.back().id;
}

void ContrastTest::Init(int testGroupId) {
    State& s = St();
    // The id is recorded before the lookup, so an unknown one still shows in GroupId while the
    // metas and both stored switches keep their earlier values.
    s.groupId = testGroupId;
    for (const ContrastTestItem& item : Groups()) {
        if (item.id != testGroupId) continue;
        // Has reads the stored metas, so they must be in place before the two switches are worked
        // out.
        s.metas = item.metas;
        s.adEnable = Has(AD);
        s.noSistance = Has(NO_RESISTANCE);
        return;
    }
    km::Log::Errorf("Unknow constrast test group id:{}", testGroupId);
}

int ContrastTest::GroupId() {
    return St().groupId;
}

const std::vector<int>& ContrastTest::Metas() {
    return St().metas;
}

void ContrastTest::SetMetas(std::vector<int> metas) {
    // Switches that call Has follow the new list at once; adEnable and noSistance keep their
    // values until the next Init.
    St().metas = std::move(metas);
}

bool ContrastTest::Has(int meta) {
    const auto& m = St().metas;
    return std::find(m.begin(), m.end(), meta) != m.end();
}

bool ContrastTest::noSistance() {
    return St().noSistance;
}

bool ContrastTest::AdEnable() {
    return St().adEnable;
}
