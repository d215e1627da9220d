#pragma once
// ToEvaluate: the rate-the-app prompt ("UnPack/EvaluationOfPromptNew"). The level at which it
// comes next is the preference "Evaluation" (Global::assessmentLevel, 7 at first); "later" moves
// it along 7, 25, 50, 100 and after 100 to -1 (a stored level outside the list stays), rating
// stores -1 and writes the store page's address to the log (Application::OpenURL opens nothing).
// Either answer then opens the entry of what the opener handed (`item`: its map cell; `level`:
// an entry panel 0.8 s later, with `worker` as its loader), destroys the prompt and sends
// "EVT_REVIEW_GAME" with the current level. The delayed panel and `worker` use none of the
// prompt's objects: they run after it is gone. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/entry/StageWrapperData.h"

class ChallengeItem;
using EnterViewPanelLoader = std::function<void(const StageWrapperData&)>;

class ToEvaluate : public km::Component {
public:
    static constexpr const char* kAni = "EvaluationOfpromptAniNew";
    static constexpr float kEntryDelay = 0.8f;

    km::Handle<km::Text> inviteLanguage;
    km::Handle<km::Text> later;
    km::Handle<km::Text> rateIt;
    km::Handle<km::Button> btn_go;
    km::Handle<km::Button> btn_later;
    km::Handle<ChallengeItem> item;
    int32_t level = 0;
    km::Handle<km::ClipPlayer> mAni;
    std::vector<int32_t> popUplevels;

    void Awake() override;
    void Start() override;

    void OnClickGo();
    void OnClickLater();
    void SetTheLanguage();
    void OnClose();

    // The level list's next prompt level after `stored` (-1 after the last; `stored` itself
    // when it is not in the list).
    static int32_t NextPromptLevel(const std::vector<int32_t>& levels, int32_t stored);
    // "market://details?id=<package id>".
    static void OpenStorePage();
    // Opens the entry panel of `level` 0.8 s later with `loader` (by default `worker`).
    static void OnChoise(int32_t level, EnterViewPanelLoader loader = &ToEvaluate::worker);
    // The loader handed to that panel: the level's battle parameters and field load.
    static void worker(const StageWrapperData& wrapperData);
    // Opens the prompt for what an opener hands on (the cell, the level); null without the
    // template.
    static ToEvaluate* Open(const km::Handle<ChallengeItem>& item, int32_t level);
    // Enters what the opener handed (the cell, the level), then closes; shared with the
    // five-star variant.
    static void GoOn(const km::Handle<ChallengeItem>& item, int32_t level, km::GameObject* prompt);
};
