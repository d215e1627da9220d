#pragma once
// SettlePanelOfGolds: the settlement panel of the actual-combat game type ("UnPack/Dungeon/
// SettlementPanelPractice"). No battle of that type is ever built, so nothing reaches it and its
// entry showWinOrLose does nothing. When it first runs, its gold box's received-gold action
// becomes EnterMainPanel: the parent's first child shows again, the panel and its two effect
// copies go and "ready" is sent. PlaySettleFx (a clip event) places the effect twice, the second
// copy mirrored about the vertical middle plane and started 1 s later. Main thread only.

#include <functional>

#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "menu/entry/StageWrapperData.h"

namespace Qel::Data {
struct PlayerShootParam;
}
class OpenGoldBoxCtrl;

class SettlePanelOfGolds : public km::Component {
public:
    static constexpr const char* kEnterMapViewAni = "EnterMapViewAni";
    static constexpr float kEnterMapViewSpeed = 0.7f;
    static constexpr float kRightFxDelay = 1.0f;

    std::function<void()> DoJob;
    km::TemplateRef goFx;
    km::Handle<km::GameObject> go_fx_left;
    km::Handle<km::GameObject> go_fx_right;
    km::Handle<OpenGoldBoxCtrl> openGoldBoxCtrl;

    void showWinOrLose(const Qel::Data::PlayerShootParam& param, std::function<void()> tryMore) {}
    void PlaySettleFx();
    void EnterMainPanel();
    // The level-entry worker of the result screen.
    static void Worker(const StageWrapperData& wrapperData);
    void CreatEnterPanel() {}

    void Start() override;
    void OnDestroy() override;

private:
    km::GameObject* ParentFirstChild() const;
    void DestroyFx();
};
