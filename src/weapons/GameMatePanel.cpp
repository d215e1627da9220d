#include "weapons/GameMatePanel.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/core/SceneName.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "menu/UIBookMarkPanel.h"

void GameMatePanel::Start() {
    if (!boolMark.Get())
        if (km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIBookMarkPanel)))
            if (UIBookMarkPanel* bar = obj->GetComponent<UIBookMarkPanel>())
                boolMark = bar->GetHandleAs<UIBookMarkPanel>();
    if (UIBookMarkPanel* bar = boolMark.Get()) {
        bar->canPlayeEnterAni = false;
        bar->OnInit();
        bar->HandleBtnState(UIBookMarkPanel::UIBtnType::BtnMate);
    }
    const km::Handle<GameMatePanel> me = GetHandleAs<GameMatePanel>();
    if (km::Button* b = btn_Back.Get())
        b->OnClick().Add([me] {
            if (GameMatePanel* p = me.Get()) p->OnClickBack();
        });
}

void GameMatePanel::OnClickBack() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
    Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync(SceneName::GameScene,
                                                         Qel::Loader::ResCacheMode::Template, {}, {});
}

KM_COMPONENT(GameMatePanel, "GameMatePanel", km::Field("btn_Back", &GameMatePanel::btn_Back),
             km::Field("boolMark", &GameMatePanel::boolMark),
             km::Op("OnClickBack", &GameMatePanel::OnClickBack));
