/*
 * Passes battle messages on to one bullet object that hangs below the bow's arrow node. Start
 * subscribes; a battle reset then starts the LoadBullet routine, which finds or creates the bullet
 * and leaves it hidden; the shot messages act on whatever currBullet refers to at that moment.
 * Until loading has finished, or after the bullet is destroyed, those messages have no effect.
 */
#include "shooting/bullet/ArcheryAdapter.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "shooting/aim/AimController.h"

void ArcheryAdapter::Start() {
    km::SceneManager::KeepAcrossLoads(GetGameObject());
    for (const char* e :
         {"BATTLE_ENTER", "BATTLE_RESET", "SHOOT_GO", "SHOOT_DONE", "SHOOT_MISS", "REUSE_BULLET"})
        km::Messenger::MarkAsPermanent(e);
    // The listeners capture a handle instead of `this`, so a message that arrives after the
    // adapter is destroyed finds nothing and is ignored.
    const km::Handle<ArcheryAdapter> self = GetHandleAs<ArcheryAdapter>();
    using km::Messenger;
    listeners_.emplace_back(Messenger::AddListener<AimController*>("BATTLE_ENTER", [self](AimController* a) {
        if (ArcheryAdapter* s = self.Get()) s->OnBattleEnter(a);
    }));
    listeners_.emplace_back(Messenger::AddListener<AimController*, Shoot_Status, bool>(
        "BATTLE_RESET", [self](AimController* a, Shoot_Status st, bool cancel) {
            if (ArcheryAdapter* s = self.Get()) s->OnBattleReset(a, st, cancel);
        }));
    listeners_.emplace_back(Messenger::AddListener<const ShootData*>("SHOOT_GO", [self](const ShootData* d) {
        if (ArcheryAdapter* s = self.Get()) s->OnShootGo(d);
    }));
    listeners_.emplace_back(Messenger::AddListener<float, bool>("SHOOT_DONE", [self](float t, bool closeup) {
        if (ArcheryAdapter* s = self.Get()) s->OnShootDone(t, closeup);
    }));
    listeners_.emplace_back(Messenger::AddListener<float>("SHOOT_MISS", [self](float t) {
        if (ArcheryAdapter* s = self.Get()) s->OnShootMiss(t);
    }));
    listeners_.emplace_back(Messenger::AddListener<>("REUSE_BULLET", [self] {
        if (ArcheryAdapter* s = self.Get()) s->OnBulletReuse();
    }));
}

void ArcheryAdapter::OnBattleEnter(AimController* aim) {
    OnBattleReset(aim, Shoot_Status::Disable, false);
}

void ArcheryAdapter::OnBattleReset(AimController* aim, Shoot_Status /*previous*/, bool /*isCancelShoot*/) {
    if (!aim) return;
    // The aim transform is handed over as a handle because the routine outlives this call and the
    // object may go away meanwhile.
    km::Routines::Start(GetGameObject(), LoadBullet(aim->m_aimTrans), "LoadBullet");
}

km::Routine ArcheryAdapter::LoadBullet(km::Handle<km::GameObject> humanTf) {
    const auto request = km::Resources::LoadAsync(kBulletTemplate);
    co_await km::WaitAsync(request);
    // Null when the asset is missing or is not a template; the routine then still waits for the
    // node but creates nothing.
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(request->GetAsset());
    km::Transform* node = nullptr;
    while (true) {
        // Resolved again after each wait, since the aim object can be destroyed between frames;
        // that is also the one way out of the loop while the node does not appear.
        km::GameObject* human = humanTf.Get();
        if (!human) co_return;
        node = human->GetTransform().Find(kArrowNode);
        if (node) break;
        co_await km::WaitFrames{1};
    }
    // Makes repeated resets harmless: a second LoadBullet finds the child made by the first and
    // keeps currBullet as it is.
    if (!node->Find("Bullet") && tmpl) {
        if (km::GameObject* bullet = km::Instantiate(*tmpl, node)) {
            bullet->SetName("Bullet");
            if (auto* c = bullet->GetComponent<corvane::BulletController>())
                currBullet = c->GetHandleAs<corvane::BulletController>();
        }
    }
    // Runs for a reused bullet as well, so each completed load ends with the current bullet
    // hidden.
    if (corvane::BulletController* b = currBullet.Get()) b->GetGameObject()->SetActive(false);
}

void ArcheryAdapter::OnShootGo(const ShootData* data) {
    corvane::BulletController* b = currBullet.Get();
    if (b && data) b->OnFire(*data);
}

void ArcheryAdapter::OnShootDone(float /*target*/, bool /*needCloseup*/) {
    if (corvane::BulletController* b = currBullet.Get()) b->OnDone();
}

void ArcheryAdapter::OnShootMiss(float /*target*/) {
    if (corvane::BulletController* b = currBullet.Get()) b->OnMiss();
}

void ArcheryAdapter::OnBulletReuse() {
    if (corvane::BulletController* b = currBullet.Get()) b->OnReuse();
}

KM_COMPONENT(ArcheryAdapter, "ArcheryAdapter");
