/*
 * Moves particles and a floating label of the wind display. WindEffect collects particle systems
 * in Awake, and Start launches a routine that pushes them one after another; WindBuffChangeAni
 * rises in Update until the delayed call from OnEnable switches its object off.
 */
#include "shooting/wind/WindEffect.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "shooting/wind/WindManager.h"

void WindEffect::Awake() {
    std::vector<km::ParticleSystem*> found;
    GetGameObject()->GetComponentsInChildren<km::ParticleSystem>(found, true);
    // Handles are kept, not pointers, because Push runs over several frames and a system may be
    // destroyed between them.
    for (km::ParticleSystem* p : found)
        windParticles.push_back(p->GetHandleAs<km::ParticleSystem>());
}

void WindEffect::Start() {
    if (windParticles.empty()) return;
    km::Routines::Start(GetGameObject(), Push(), "wind");
}

km::Routine WindEffect::Push() {
    // Read once, so every system gets the same wind even if a new one is drawn during the waits.
    const glm::vec3 wind = WindManager::Instance().getActivatedWind();
    for (size_t i = 0; i < windParticles.size(); ++i) {
        if (i > 0) co_await km::WaitFrames{kFramesBetweenSystems};
        km::ParticleSystem* system = windParticles[i].Get();
        if (!system) continue;
        // A shown wind of x 3 gives each live particle an x velocity of 6.
        for (km::Particle& p : system->Particles())
            p.velocity.x = wind.x * REV_WIND_FORCE;
    }
}

void WindBuffChangeAni::OnEnable() {
    km::Transform& t = GetTransform();
    if (const km::GameObject* from = initPos.Get()) {
        glm::vec3 p = t.GetPosition();
        // Resetting the height on each enable keeps the rise, about 0.1 x 0.5 = 0.05 units per
        // showing, from adding up.
        p.y = from->GetTransform().GetPosition().y;
        t.SetPosition(p);
    }
    const km::Handle<km::GameObject> self = GetGameObject()->GetHandle();
    km::Tweens::DelayedCall(GetGameObject(), kShownSeconds, [self] {
        if (km::GameObject* o = self.Get()) o->SetActive(false);
    });
}

void WindBuffChangeAni::Update() {
    km::Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + t.Up() * (kRiseSpeed * static_cast<float>(km::Time::DeltaTime())));
}

KM_COMPONENT(WindEffect, "WindEffect");
KM_COMPONENT(WindBuffChangeAni, "WindBuffChangeAni", km::Field("initPos", &WindBuffChangeAni::initPos));
