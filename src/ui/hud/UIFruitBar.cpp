/*
 * Fills the fruit slots or the crown score at the start of a level, then keeps the score and the
 * crown picture up to date from events. Start takes the camera first, because Init hands it on to
 * each slot it fills, and adds the listeners last, so that maxScore is set before a score event
 * can write the text. Both set-up methods run on every level, and each returns early or does
 * nothing where it does not apply.
 */
#include "ui/hud/UIFruitBar.h"

#include <fmt/format.h>

#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/ui/Canvas.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "modes/CollectFruit.h"
#include "shooting/player/PlayerInfo.h"
#include "ui/hud/UIFruit.h"

namespace corvane {

namespace {

constexpr const char* kGetCrown = "GET_CROWN";
constexpr const char* kUpdateScore = "UPDATE_PLAYER_SCORE";

// The level chosen for this battle, used as the key of the challenge table; 0 when the player data
// cannot be reached.
int BattleLevel() {
    auto* dcore = QelCore::Core::DCore;
    auto* proxy = dcore ? dcore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->param().choosenFieldID : 0;
}

}  // namespace

void UIFruitBar::Start() {
    ShootView* v = view.Get();
    km::Canvas* canvas = v ? v->GetGameObject()->GetComponentInParent<km::Canvas>(true) : nullptr;
    // Without a view or canvas the camera stays unset, and the slots then start their copies at
    // the origin of animRoot.
    if (canvas) uiCamera = canvas->GetRootCanvas()->worldCamera;
    Init();
    InitCrownInfo();
    const km::Handle<UIFruitBar> self = GetHandleAs<UIFruitBar>();
    crownListener_ = km::Subscription(km::Messenger::AddListener(kGetCrown, [self] {
        if (UIFruitBar* b = self.Get()) b->OnGetCrown();
    }));
    scoreListener_ = km::Subscription(km::Messenger::AddListener<std::shared_ptr<PlayerInfo>, bool>(
        kUpdateScore, [self](const std::shared_ptr<PlayerInfo>& p, bool flag) {
            if (UIFruitBar* b = self.Get()) b->UpdateCurrentScore(p, flag);
        }));
}

void UIFruitBar::OnDestroy() {
    crownListener_.Cancel();
    scoreListener_.Cancel();
}

void UIFruitBar::Init() {
    CollectFruit* collector = CollectFruit::instance();
    if (!collector) return;
    const FruitInfoList& goals = collector->GetFruitInfos();
    const PosList* anchors = posList.Get();
    // The anchor set is chosen by the number of goals; if there is none for that number, no slot
    // is filled.
    const auto* slots = anchors ? anchors->GetList(static_cast<int>(goals.size())) : nullptr;
    if (!slots) return;
    // The shortest of the three lists sets the limit: 4 goals with 4 anchors and 3 slots fill 3
    // slots, and the fourth goal is not shown.
    for (size_t i = 0; i < goals.size() && i < slots->size() && i < fruits.size(); ++i) {
        UIFruit* slot = fruits[i].Get();
        km::GameObject* at = (*slots)[i].Get();
        if (!slot || !at) continue;
        // The slot must be moved before its Init, which turns the slot's position into the landing
        // point of the flying copies.
        slot->GetTransform().SetPosition(at->GetTransform().GetPosition());
        slot->Init(goals[i], uiCamera, animRoot);
    }
}

void UIFruitBar::InitCrownInfo() {
    if (CollectFruit::IsCollectFruitChallenge()) return;
    if (km::Text* t = crownScore.Get()) t->GetGameObject()->SetActive(true);
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::ChallengeDataDefine* row = tables ? tables->GetChallengeDataByID(BattleLevel()) : nullptr;
    // The last entry is the one shown: thresholds 100, 200, 300 give "0/300" at the start. A
    // missing row or an empty list gives "0/0".
    maxScore = row && !row->Condition.empty() ? row->Condition.back() : 0;
    UpdateCurrentScore(0);
}

// The flag is part of the event's signature and is ignored; a null player leaves the text as it
// was.
void UIFruitBar::UpdateCurrentScore(const std::shared_ptr<PlayerInfo>& playerInfo, bool /*b*/) {
    if (playerInfo) UpdateCurrentScore(playerInfo->curScore);
}

void UIFruitBar::UpdateCurrentScore(int currentScore) {
    if (km::Text* t = crownScore.Get()) t->SetText(fmt::format("{0}/{1}", currentScore, maxScore));
}

void UIFruitBar::OnGetCrown() {
    Qel::Sound::SoundManager::Instance().Play(kTrophySound, Qel::Sound::MuteType::SoundEff, false, 1.0f);
    if (km::GameObject* o = crownImage.Get()) o->SetActive(false);
    if (km::GameObject* o = crownAnim.Get()) o->SetActive(true);
}

km::SpriteRef UIFruitBar::FindSpriteByName(std::string_view name) const {
    // The entry's name has to contain the wanted name, not equal it, and the first hit wins:
    // "Apple" also matches an entry "GreenApple" that stands before "Apple". The order of
    // fruitConf therefore matters, and an empty name matches the first entry.
    for (const FruitIconInfo& entry : fruitConf)
        if (entry.name.find(name) != std::string::npos) return entry.sprite;
    return nullptr;
}

}  // namespace corvane

KM_COMPONENT(corvane::UIFruitBar, "UIFruitBar", km::Field("crownImage", &corvane::UIFruitBar::crownImage),
             km::Field("crownAnim", &corvane::UIFruitBar::crownAnim),
             km::Field("crownScore", &corvane::UIFruitBar::crownScore),
             km::Field("fruits", &corvane::UIFruitBar::fruits),
             km::Field("fruitConf", &corvane::UIFruitBar::fruitConf),
             km::Field("animRoot", &corvane::UIFruitBar::animRoot),
             km::Field("posList", &corvane::UIFruitBar::posList),
             km::Field("view", &corvane::UIFruitBar::view));
