/*
 * Creates the floating texts for scores and monster damage and drives their motion. SetContent
 * instantiates a template under one shared node, writes the text through InitContent and starts a
 * clip and a later rise through PlayFloatTextAni. Init instead fills an instance that already
 * exists, and PlayFloatAni moves it from the monster's anchor and hands it to ObjectPools at the
 * end. Delayed steps reach the object through handles, so they cope with it being gone.
 */
#include "ui/FloatDamageText.h"

#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/util/ObjectPools.h"
#include "shooting/record/ShootData.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"

namespace {

// Shared by all SetContent calls. `loaded` records that a load was tried, not that it worked;
// `tmpl` tells the outcome.
struct State {
    km::Handle<km::GameObject> node;
    std::shared_ptr<const km::Template> tmpl;
    bool loaded = false;
};

State& S() {
    static km::Resettable<State> s("FloatDamageText", km::ResetLayer::Game);
    return *s;
}

}  // namespace

km::GameObject* FloatDamageText::SetContent(std::string_view message, const glm::vec3& pos,
                                            km::Transform* targetTran) {
    return SetContent(message, pos, targetTran, yellowCol);
}

km::GameObject* FloatDamageText::SetContent(std::string_view message, const glm::vec3& pos,
                                            km::Transform* targetTran, const glm::vec4& color) {
    State& s = S();
    km::GameObject* node = s.node.Get();
    // The handle gives null once the node is destroyed, so the next call builds a new one. The
    // rotation is set only here: a different `targetTran` on a later call does not turn an
    // existing node.
    if (!node) {
        node = km::GameObject::Create(kNodeName);
        if (targetTran) node->GetTransform().SetRotation(targetTran->GetRotation());
        s.node = node->GetHandle();
    }
    if (!s.loaded) {
        // Set before the load, so a failure is tried and logged once; later calls just return null
        // at the `tmpl` check.
        s.loaded = true;
        const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(
            std::string(ResourcePaths::DamageText), "", Qel::Loader::ResCacheMode::Template);
        s.tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
        if (!s.tmpl) km::Log::Errorf("FloatDamageText: no template {}", ResourcePaths::DamageText);
    }
    if (!s.tmpl) return nullptr;
    km::GameObject* item = km::Instantiate(*s.tmpl);
    if (!item) return nullptr;
    item->GetTransform().SetParent(&node->GetTransform(), false);
    FloatDamageText* text = item->GetComponent<FloatDamageText>();
    // An added component has no wired fields, which is why SetText falls back to searching the
    // children for its text mesh.
    if (!text) text = item->AddComponent<FloatDamageText>();
    text->InitContent(message, color);
    text->PlayFloatTextAni(pos);
    return item;
}

void FloatDamageText::SetText(std::string_view message, int size, const glm::vec4& c) {
    km::TextMesh* text = damageText.Get();
    if (!text) text = GetGameObject()->GetComponentInChildren<km::TextMesh>(true);
    if (!text) return;
    text->SetText(std::string(message));
    text->SetFontSize(size);
    text->SetFontStyle(km::FontStyle::Normal);
    text->SetColor(c);
}

void FloatDamageText::InitContent(std::string_view message, const glm::vec4& c) {
    SetText(message, kFontSize, c);
}

void FloatDamageText::PlayFloatTextAni(const glm::vec3& pos) {
    // The later rise is measured from wherever the object is by then. With pos.y = 2 the text
    // starts at 5 and, if the clip leaves the position alone, ends at 8.
    GetTransform().SetPosition(pos + glm::vec3(0.0f, kRise, 0.0f));
    km::ClipPlayer* clip = GetGameObject()->GetComponent<km::ClipPlayer>();
    // Without a clip player the length is 0, so the rise starts after kRiseDelay alone.
    const float length = clip ? clip->GetStateLength(kFloatClip) : 0.0f;
    if (clip) clip->Play(kFloatClip);
    const km::Handle<km::GameObject> self = GetGameObject()->GetHandle();
    coroutine = corvane::Game::DelayedCall(
        [self] {
            km::GameObject* obj = self.Get();
            if (!obj) return;
            const glm::vec3 to = obj->GetTransform().GetPosition() + glm::vec3(0.0f, kRise, 0.0f);
            km::Tweens::Move(obj, to, kRiseSeconds).OnComplete([self] {
                if (km::GameObject* o = self.Get()) o->SetActive(false);
            });
        },
        length + kRiseDelay, this);
}

km::GameObject* FloatDamageText::Anchor() const {
    // Null at any link (no target, no enemy controller, no bar anchor) gives null, which callers
    // take as "do not move".
    const EnemyController* enemy = targetObj ? targetObj->EnemyCtrl.Get() : nullptr;
    return enemy ? enemy->hpBarPos.Get() : nullptr;
}

void FloatDamageText::Init(const ShootResult& sr, const ShootData& data, TargetObject* target) {
    targetObj = target;
    const bool head = sr.hitScore == 1;
    if (data.isDodge) {
        SetText("miss", kDamageSize, grayCol);
    } else {
        const glm::vec4& c = head ? redCol : whiteCol;
        SetText(std::to_string(data.hitDamage), head ? kHeadDamageSize : kDamageSize, c);
        // The mark takes the number's colour whether or not the hit is critical; `isCrit` chooses
        // only the motion.
        if (km::SpriteRenderer* mark = critImg.Get()) mark->SetColor(c);
    }
    if (Anchor()) PlayFloatAni(data.isCrit);
}

void FloatDamageText::PlayFloatAni(bool isCrit) {
    const km::GameObject* anchor = Anchor();
    if (!anchor) return;
    // A copy of the position, so the text does not follow the monster and does not need it to stay
    // alive.
    const glm::vec3 base = anchor->GetTransform().GetPosition() + glm::vec3(0.0f, -1.0f, 0.0f);
    const int r = km::Random::Global().Range(-5, 5);
    km::GameObject* obj = GetGameObject();
    const km::Handle<km::GameObject> self = obj->GetHandle();
    if (isCrit) {
        obj->GetTransform().SetPosition(base);
        km::ClipPlayer* clip = mAni.Get();
        const float length = clip ? clip->GetStateLength(kShowClip) : 0.0f;
        if (clip) clip->Play(kShowClip);
        // Back to its pool once the clip has run.
        ltdesr = km::Tweens::DelayedCall(km::TweenTarget(obj), length, [self] {
            if (km::GameObject* o = self.Get()) corvane::ObjectPools::Destroy(o);
        });
        return;
    }
    // Copied so that the tween's steps never read the component's field.
    const km::Curve curve = animationCurve;
    km::Tweens::Value(
        0.0f, 1.0f, kDriftSeconds,
        [self, base, r, curve](float t) {
            // With r = -3 and t = 0.5, x is base.x - 1.5 and z is base.z + 2.5; the height follows
            // the curve.
            if (km::GameObject* o = self.Get())
                o->GetTransform().SetPosition({base.x + static_cast<float>(r) * t,
                                               base.y + 5.0f * curve.Evaluate(t), base.z + 5.0f * t});
        },
        km::TweenTarget(obj))
        .OnComplete([self] {
            if (km::GameObject* o = self.Get()) corvane::ObjectPools::Destroy(o);
        });
    // Has the same duration as the drift, so shrinking and moving take equally long.
    ltdesr = km::Tweens::Scale(obj, glm::vec3(0.1f), kDriftSeconds);
}

void FloatDamageText::OnDestroy() {
    // The drift's value tween is not kept in a field; its callbacks rely on the object's handle
    // instead.
    corvane::Game::CancelCall(coroutine);
    ltdesr.Kill();
}

KM_COMPONENT(FloatDamageText, "FloatDamageText", km::Field("damageText", &FloatDamageText::damageText),
             km::Field("animationCurve", &FloatDamageText::animationCurve),
             km::Field("critImg", &FloatDamageText::critImg), km::Field("mAni", &FloatDamageText::mAni));
