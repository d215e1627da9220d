/*
 * Runs the field's part in a battle: its opening and its wind. Load has to come first, since it
 * finds the clip player and chooses the clip name that PlayAttend, JumpAttend and SafePause then
 * work with. PlayAttend ends through a delayed call tied to the field object, and JumpAttend ends
 * early by killing the tweens on that same object, so the two must keep using the same target.
 * Work that finishes later holds a weak copy of alive_ and gives up once the manager is gone.
 */
#include "targets/fields/FieldManager.h"

#include <algorithm>
#include <cctype>

#include "battle/StaticObjectManager.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/res/AnimAssets.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "frame/util/OrvexUtils.h"
#include "services/ads/ContrastTest.h"

namespace {

using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

km::GameObject* FieldObject() {
    return StaticObjectManager::goField().Get();
}

std::string TierName() {
    // Without hardware information the device counts as low end, so a particle path can still be
    // built.
    const End_Device tier =
        QelCore::Core::hardware ? QelCore::Core::hardware->performance() : End_Device::LowEnd;
    std::string name(End_DeviceName(tier));
    // std::tolower is undefined for negative char values, hence the unsigned char parameter.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

FieldManager::FieldManager() {
    if (km::GameObject* field = FieldObject())
        if (BaseField* plugin = field->GetComponent<BaseField>()) mField = plugin->GetHandleAs<BaseField>();
}

void FieldManager::Load(const corvane::FieldDataDefine& cfg, const corvane::FieldShapeDataDefine& shapeCfg,
                        GameType gameType) {
    if (!OrvexUtils::isNullOrEmprty(shapeCfg.EnvSoundName) && QelCore::Core::Sound)
        QelCore::Core::Sound->Play(shapeCfg.EnvSoundName, Qel::Sound::MuteType::SoundEff, true, 1.0f);

    if (km::GameObject* holder = km::GameObject::FindWithTag("amsound")) {
        km::ClipPlayer* player = holder->GetComponent<km::ClipPlayer>();
        m_attend = player ? player->GetHandleAs<km::ClipPlayer>() : km::Handle<km::ClipPlayer>();
        corvane::TableData* tables = DataManager::Instance().csvData.get();
        const corvane::LevelDefine* level = tables ? tables->GetLevelByID(cfg.ID) : nullptr;
        if (level && !level->attendAnims.empty()) {
            // Marks the clip as still to come; while the flag is true, JumpAttend returns without
            // doing anything.
            AttendAnimOk = false;
            // The pick indexes the list directly, so this relies on the integer Range leaving out
            // its upper bound: three clips need 0, 1 or 2.
            const int pick = km::Random::Global().Range(0, static_cast<int>(level->attendAnims.size()));
            attendAnimName = level->attendAnims[static_cast<size_t>(pick)];
            const std::string folder =
                ContrastTest::persistentBanner ? "Prefabs/Environment/Environment/" : "Prefabs/Environment/";
            const auto asset = ResLoaderMgr::Instance().Load(folder + attendAnimName, "",
                                                             ResCacheMode::No_Cache | ResCacheMode::Template);
            const auto clip = std::dynamic_pointer_cast<const km::ClipAsset>(asset);
            // The clip is added under its own name, while PlayAttend asks for attendAnimName, so
            // the asset's name and the table's have to agree.
            if (clip && clip->Clip() && m_attend) m_attend->AddClip(clip->Clip(), clip->Clip()->Name());
        } else {
            AttendAnimOk = true;
        }
    }

    if (gameType != GameType::TargetPractice || OrvexUtils::isNullOrEmprty(shapeCfg.EnvParticleName)) return;
    km::GameObject* fx = km::GameObject::FindWithTag("FxTemporaire");
    const km::Handle<km::GameObject> parent = fx ? fx->GetHandle() : km::Handle<km::GameObject>();
    const std::string tier = TierName();
    std::weak_ptr<char> alive = alive_;
    for (std::string_view piece : km::SplitText(shapeCfg.EnvParticleName, '|')) {
        // With the tier "lowend", the name "A|B" gives "Prefabs/Effect/Alowend" and
        // "Prefabs/Effect/Blowend".
        const std::string path = "Prefabs/Effect/" + std::string(piece) + tier;
        ResLoaderMgr::Instance().LoadAsync(
            path, "", ResCacheMode::No_Cache | ResCacheMode::Template, nullptr,
            [this, alive, parent](const km::AssetRef& obj, const std::string&, const std::string&) {
                // Tested before any member is used, because the load may finish after the manager
                // has been destroyed.
                if (alive.expired()) return;
                const auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
                km::GameObject* made = tmpl ? km::Instantiate(*tmpl) : nullptr;
                if (!made) return;
                // The parent is resolved on arrival; if it has gone, the effect stays unparented
                // but is still recorded below.
                if (km::GameObject* under = parent.Get())
                    OrvexUtils::AddChild(made, &under->GetTransform(), true);
                m_EnvParticles.push_back(made->GetHandle());
            });
    }
}

void FieldManager::PlayAttend(const JobDone& jobdone) {
    if (attendAnimName.empty()) {
        if (jobdone) jobdone(Shoot_Res_Status::AttendAnim);
        AttendAnimOk = true;
        return;
    }
    km::ClipPlayer* player = m_attend.Get();
    finishedTime = OrvexAnimUtility::SafePlay(player, attendAnimName);
    OrvexAnimUtility::SetSpeed(player, attendAnimName, 1.0f);
    std::weak_ptr<char> alive = alive_;
    km::Tweens::DelayedCall(km::TweenTarget(FieldObject()), finishedTime, [this, alive, jobdone] {
        if (alive.expired()) return;
        if (jobdone) jobdone(Shoot_Res_Status::AttendAnim);
        AttendAnimOk = true;
    });
}

void FieldManager::JumpAttend(const JobDone& jobdone) {
    km::ClipPlayer* player = m_attend.Get();
    if (AttendAnimOk || !player) return;
    if (player->GetClipCount() > 0) player->Stop();
    km::Transform& holder = player->GetTransform();
    holder.SetLocalPosition(glm::vec3(0.0f, 5.0f, 0.0f));
    holder.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Done before the callback below: a pending end call left alive would report AttendAnim a
    // second time.
    if (km::GameObject* field = FieldObject()) km::Tweens::Kill(km::TweenTarget(field));
    AttendAnimOk = true;
    if (jobdone) jobdone(Shoot_Res_Status::AttendAnim);
}

void FieldManager::SafePause() {
    OrvexAnimUtility::SetSpeed(m_attend.Get(), attendAnimName, 0.0f);
}

void FieldManager::windTakeEffect(const glm::vec3& wind) {
    km::GameObject* field = FieldObject();
    if (!field) return;
    if (km::Transform* sky = OrvexUtils::FindChild(&field->GetTransform(), "sky"))
        if (km::Animator* animator = sky->GetGameObject()->GetComponent<km::Animator>()) {
            // Wind (1, 0, 0) gives 0.001. From a length of about 1.41 upward the ceiling of 0.002
            // holds, and below about 0.32 the floor of 0.0001 keeps the clouds drifting even in a
            // calm.
            animator->SetSpeed(std::clamp(glm::dot(wind, wind) * 0.001f, 0.0001f, 0.002f));
            animator->Play(wind.x > 0.0f ? "windcloud" : "windcloudcounterwise");
        }
    if (BaseField* plugin = mField.Get()) plugin->windTakeEffect(wind);
}
