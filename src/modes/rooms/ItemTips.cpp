/*
 * Creates short-lived labels that animate and then destroy themselves. Both show methods clone the
 * template through Make, fill in icon and value, and start the clip through PlayFloat, whose
 * returned length sets how long the movement lasts. ShowItemTips recomputes its place from a world
 * point through OverHitPos at each update, while ShowItemTipsInUI moves along a fixed line in
 * canvas space. The tween callbacks hold handles, so a label removed early is left alone.
 */
#include "modes/rooms/ItemTips.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "frame/util/TarvoUtils.h"
#include "targets/model/TargetObject.h"

ItemTips* ItemTips::Make(km::Canvas* c, const glm::vec3& localPos) {
    if (!c) return nullptr;
    km::GameObject* obj = tarvo::Utils::CreateGameObjectWithName(kPath, &c->GetTransform(), localPos);
    ItemTips* tips = obj ? obj->GetComponent<ItemTips>() : nullptr;
    // A clone without the ItemTips component would have nothing to remove it later, so it is
    // destroyed here and the caller gets null.
    if (obj && !tips) km::GameObject::Destroy(obj);
    return tips;
}

float ItemTips::PlayFloat() {
    GetGameObject()->SetActive(true);
    km::ClipPlayer* clip = ani.Get();
    // Without a clip player the length is 0, so the movement that follows gets no duration from
    // the clip.
    if (!clip) return 0.0f;
    clip->Play(kClip);
    return clip->GetStateLength(kClip);
}

glm::vec3 ItemTips::OverHitPos() const {
    const km::Camera* cam = mCamera.Get();
    // Without a camera the label stays where it is.
    if (!cam) return GetTransform().GetLocalPosition();
    const glm::vec3 v = cam->WorldToViewportPoint(hitPos);
    // Viewport coordinates have their middle at 0.5, and the canvas position is measured from the
    // centre. With width 1000 and Height 2000, the viewport point (0.75, 0.5) gives (250, 0, 0).
    return {width * (v.x - 0.5f), (v.y - 0.5f) * Height, 0.0f};
}

ItemTips* ItemTips::ShowItemTips(TipsType tType, int32_t addVal, const TargetObject* target, km::Canvas* c) {
    ItemTips* tips = Make(c, glm::vec3(0.0f));
    if (!tips) return nullptr;
    // A canvas without a scaler leaves width and Height at the values the label already has.
    if (const km::CanvasScaler* scaler = c->GetGameObject()->GetComponent<km::CanvasScaler>()) {
        tips->width = scaler->referenceResolution.x;
        tips->Height = scaler->referenceResolution.y;
    }
    tips->SetItemInfo(tType, addVal);
    tips->mCamera = c->worldCamera;
    // The world position is read once, so the label stays over the place where the target was,
    // even if the target moves on or disappears. Without a target or shape, hitPos keeps its
    // present value.
    if (const km::GameObject* shape = target ? target->m_objShape.Get() : nullptr)
        tips->hitPos = shape->GetTransform().GetPosition();
    const float length = tips->PlayFloat();
    km::GameObject* obj = tips->GetGameObject();
    const km::Handle<ItemTips> self = tips->GetHandleAs<ItemTips>();
    auto stay = [self](float) {
        if (ItemTips* t = self.Get()) t->GetTransform().SetLocalPosition(t->OverHitPos());
    };
    auto rise = [self](float t) {
        ItemTips* tip = self.Get();
        if (!tip) return;
        const glm::vec3 now = tip->GetTransform().GetLocalPosition();
        tip->GetTransform().SetLocalPosition({tip->OverHitPos().x, now.y + t, now.z});
    };
    // Places the label at once, before the first tween update, since Make put it at the canvas
    // origin. OverHitPos needs width, Height, mCamera and hitPos, so they are set before this.
    stay(0.0f);
    km::Tweens::Sequence(obj)
        .Append(km::Tweens::Value(0.0f, 1.0f, length, stay, obj))
        .Append(km::Tweens::Value(0.0f, 8.0f, 0.4, rise, obj))
        .AppendCallback([self] {
            if (ItemTips* t = self.Get()) km::GameObject::Destroy(t->GetGameObject());
        });
    return tips;
}

ItemTips* ItemTips::ShowItemTipsInUI(TipsType tType, int32_t addVal, const glm::vec3& localPos,
                                     km::Canvas* c) {
    // With localPos.y at 300 the label starts at 250, and adding 50 to hitPos.y below brings it
    // back to 300.
    ItemTips* tips = Make(c, localPos - glm::vec3(0.0f, 50.0f, 0.0f));
    if (!tips) return nullptr;
    tips->SetItemInfo(tType, addVal);
    // On this path hitPos holds a local canvas position, not a world point, and OverHitPos is not
    // used.
    tips->hitPos = tips->GetTransform().GetLocalPosition();
    const float length = tips->PlayFloat();
    km::GameObject* obj = tips->GetGameObject();
    const km::Handle<ItemTips> self = tips->GetHandleAs<ItemTips>();
    km::Tweens::MoveLocalY(obj, tips->hitPos.y + 50.0f, length).OnComplete([self] {
        if (ItemTips* t = self.Get()) km::GameObject::Destroy(t->GetGameObject());
    });
    return tips;
}

void ItemTips::SetItemInfo(TipsType tType, int32_t val) {
    if (km::Image* img = currencyImg.Get()) {
        // Any type other than Heart gets the gold icon. The sprite is set before SetNativeSize so
        // that the size comes from the new icon.
        img->SetSprite(tType == TipsType::Heart ? heart : gold);
        img->SetNativeSize();
    }
    if (km::Text* t = currencyVaule.Get()) t->SetText(std::to_string(val));
}

KM_COMPONENT(ItemTips, "ItemTips", km::Field("currencyImg", &ItemTips::currencyImg),
             km::Field("currencyVaule", &ItemTips::currencyVaule), km::Field("heart", &ItemTips::heart),
             km::Field("gold", &ItemTips::gold), km::Field("rect", &ItemTips::rect),
             km::Field("mCamera", &ItemTips::mCamera), km::Field("ani", &ItemTips::ani),
             km::Field("width", &ItemTips::width), km::Field("Height", &ItemTips::Height));
