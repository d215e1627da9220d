/*
 * Builds the on-screen pieces that go with a target: life bars, floating damage texts and blast
 * prompts. The bars and prompts load their template on the spot when asked for, while the damage
 * text relies on a template that Start requests in the background and keeps in textPrefab. Texts
 * and prompts share one holder object, found or made by Holder, whereas bars are created without a
 * parent. Each maker returns null when its template or copy is missing, so callers have to test
 * the result.
 */
#include "targets/lifebars/LifebarManager.h"

#include <algorithm>

#include "battle/match/ShootMediator.h"
#include "battle/view/BaseShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/res/ResourceRequest.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "frame/async/CorvaneGame.h"
#include "frame/util/ObjectPools.h"
#include "shooting/shooter/Shooter.h"
#include "targets/behaviours/burst/BlastingPromptCtrl.h"
#include "targets/lifebars/PracticeHeamalStrans.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "ui/FloatDamageText.h"
#include "ui/effects/HpManager.h"

KM_COMPONENT(LifebarManager, "LifebarManager",
             km::Field("minlimitDistance", &LifebarManager::minlimitDistance),
             km::Field("maxlimitDistance", &LifebarManager::maxlimitDistance));

namespace {

constexpr const char* kSliderPath = "UnPack/HpSlider";
constexpr const char* kBlastTipPath = "UnPack/BlastingPrompt";

// Loads synchronously, so the caller waits for the resource; the callers test the result before
// they instantiate it.
TemplateRef LoadTemplate(std::string_view path) {
    return ObjectTemplate::FromAsset(km::Resources::Load<km::Template>(path));
}

}  // namespace

void LifebarManager::Start() {
    // The load can finish after this component is gone, so the callback looks it up through a
    // handle instead of capturing this.
    const km::Handle<LifebarManager> self = GetHandleAs<LifebarManager>();
    AsyncRes(kTextPath, EnvMaterials::Max, nullptr,
             [self](const TemplateRef& asset, const std::string&, EnvMaterials) {
                 if (LifebarManager* m = self.Get()) m->textPrefab = asset;
             });
}

void LifebarManager::AsyncRes(const std::string& file_name, EnvMaterials evnMat, Progress progress,
                              Loaded callback) {
    // An empty name or a refused request ends here without a log line, and the callback never
    // runs.
    if (file_name.empty()) return;
    std::shared_ptr<km::ResourceRequest> req = km::Resources::LoadAsync(file_name);
    if (!req) return;
    corvane::Game::WaitCallUntil(
        [req, progress] {
            // Completion is tested before progress is reported, so the poll that finds the load
            // done sends no last progress value. A caller must take the callback, not a progress
            // of 1, as the sign of completion.
            if (req->IsDone()) return true;
            if (progress) progress(req->Progress());
            return false;
        },
        [req, file_name, evnMat, callback] {
            // One more frame before the result is taken.
            corvane::Game::DelayedCall(
                [req, file_name, evnMat, callback] {
                    // Without a callback nothing is converted or checked, so a failed load is not
                    // logged either.
                    if (!callback) return;
                    // The cast gives null for an asset that is not a template. The callback runs
                    // only with a usable template; a failure is just logged, so the caller hears
                    // nothing back.
                    TemplateRef asset = ObjectTemplate::FromAsset(
                        std::dynamic_pointer_cast<const km::Template>(req->GetAsset()));
                    if (!asset) {
                        km::Log::Errorf("res({},{}) load result is null", file_name,
                                        static_cast<int>(evnMat));
                        return;
                    }
                    callback(asset, file_name, evnMat);
                },
                0.0f);
        },
        this);
}

km::Transform& LifebarManager::Holder() {
    // The handle is tested on each call, so a holder that has been destroyed is replaced by a new
    // one.
    if (!mTrans.Get()) mTrans = km::GameObject::Create(kHolderName)->GetHandle();
    return mTrans.Get()->GetTransform();
}

km::GameObject* LifebarManager::CreatEnemyLifebar(TargetObject* targetObj) {
    TemplateRef slider = LoadTemplate(kSliderPath);
    km::GameObject* bar = slider ? slider->Instantiate(nullptr) : nullptr;
    if (!bar) return nullptr;
    if (auto* strans = bar->GetComponent<PracticeHeamalStrans>()) {
        // Only mObj is switched off here; OnMonsterAttacked turns it on at the first damage
        // report.
        if (km::GameObject* visible = strans->mObj.Get()) visible->SetActive(false);
        strans->Init(targetObj);
    }
    return bar;
}

km::GameObject* LifebarManager::CreatLifebar(TargetObject* targetObj) {
    TemplateRef slider = LoadTemplate(kSliderPath);
    km::GameObject* bar = slider ? slider->Instantiate(nullptr) : nullptr;
    if (!bar) return nullptr;
    // Uses the same template as CreatEnemyLifebar but sets up a different component; a bar without
    // that component is still returned.
    if (auto* mesh = bar->GetComponent<corvane::UI::HpManager>()) mesh->Init(targetObj);
    return bar;
}

float LifebarManager::TextScale(float d) const {
    if (d >= maxlimitDistance) return 1.2f;
    // With the default limits, d = 50 gives 50 / 70, about 0.71, and d = 60 gives 0.86, cut to
    // 0.8. At 30 the ratio is already 0.43, so the lower bound of 0.4 matters only for other
    // limits.
    if (d >= minlimitDistance) return std::clamp(d / maxlimitDistance, 0.4f, 0.8f);
    return 0.3f;
}

km::GameObject* LifebarManager::CreatFloatText(ShootResult* sr, ShootData* data, TargetObject* targetObj) {
    km::Transform& holder = Holder();
    if (!textPrefab) return nullptr;
    km::GameObject* text = corvane::ObjectPools::GetObject(textPrefab);
    if (!text) return nullptr;
    text->GetTransform().SetParent(&holder, false);
    if (targetObj) {
        const EnemyController* walker = targetObj->EnemyCtrl.Get();
        ShootMediator* mediator = targetObj->mediator();
        BaseShootView* view = mediator ? mediator->baseView.Get() : nullptr;
        const Shooter* shooter = view ? view->shooter.Get() : nullptr;
        // The distance needs both ends; if either is missing, the text keeps the scale it came
        // with from the pool.
        if (walker && shooter) {
            const float d =
                glm::distance(walker->GetTransform().GetPosition(), shooter->GetPlayerTargetPos());
            text->GetTransform().SetLocalScale(glm::vec3(TextScale(d)));
        }
    }
    if (sr && data)
        if (auto* fdt = text->GetComponent<FloatDamageText>()) fdt->Init(*sr, *data, targetObj);
    return text;
}

km::GameObject* LifebarManager::CreatBlastTip(TargetObject* targetObj) {
    km::Transform& holder = Holder();
    TemplateRef tip = LoadTemplate(kBlastTipPath);
    km::GameObject* made = tip ? tip->Instantiate(&holder) : nullptr;
    if (!made) return nullptr;
    if (auto* prompt = made->GetComponent<BlastingPromptCtrl>()) {
        // The root is hidden before OnInit, so anything OnInit does to its visibility stands.
        if (km::GameObject* root = prompt->goRoot.Get()) root->SetActive(false);
        prompt->OnInit(targetObj);
    }
    return made;
}
