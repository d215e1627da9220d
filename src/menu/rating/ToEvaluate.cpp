/*
 * Asks for a store rating before a level starts and then lets the player into that level. Open
 * creates the prompt and gives it the map cell and level to continue with. Either button first
 * stores the next prompt level, then calls GoOn, which starts the entry and destroys the prompt,
 * and last reports the answer. The entry panel comes from a delayed call that calls worker to load
 * the battlefield. GoOn, NextPromptLevel and OpenStorePage are static so that the star form can
 * share them.
 */
#include "menu/rating/ToEvaluate.h"

#include <string>

#include "battle/StaticObjectManager.h"
#include "data/TableData.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "data/texts/MultipleLanguagesInfo.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/map/ChallengeItem.h"
#include "services/bridge/GMSExt.h"
#include "ui/PrventMultipleCall.h"

void ToEvaluate::Awake() {
    popUplevels = {7, 25, 50, 100};
    if (km::ClipPlayer* a = mAni.Get()) a->Play(kAni);
}

void ToEvaluate::Start() {
    SetTheLanguage();
    const km::Handle<ToEvaluate> me = GetHandleAs<ToEvaluate>();
    if (km::Button* b = btn_go.Get())
        b->OnClick().Add([me] {
            if (ToEvaluate* p = me.Get()) p->OnClickGo();
        });
    if (km::Button* b = btn_later.Get())
        b->OnClick().Add([me] {
            if (ToEvaluate* p = me.Get()) p->OnClickLater();
        });
}

void ToEvaluate::SetTheLanguage() {
    const LanguageInfoNewVersion& texts = MultipleLanguagesInfo::TextsFor(km::Device::Language());
    if (km::Text* t = inviteLanguage.Get()) t->SetText(texts.inviteLanguage);
}

// With 7, 25, 50, 100 a stored 25 gives 50 and a stored 100 gives -1. A stored -1 is not in the
// list and comes back as it is, so a prompt that was switched off stays off.
int32_t ToEvaluate::NextPromptLevel(const std::vector<int32_t>& levels, int32_t stored) {
    for (size_t k = 0; k < levels.size(); ++k)
        if (levels[k] == stored) return k + 1 < levels.size() ? levels[k + 1] : -1;
    return stored;
}

void ToEvaluate::OpenStorePage() {
    // The id is the running app's own, so a build with another package id points to its own page.
    km::Application::OpenURL("market://details?id=" + km::Application::Identifier());
}

void ToEvaluate::OnClickGo() {
    OpenStorePage();
    Global::assessmentLevel(-1);
    // The prompt is destroyed inside GoOn, so the line after it must not use members.
    GoOn(item, level, GetGameObject());
    GMSExt::LogReview(Global::currLevel(), true);
}

void ToEvaluate::OnClickLater() {
    Global::assessmentLevel(NextPromptLevel(popUplevels, Global::assessmentLevel()));
    GoOn(item, level, GetGameObject());
    GMSExt::LogReview(Global::currLevel(), false);
}

void ToEvaluate::OnClose() {
    km::GameObject::Destroy(GetGameObject());
}

void ToEvaluate::GoOn(const km::Handle<ChallengeItem>& item, int32_t level, km::GameObject* prompt) {
    // The cell and the level are independent: a live cell is entered, a positive level opens its
    // panel, and if both were handed on both happen. A level of 0 means none was given.
    if (ChallengeItem* cell = item.Get()) cell->OnLevelEnter();
    if (level > 0) OnChoise(level);
    // Comes last because item may be a reference to a member of this very prompt.
    km::GameObject::Destroy(prompt);
}

// The cell and level are set after the template is built, so Awake cannot rely on them; they are
// read only when a button is clicked.
ToEvaluate* ToEvaluate::Open(const km::Handle<ChallengeItem>& item, int32_t level) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::EvaluationOfPromptNew));
    ToEvaluate* prompt = obj ? obj->GetComponent<ToEvaluate>() : nullptr;
    if (!prompt) return nullptr;
    prompt->item = item;
    prompt->level = level;
    return prompt;
}

void ToEvaluate::OnChoise(int32_t level, EnterViewPanelLoader loader) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    // Looked up now but used after the delay, and only the pointer is kept, so the tables must
    // stay loaded until the panel has used the row. An unknown level gives null, which worker
    // handles.
    const corvane::ChallengeDataDefine* row = tables ? tables->GetChallengeDataByID(level) : nullptr;
    // No owner: the prompt is destroyed before the call runs.
    km::Tweens::DelayedCall(kEntryDelay, [row, loader = std::move(loader)] {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::LeveLEnterInfo));
        EnterViewPanel* panel = obj ? obj->GetComponent<EnterViewPanel>() : nullptr;
        // Without the panel the entry ends here and the loader is not called.
        if (!panel) return;
        StageWrapperData wrapper;
        wrapper.challengeData = row;
        panel->showEnterView(wrapper, loader);
    });
}

void ToEvaluate::worker(const StageWrapperData& wrapperData) {
    const corvane::ChallengeDataDefine* row = wrapperData.challengeData;
    // Without a table row there is no ID to load, so the entry is passed on as an event with the
    // stage ID. This returns before the repeat-call check below, so it does not touch that guard.
    if (!row) {
        km::Messenger::Broadcast("ENTER_LEVEL_CS", wrapperData.stageID);
        return;
    }
    // Stops a repeated tap from setting up the battle and loading the field twice.
    if (PrventMultipleCall::entry()) return;
    // The battle parameters must be in place before the field loads. A missing proxy skips only
    // this step; the load still goes ahead.
    if (Qel::Data::PlayerProxy* proxy =
            QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr)
        proxy->create(1, 100, 100, 100, row->ID, proxy->curHand(), GameMode::Play, GameType::TargetPractice,
                      0);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    StaticObjectManager::LoadBattleField(row->ID, GameType::TargetPractice, false);
}

KM_COMPONENT(ToEvaluate, "ToEvaluate", km::Field("inviteLanguage", &ToEvaluate::inviteLanguage),
             km::Field("later", &ToEvaluate::later), km::Field("rateIt", &ToEvaluate::rateIt),
             km::Field("btn_go", &ToEvaluate::btn_go), km::Field("btn_later", &ToEvaluate::btn_later),
             km::Field("level", &ToEvaluate::level), km::Field("mAni", &ToEvaluate::mAni),
             km::Op("OnClickGo", &ToEvaluate::OnClickGo), km::Op("OnClickLater", &ToEvaluate::OnClickLater));
