#pragma once
// Fixture for the weapon and reward screens: the battle tests' built content, tables, fresh
// player record and trace, with helpers for the sound lines (frame and clip name), the best
// level and the panels' objects.

#include <string>
#include <utility>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "menu/carousel/LevelsMaker.h"
#include "src/battle/BattleFixture.h"

namespace weapontest {

class WeaponTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        (void)Qel::Data::SharedPrefs::SharedSecret();
    }
    void TearDown() override {
        if (Qel::Data::PlayerProxy* p = CarouselPlayer()) p->WaitSavesForTests();
        BattleTest::TearDown();
    }

    // Makes `best` the best level (a won record).
    static void BestLevel(int best) {
        Qel::Data::PlayerProxy* p = CarouselPlayer();
        ASSERT_NE(p, nullptr);
        p->create(1, 100, 100, 100, best, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        won.phase = ShootPhase::Copper;
        p->shootParam(won);
        p->changeParam(GameType::TargetPractice);
        ASSERT_TRUE(p->WaitSavesForTests());
        ASSERT_EQ(p->maxlevel(), best);
    }

    // The sound lines since the trace was cleared: (frame, clip name).
    std::vector<std::pair<int, std::string>> Sounds() const {
        std::vector<std::pair<int, std::string>> out;
        for (const std::string& l : Trace()) {
            const size_t space = l.find(' ');
            if (space == std::string::npos || !l.starts_with("f")) continue;
            const std::string rest = l.substr(space + 1);
            if (!rest.starts_with("sound ")) continue;
            const size_t end = rest.find(' ', 6);
            out.emplace_back(std::stoi(l.substr(1, space - 1)),
                             rest.substr(6, end == std::string::npos ? end : end - 6));
        }
        return out;
    }
    int CountSound(const std::string& name) const {
        int n = 0;
        for (const auto& s : Sounds())
            if (s.second == name) ++n;
        return n;
    }
    // Steps `seconds` of 1/60 s frames.
    static void Seconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace weapontest
