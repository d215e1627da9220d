#include "services/ads/AdPerception.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"

bool AdPerception::isOverNoAdLevel() {
    return km::Preferences::Instance().GetInt(kCurrMaxLevelKey, 0) > 0;
}

void AdPerception::Start() {
    km::Messenger::MarkAsPermanent(kBattleEnd);
    battleEnd_ =
        km::Subscription(km::Messenger::AddListener<int32_t>(kBattleEnd, &AdPerception::OnBattleEnd));
}

void AdPerception::OnBattleEnd(int32_t level) {
    km::Preferences& prefs = km::Preferences::Instance();
    if (prefs.GetInt(kCurrMaxLevelKey, 0) < level) prefs.SetInt(kCurrMaxLevelKey, level);
}

KM_COMPONENT(AdPerception, "AdPerception");
