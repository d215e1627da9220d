/*
 * Counts a dungeon period down on a label. Awake finds the text and background, Start works out
 * the first value, and Update refreshes it while mLeftTime is above 0. That field also acts as the
 * running flag: once it is 0, Update does nothing more until Start sets it again.
 */
#include "modes/dungeon/DungonOpenTimeController.h"

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/util/CorvaneUtils.h"
#include "modes/dungeon/DungonManager.h"

void DungonOpenTimeController::Awake() {
    if (km::Text* t = GetGameObject()->GetComponent<km::Text>()) expiredTime = t->GetHandleAs<km::Text>();
    if (km::Transform* parent = GetTransform().GetParent())
        if (km::Image* bg = parent->GetGameObject()->GetComponent<km::Image>())
            timeBg = bg->GetHandleAs<km::Image>();
}

void DungonOpenTimeController::Start() {
    mLastDelta = static_cast<float>(km::Time::RealTime());
    const int32_t start = corvane::Player::instance().GetDungonRefreshTime();
    if (start == 0) {
        mLeftTime = 0;
        if (km::Image* bg = timeBg.Get()) bg->SetEnabled(false);
        if (km::Text* t = expiredTime.Get()) t->SetText("");
        return;
    }
    mLeftTime = start + DungonManager::DungonRefreshTime - corvane::Utils::timestamp();
    Show();
}

void DungonOpenTimeController::Show() {
    if (km::Text* t = expiredTime.Get()) t->SetText(corvane::Utils::ParseTimeSeconds(mLeftTime, true));
}

void DungonOpenTimeController::Update() {
    if (mLeftTime <= 0) return;
    const auto now = static_cast<float>(km::Time::RealTime());
    // Despite its name, mLastDelta holds the moment of the last refresh, so this limits the work
    // to once a second. The countdown itself does not rely on these steps: a period begun 600
    // seconds ago gives 172200, however many updates were skipped.
    if (now - mLastDelta < 1.0f) return;
    mLastDelta = now;
    mLeftTime = corvane::Player::instance().GetDungonRefreshTime() + DungonManager::DungonRefreshTime -
                corvane::Utils::timestamp();
    Show();
    if (mLeftTime <= 0) {
        if (km::Image* bg = timeBg.Get()) bg->SetEnabled(false);
        if (km::Text* t = expiredTime.Get()) t->SetText("");
    }
}

KM_COMPONENT(DungonOpenTimeController, "DungonOpenTimeController",
             km::Field("mLeftTime", &DungonOpenTimeController::mLeftTime));
