#include "modes/CollectFruit.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "targets/behaviours/ExplodingFruit.h"
#include "targets/model/TargetObject.h"

namespace {
constexpr const char* kTargetDead = "TARGET_DEAD";
}  // namespace

void CollectFruit::Awake() {
    km::Messenger::MarkAsPermanent(kTargetDead);
    const km::Handle<CollectFruit> self = GetHandleAs<CollectFruit>();
    listener_ = km::Subscription(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
        kTargetDead, [self](TargetObject* t, const ShootResult* r) {
            if (CollectFruit* c = self.Get()) c->OnTargetDead(t, r);
        }));
}

void CollectFruit::OnDestroy() {
    listener_.Cancel();
}

void CollectFruit::OnTargetDead(TargetObject* target, const ShootResult* /*hit*/) {
    if (fruitGoals <= 0 || !target) return;
    if (dynamic_cast<ExplodingFruit*>(target->aniPlayer.Get())) ++collected;
}

KM_COMPONENT(CollectFruit, "CollectFruit");

bool CollectFruit::IsCollectFruitChallenge() {
    const CollectFruit* c = instanceIfMade();
    return c && c->fruitGoals > 0;
}
