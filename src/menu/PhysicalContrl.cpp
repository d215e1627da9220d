/*
 * Derives a countdown from a stored timestamp and a talent-shortened period, while the stamina
 * value itself stays constant. Awake must read the talent percentage before Init, which divides by
 * intervals(). Each Update sets isShow, lets SetPhysicalVaule start a countdown when none runs,
 * then reports to the listeners.
 */
#include "menu/PhysicalContrl.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/prefs/Preferences.h"
#include "frame/startup/Global.h"
#include "frame/util/FrameUtils.h"

namespace {

int32_t& TimeStamp() {
    static km::Resettable<int32_t> stamp("PhysicalContrl", km::ResetLayer::Game);
    return *stamp;
}

}  // namespace

// Binding through a function-local static guarantees that the storage exists before this reference
// is initialised.
int32_t& PhysicalContrl::preTimeStamp = TimeStamp();

int32_t PhysicalContrl::intervals() const {
    const int32_t a = corvane::Player::instance().GetTalentSkills(4);
    if (a < 1) return times;
    const int32_t percent = a * mIncreaseParam;
    // Talent level 5 with mIncreaseParam 10 gives 50 percent and a period of 900 s. At 100 percent
    // or more the result would be zero or negative; the floor of 1 keeps the divisions by this
    // period valid.
    const double period = std::ceil((1.0 - 0.01 * percent) * times);
    return static_cast<int32_t>(std::max(period, 1.0));
}

void PhysicalContrl::StoreTimeStamp(int32_t now) {
    preTimeStamp = now;
    km::Preferences::Instance().SetInt(Global::timeStampChange, now);
}

void PhysicalContrl::Awake() {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::TalentDefine* talent = tables ? tables->GetTalentByID(1) : nullptr;
    if (!talent) km::Log::Error("PhysicalContrl: no Talent row 1, the talent percentage is 0");
    mIncreaseParam = talent ? talent->increaseParam : 0;
    Init();
}

void PhysicalContrl::Init() {
    corvane::Player& player = corvane::Player::instance();
    auto& prefs = km::Preferences::Instance();
    const int32_t now = Qel::Util::FrameUtils::GetCurrentTimeUnix();
    if (prefs.HasKey(Global::timeStampChange))
        preTimeStamp = prefs.GetInt(Global::timeStampChange, now);
    else
        StoreTimeStamp(now);
    // Counts whole periods: 4000 s at 1800 s each give 2. As 999 + 2 is not below a standard of 5,
    // full stamina is stored and the timestamp restarts.
    const int32_t regenerated = (now - preTimeStamp) / intervals();
    if (physicalVaule() + regenerated < Global::physicalStandard) {
        isShow = true;
        return;
    }
    preTimeStamp = now;
    player.SetHp(kFullStamina);
    StoreTimeStamp(now);
    isShow = false;
}

void PhysicalContrl::Update() {
    isShow = Global::physicalStandard > kFullStamina;
    SetPhysicalVaule();
    if (OnChange.Size() > 0) OnChange.Invoke(physicalVaule(), countDown_text, isShow);
}

void PhysicalContrl::SetPhysicalVaule() {
    if (isCountDown || !isShow) return;
    const int32_t period = intervals();
    const int32_t now = Qel::Util::FrameUtils::GetCurrentTimeUnix();
    // Only the rest of the current period is counted: 4000 s after the timestamp, 4000 % 1800 is
    // 400, which leaves 1400 s.
    km::Routines::Start(GetGameObject(), CountDown(period - (now - preTimeStamp) % period), "CountDown");
}

km::Routine PhysicalContrl::CountDown(int32_t countdownTime) {
    isCountDown = true;
    int32_t t = countdownTime;
    while (true) {
        if (t < 1 || Global::physicalStandard < 1000) {
            StoreTimeStamp(Qel::Util::FrameUtils::GetCurrentTimeUnix());
            if (Global::physicalStandard < 1000) {
                isShow = false;
                isCountDown = false;
            } else {
                // isCountDown stays true across the handover to the next routine, so
                // SetPhysicalVaule cannot start a second chain beside it.
                km::Routines::Start(GetGameObject(), CountDown(intervals()), "CountDown");
            }
            corvane::Player::instance().SetHp(kFullStamina);
            co_return;
        }
        countDown_text = fmt::format("{:02}:{:02}", t / 60, t % 60);
        co_await km::WaitRealSeconds{1.0};
        --t;
    }
}

KM_COMPONENT(PhysicalContrl, "PhysicalContrl", km::Field("countDown_text", &PhysicalContrl::countDown_text));
