/*
 * Makes or reuses the HUD items for hits and places them over world points. Each public operation
 * first calls EnsureSetUp, because CanvasPoint and the items need the canvas camera and size.
 * Currency and combo words get those values and then run themselves through PalyFloatAni. Orbs and
 * logos are driven from here: they are placed, play a clip and are then handed to the
 * CrownAccessInfo widget, the orb by a tween's completion and the logo by the PlayFlyAnim routine.
 * Both hand-overs go through handles, so a widget that has ended in the meantime is skipped.
 */
#include "ui/hud/FightFloatingWordContrl.h"

#include <algorithm>
#include <cmath>

#include "battle/view/ShootView.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "frame/util/ObjectPool.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "targets/model/TargetObject.h"
#include "ui/TextItem.h"
#include "ui/hud/ComboItem.h"
#include "ui/hud/CrownAccessInfo.h"
#include "ui/hud/FloatingWordFlight.h"
#include "ui/hud/ScoreInfo.h"

namespace {

// Logo offsets: pitch read back above this is a downward turn; yaw above this a left turn.
constexpr float kPitchWrap = 22.0f;
constexpr float kYawWrap = 15.0f;
constexpr float kLogoNearest = 30.0f;

// Null when the view, its score bar or the bar's widget is missing, so callers need a single test.
CrownAccessInfo* Widget(ShootView* view) {
    ScoreInfo* score = view ? view->scoreView.Get() : nullptr;
    return score ? score->crownAccessInfo.Get() : nullptr;
}

}  // namespace

void FightFloatingWordContrl::Start() {
    SetUp();
}

void FightFloatingWordContrl::SetUp() {
    ShootView* v = view.Get();
    km::Canvas* canvas = v ? v->GetGameObject()->GetComponentInParent<km::Canvas>(true) : nullptr;
    if (!canvas) return;
    // Camera and size come from the root canvas, even when the view sits under a nested one.
    canvas = canvas->GetRootCanvas();
    uiCamera = canvas->worldCamera;
    km::GameObject* root = canvas->GetGameObject();
    // The scaler's reference size wins over the rectangle's. With neither component, width and
    // height keep their earlier values.
    if (auto* scaler = root->GetComponent<km::CanvasScaler>()) {
        width = scaler->referenceResolution.x;
        height = scaler->referenceResolution.y;
    } else if (auto* rect = root->GetComponent<km::RectTransform>()) {
        width = rect->GetSize().x;
        height = rect->GetSize().y;
    }
}

// The camera alone decides: while it is null each operation reads the canvas again, and once it is
// found the size is not read again either.
void FightFloatingWordContrl::EnsureSetUp() {
    if (!uiCamera.Get()) SetUp();
}

bool FightFloatingWordContrl::CanvasPoint(const glm::vec3& world, glm::vec3& out) const {
    return FloatingWordFlight::Mapping{uiCamera, width, height}.CanvasPoint(world, out);
}

km::GameObject* FightFloatingWordContrl::NewItem(const km::Handle<km::GameObject>& tmpl) {
    const km::GameObject* source = tmpl.Get();
    km::GameObject* item = source ? km::Instantiate(*source) : nullptr;
    if (!item) return nullptr;
    // The copy is hidden before it joins the canvas, so it does not show at the template's place;
    // callers activate it after positioning it.
    item->SetActive(false);
    item->GetTransform().SetParent(&GetTransform(), false);
    return item;
}

void FightFloatingWordContrl::FloatingWords(const Qel::Data::Currency& currency, TargetObject* target) {
    EnsureSetUp();
    km::GameObject* obj = ObjectPool::GetInstance()->GetObj(currency.type, prefabName);
    TextItem* item = obj ? obj->GetComponent<TextItem>() : nullptr;
    if (!item) return;
    obj->SetActive(false);
    obj->GetTransform().SetParent(&GetTransform(), false);
    // Size, text, camera and hit point are all set before PalyFloatAni starts the word.
    item->width = width;
    item->Height = height;
    item->SetItemInfo(currency);
    item->mCamera = uiCamera;
    const km::GameObject* arrowRoot = target ? target->m_transArrowRoot.Get() : nullptr;
    // The point falls back from the arrow root to the target's own position, and to the world
    // origin without a target.
    item->hitPos = arrowRoot ? arrowRoot->GetTransform().GetPosition()
                   : target  ? target->getWorldPos()
                             : glm::vec3(0.0f);
    item->PalyFloatAni(currency.type);
}

void FightFloatingWordContrl::FloatingWordsWithCombo(const glm::vec3& hitPos) {
    EnsureSetUp();
    ComboItem* item = nullptr;
    // Parked handles can outlive their items, so dead ones are dropped from the front until a live
    // one turns up. A list of dead, live, live yields the second and keeps the third.
    while (!item && !comboItemList.empty()) {
        item = comboItemList.front().Get();
        comboItemList.erase(comboItemList.begin());
    }
    if (!item) {
        km::GameObject* obj = NewItem(combo);
        item = obj ? obj->GetComponent<ComboItem>() : nullptr;
        if (!item) return;
        // A new copy alone is configured here; a parked word keeps the camera and size it was
        // given when it was made.
        item->mCamera = uiCamera;
        item->width = width;
        item->Height = height;
        item->floatContrl = GetHandleAs<FightFloatingWordContrl>();
    }
    item->PalyFloatAni(hitPos);
}

void FightFloatingWordContrl::FloatingEnergon(ShootView* shootView, const glm::vec3& hitPos) {
    EnsureSetUp();
    const std::shared_ptr<PlayerInfo> curPlayer = shootView ? shootView->Player() : nullptr;
    CrownAccessInfo* widget = Widget(shootView);
    if (!curPlayer || !widget) return;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(curPlayer->choosenFieldID) : nullptr;
    const int crownPower = row ? row->crownPower : 0;
    // With crownPower 3 and combo 2, an orb starts while the widget holds 0 or 1 and not once it
    // holds 2. A missing level row counts as crownPower 0, which turns every combo away: above 0
    // by the first test, 0 by the second.
    if (curPlayer->combo > crownPower || widget->energyCount >= curPlayer->combo) return;
    km::GameObject* orb = NewItem(energon);
    if (!orb) return;
    const glm::vec3 w = hitPos + glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 p;
    // Placed before it is activated, so its first visible position is already over the hit.
    // Without a camera it stays at the template's local position.
    if (CanvasPoint(w, p)) orb->GetTransform().SetLocalPosition(p);
    orb->SetActive(true);
    km::ClipPlayer* clip = orb->GetComponent<km::ClipPlayer>();
    float length = 0.0f;
    if (clip) {
        length = clip->GetStateLength(kOrbClip);
        clip->Play(kOrbClip);
    }
    const km::Handle<FightFloatingWordContrl> self = GetHandleAs<FightFloatingWordContrl>();
    const km::Handle<km::GameObject> orbHandle = orb->GetHandle();
    const km::Handle<CrownAccessInfo> widgetHandle = widget->GetHandleAs<CrownAccessInfo>();
    const km::Handle<ShootView> viewHandle = shootView->GetHandleAs<ShootView>();
    // The tween's value is unused; each update maps the same world point again, which keeps the
    // orb in place while the camera moves.
    km::Tweens::Value(
        0.0f, FloatingWordFlight::kFollowTo, length,
        [self, orbHandle, w](float) {
            const FightFloatingWordContrl* c = self.Get();
            km::GameObject* o = orbHandle.Get();
            glm::vec3 at;
            if (c && o && c->CanvasPoint(w, at)) o->GetTransform().SetLocalPosition(at);
        },
        km::TweenTarget(orb))
        .OnComplete([widgetHandle, viewHandle, curPlayer, orbHandle] {
            // The orb's handle may be empty by now; PlayFlyAnimation returns on a null object.
            if (CrownAccessInfo* c = widgetHandle.Get())
                c->PlayFlyAnimation(viewHandle.Get(), curPlayer, orbHandle.Get());
        });
}

glm::vec3 FightFloatingWordContrl::TargetLogoPoint(float pitch, float yaw, float distance,
                                                   const glm::vec3& hitPos) {
    float p = pitch;
    // Angles are read back as 0 to 360, so a small negative turn arrives as a large number: 350
    // becomes -10.
    if (p > kPitchWrap) p -= 360.0f;
    float y = yaw;
    if (y > kYawWrap) y -= 360.0f;
    // Distances under 30 count as 30, so the factor is at least 1; a distance of 60 gives 2.
    const float d = std::max(distance, kLogoNearest) / kLogoNearest;
    // Each direction is scaled by its own range. Pitch 338, yaw 345 and distance 60 become p -22,
    // y -15 and d 2, so k is 1 and f is 13: the point moves by -18 in x and +26 in y.
    const float k = p > 0.0f ? p / 15.0f : std::fabs(p) / 22.0f;
    const float f = p > 0.0f ? -5.0f : 13.0f;
    return {hitPos.x + y / 15.0f * 9.0f * d, hitPos.y + f * k * d, hitPos.z};
}

void FightFloatingWordContrl::FloatingTargetLogo(ShootView* shootView, const glm::vec3& hitPos) {
    EnsureSetUp();
    if (!shootView || !shootView->scoreView.Get()) return;
    km::GameObject* logo = NewItem(targetLogo);
    if (!logo) return;
    const Shooter* shooter = shootView->shooter.Get();
    // Without a shooter the angles are 0 and both offsets vanish, so the logo's point is hitPos
    // itself.
    glm::vec3 angles(0.0f);
    glm::vec3 from = hitPos;
    if (shooter) {
        angles = GetInspectorRotationValueMethod(shooter->GetTransform());
        from = shooter->GetTransform().GetPosition();
    }
    const glm::vec3 point = TargetLogoPoint(angles.x, angles.y, glm::distance(from, hitPos), hitPos);
    glm::vec3 p;
    if (CanvasPoint(point, p)) logo->GetTransform().SetLocalPosition(p);
    logo->SetActive(true);
    km::ClipPlayer* clip = logo->GetComponent<km::ClipPlayer>();
    float length = 0.0f;
    if (clip) {
        length = clip->GetStateLength(kOrbClip);
        clip->Play(kOrbClip);
    }
    CrownAccessInfo* widget = Widget(shootView);
    km::Routines::Start(
        GetGameObject(),
        PlayFlyAnim(widget ? widget->GetHandleAs<CrownAccessInfo>() : km::Handle<CrownAccessInfo>(),
                    logo->GetHandle(), shootView->Player(), point, length),
        "PlayFlyAnim");
}

// The parameters are taken by value because the routine goes on after the caller has returned;
// references to the caller's locals would dangle after the wait.
km::Routine FightFloatingWordContrl::PlayFlyAnim(km::Handle<CrownAccessInfo> crownAccessInfo,
                                                 km::Handle<km::GameObject> go,
                                                 std::shared_ptr<PlayerInfo> curPlayer, glm::vec3 mHitPos,
                                                 float length) {
    glm::vec3 p;
    if (km::GameObject* logo = go.Get(); logo && CanvasPoint(mHitPos, p))
        logo->GetTransform().SetLocalPosition(p);
    // Copied before the wait, so the code that runs after it uses the routine's own variables and
    // no member of the controller.
    const km::Handle<ShootView> shootView = view;
    co_await km::WaitSeconds{length};
    if (CrownAccessInfo* widget = crownAccessInfo.Get())
        widget->PlayFlyTargetLogoAni(shootView.Get(), curPlayer, go.Get());
}

glm::vec3 FightFloatingWordContrl::GetInspectorRotationValueMethod(const km::Transform& transform) {
    return km::math::EulerAngles(transform.GetLocalRotation());
}

// uiCamera, width and height are not template fields; SetUp fills them from the canvas.
KM_COMPONENT(FightFloatingWordContrl, "FightFloatingWordContrl",
             km::Field("combo", &FightFloatingWordContrl::combo),
             km::Field("energon", &FightFloatingWordContrl::energon),
             km::Field("targetLogo", &FightFloatingWordContrl::targetLogo),
             km::Field("view", &FightFloatingWordContrl::view));
