/*
 * Both handles are resolved at the moment of the call and the position is taken once, so the agent
 * keeps its old destination when the target moves, until UpdateTargets runs again.
 */
#include "targets/looks/TargetStateManager.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetStateManager, "TargetStateManager", km::Field("navAgents", &TargetStateManager::navAgents),
             km::Field("targetTrans", &TargetStateManager::targetTrans),
             km::Field("animator", &TargetStateManager::animator));

void TargetStateManager::UpdateTargets() {
    km::NavMeshAgent* agent = navAgents.Get();
    km::GameObject* target = targetTrans.Get();
    if (agent && target) agent->SetDestination(target->GetTransform().GetPosition());
}

void TargetStateManager::Start() {
    UpdateTargets();
}
