/*
 * Runs two delayed calls from one Start: the first destroys the object behind pObj, the second
 * goes through the same handle and finds nothing. Both test the result of Get before using it.
 */
#include "tools/BundleTest/DestoryTestManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/async/CorvaneGame.h"

void PluginDestoryObject::Start() {
    trans = &GetTransform();
}

void PluginDestoryObject::restoreTrans() {
    // trans is null until Start has run, so an earlier call moves nothing.
    if (trans) trans->SetPosition({0, 0, 0});
}

void DestoryTestManager::Start() {
    // The callback captures a copy of the handle and so does not read the manager when it fires.
    const km::Handle<PluginDestoryObject> target = pObj;
    corvane::Game::DelayedCall(
        [target] {
            if (PluginDestoryObject* p = target.Get()) km::GameObject::Destroy(p->GetGameObject());
        },
        static_cast<float>(kDestroyAfter), this);
    km::DelayedCalls::Invoke(*this, "Call", kCallAfter);
}

void DestoryTestManager::Call() {
    PluginDestoryObject* p = pObj.Get();
    if (!p) {
        km::Log::Error("DestoryTestManager.Call: pObj's object has been destroyed; nothing is moved");
        return;
    }
    p->restoreTrans();
}

KM_COMPONENT(PluginDestoryObject, "PluginDestoryObject");
KM_COMPONENT(DestoryTestManager, "DestoryTestManager", km::Field("pObj", &DestoryTestManager::pObj),
             km::Op("Call", &DestoryTestManager::Call));
