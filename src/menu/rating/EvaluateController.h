#pragma once
// EvaluateController: the rating prompt of the dungeon screens, with callbacks in place of a
// level entry. DoEvaluate opens "UnPack/Dungeon/EvaluationOfPrompt" (the portrait layout
// "UnPack/DungeonPorTrait/EvaluationOfPrompt" while touch-button shooting is on) and shows it;
// rate opens the store page and runs the yes callback, later runs the no callback, and both
// close the prompt. Nothing in the game's flow opens it.

#include <functional>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class EvaluateController : public km::Component {
public:
    using OnClicked = std::function<void()>;

    km::Handle<km::Text> inviteLanguage;
    km::Handle<km::Text> later;
    km::Handle<km::Text> rateIt;
    km::Handle<km::Button> btn_go;
    km::Handle<km::Button> btn_later;
    km::Handle<km::ClipPlayer> mAni;
    OnClicked clickYes;
    OnClicked clickNo;

    // True when the prompt was made and shown.
    static bool DoEvaluate(OnClicked cbYes, OnClicked cbNo);
    static bool IsEvaluateLv(int curLv) { return curLv == 1; }

    void Awake() override;
    void Show(OnClicked cbYes, OnClicked cbNo);
    void OnClickGo();
    void OnClickLater();
    void CloseUI();
};
