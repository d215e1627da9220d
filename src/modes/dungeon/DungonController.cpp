#include "modes/dungeon/DungonController.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "menu/UIBookMarkPanel.h"

void DungonController::Start() {
    const km::Handle<DungonController> me = GetHandleAs<DungonController>();
    if (km::Button* b = btnBack.Get())
        b->OnClick().Add([me] {
            if (DungonController* c = me.Get()) c->OnPressBackBtn();
        });
}

void DungonController::OnPressBackBtn() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIBookMarkPanel));
    if (UIBookMarkPanel* bar = obj ? obj->GetComponent<UIBookMarkPanel>() : nullptr) {
        bar->OnInit();
        bar->OnClickBtnTargetPractice();
    }
    km::GameObject::Destroy(GetGameObject());
}

void DungonController::QuitToMain() {
    OnPressBackBtn();
}

KM_COMPONENT(DungonController, "DungonController", km::Field("btnBack", &DungonController::btnBack),
             km::Op("OnPressBackBtn", &DungonController::OnPressBackBtn),
             km::Op("QuitToMain", &DungonController::QuitToMain));
