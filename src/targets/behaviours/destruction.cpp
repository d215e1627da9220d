/*
 * Shatters a prop on a hit, on death or on a timer, all through Crushing(). Start() arms the timer
 * and prepares the sound; Crushing() then swaps the shell for flying chunks and, if asked,
 * schedules the object's destruction.
 */
#include "targets/behaviours/destruction.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "targets/model/TargetObject.h"

void destruction::Start() {
    if (AutoDestroy) km::DelayedCalls::Invoke(*this, "Crushing", AutoDestTime);
    mAudioSource = corvane::PrepareCrush(*GetGameObject(), HidingObjs, draw);
}

void destruction::Crushing() {
    km::GameObject* own = GetGameObject();
    corvane::CrushShell(*own, HidingObjs, FX, mAudioSource);

    const TargetObject* top = targetObj;
    // Climbs at most two parents: in a chain of four targets, the lowest one takes its axes from
    // the third, not from the root.
    for (int up = 0; up < 2 && top && top->FatherObj; ++up)
        top = top->FatherObj;
    const km::Transform& frame = corvane::ModelTransform(top, *own);
    corvane::ThrowChunks(Chunks, frame.Forward(), frame.Up(), frame.Right(), ExplosionForce, ChunksRotation,
                         true, draw);
    if (DestroyAftertime) {
        const km::Handle<km::GameObject> h = own->GetHandle();
        // Each shatter schedules its own call, so the handle is looked up again when it fires:
        // with `time` 15, shatters at 1 s and 3 s destroy the object at 16 s, and the call at 18 s
        // finds it gone.
        corvane::Game::DelayedCall(
            [h] {
                if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
            },
            time);
    }
}

KM_COMPONENT(destruction, "destruction",
             km::Field("HiddenScarInTheMomentOfHit", &destruction::HiddenScarInTheMomentOfHit),
             km::Field("Chunks", &destruction::Chunks), km::Field("HidingObjs", &destruction::HidingObjs),
             km::Field("ExplosionForce", &destruction::ExplosionForce),
             km::Field("ChunksRotation", &destruction::ChunksRotation),
             km::Field("DestroyAftertime", &destruction::DestroyAftertime),
             km::Field("time", &destruction::time), km::Field("FX", &destruction::FX),
             km::Field("AutoDestroy", &destruction::AutoDestroy),
             km::Field("AutoDestTime", &destruction::AutoDestTime),
             km::Op("Crushing", &destruction::Crushing));
