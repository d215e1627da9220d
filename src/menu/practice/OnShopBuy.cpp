/*
 * Presents a purchased weapon over the hub and hands control back to the hub on closing. OnInit
 * builds the display and keeps handles to what it creates; Close and OnDestroy use them to clean
 * up. The work is split: Close removes the model, OnDestroy only the effects, so the panel has to
 * be dismissed through Close for the model to go too.
 */
#include "menu/practice/OnShopBuy.h"

#include <string>

#include "data/TableData.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"
#include "menu/practice/PracticeMainPanel.h"
#include "ui/widgets/SettleFx.h"
#include "weapons/exhibition/WeaponExhibitionData.h"

// Both buttons lead to Close, through a handle that yields null once the panel is gone.
void OnShopBuy::Start() {
    const km::Handle<OnShopBuy> me = GetHandleAs<OnShopBuy>();
    for (const km::Handle<km::Button>& button : {btnContinue, btnClose})
        if (km::Button* b = button.Get())
            b->OnClick().Add([me] {
                if (OnShopBuy* p = me.Get()) p->Close();
            });
}

void OnShopBuy::OnInit(PracticeMainPanel* panel, const corvane::WeaponDefine* weapon) {
    if (SoundController::IsSoundOn())
        Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_CLASSIC_RESULT_WIN, false);
    // Without a panel the handle stays empty, the canvas keeps its camera and Close skips the hub
    // steps.
    mainPanel = panel ? panel->GetHandleAs<PracticeMainPanel>() : km::Handle<PracticeMainPanel>{};
    if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
        if (panel) canvas->worldCamera = panel->mCamera;
    // A null weapon ends here, so neither the model nor the settle effect appears.
    if (!weapon) return;
    if (km::Text* t = weaponName.Get()) t->SetText(weapon->name);
    // The template is found by the weapon's name, its placement by the weapon's id. If the
    // template does not load, the name and the effect still show.
    if (const auto model =
            km::Resources::Load<km::Template>(std::string(PracticeMainPanel::kModelFolder) + weapon->name)) {
        if (km::GameObject* obj = km::Instantiate(*model)) {
            goWeapon = obj->GetHandle();
            const WeaponExhibitionData::ModelData data =
                WeaponExhibitionData::GetModelData(weapon->id, ExhibitionModelType::MainPanelBuy);
            km::Transform& t = obj->GetTransform();
            t.SetPosition(data.postion);
            t.SetLocalRotation(km::math::Euler(data.rotation.x, data.rotation.y, data.rotation.z));
            t.SetLocalScale(data.scale);
        }
    }
    // Receives the two handles that OnDestroy later uses to destroy the copies.
    SettleFx::PlayFromTemplate(goFx.get(), GetGameObject(), go_fx_left, go_fx_right);
}

void OnShopBuy::Close() {
    if (km::GameObject* model = goWeapon.Get()) km::GameObject::Destroy(model);
    // mainPanel is read after this call, so the order relies on Destroy leaving the component
    // usable until Close returns; DestroyImmediate would not fit here.
    km::GameObject::Destroy(GetGameObject());
    if (PracticeMainPanel* hub = mainPanel.Get()) {
        hub->SetWeaonShowOrHide(true);
        hub->ChangeGuide();
    }
}

void OnShopBuy::OnDestroy() {
    for (const km::Handle<km::GameObject>& fx : {go_fx_left, go_fx_right})
        if (km::GameObject* o = fx.Get()) km::GameObject::Destroy(o);
}

KM_COMPONENT(OnShopBuy, "OnShopBuy", km::Field("btnContinue", &OnShopBuy::btnContinue),
             km::Field("weaponName", &OnShopBuy::weaponName), km::Field("btnClose", &OnShopBuy::btnClose),
             km::Field("goFx", &OnShopBuy::goFx), km::Op("Close", &OnShopBuy::Close));
