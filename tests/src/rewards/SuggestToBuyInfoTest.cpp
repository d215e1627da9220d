// The purchase suggestion: the most expensive affordable InStock weapon, diamond weapons first,
// never the same weapon twice in a run, hidden when nothing is left.
#include <gtest/gtest.h>

#include <vector>

#include "data/player/Player.h"
#include "engine/scene/GameObject.h"
#include "rewards/SuggestToBuyInfo.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"

namespace {

class SuggestToBuyInfoTest : public weapontest::WeaponTest {};

TEST_F(SuggestToBuyInfoTest, SuggestsTheDearestAffordableWeaponOnce) {
    corvane::Player& player = corvane::Player::instance();
    std::vector<int32_t> ids;
    for (const auto& e : player.Info().weapons())
        ids.push_back(e.key());
    for (int32_t id : ids)
        player.SetWeaponOwn(id);
    // Dollar weapons 62 (2500) and 31 (1200), diamond weapon 63 (120), advert weapon 94.
    for (int32_t id : {31, 62, 63, 94})
        player.SetWeaponInStock(id);
    player.SetDollars(2500);
    player.SetDiamonds(100);
    km::GameObject* obj = km::GameObject::Create("SuggestToBuy");
    obj->SetActive(false);
    auto* tips = obj->AddComponent<SuggestToBuyInfo>();

    struct Step {
        int diamonds;
        bool shown;
        int weapon;
    };
    const Step steps[] = {{100, true, 62}, {120, true, 63}, {120, true, 31}, {120, false, 31}};
    for (const Step& s : steps) {
        player.SetDiamonds(s.diamonds);
        obj->SetActive(false);
        EXPECT_EQ(tips->ExhibitionPurchasable(), s.shown) << s.weapon;
        EXPECT_EQ(obj->IsActiveSelf(), s.shown) << s.weapon;
        EXPECT_EQ(tips->weaponID, s.weapon);
    }
    EXPECT_EQ(UIManager::shownWeapons, (std::vector<int32_t>{62, 63, 31}));
}

}  // namespace
