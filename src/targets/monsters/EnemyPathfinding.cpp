/*
 * Registers the path components under the field names listed here and answers their two lookups.
 * The recorded door times are not registered, so they come only from AddMoveTime.
 */
#include "targets/monsters/EnemyPathfinding.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"

KM_COMPONENT(PathPointInfo, "PathPointInfo", km::Field("attackNextPoint", &PathPointInfo::attackNextPoint),
             km::Field("mRadius", &PathPointInfo::mRadius), km::Field("mTheta", &PathPointInfo::mTheta),
             km::Field("mDisplay", &PathPointInfo::mDisplay));

KM_COMPONENT(EnemyPathfinding, "EnemyPathfinding", km::Field("pathType", &EnemyPathfinding::pathType),
             km::Field("attackPoints", &EnemyPathfinding::attackPoints),
             km::Field("waypoints", &EnemyPathfinding::waypoints),
             km::Field("roomDoor", &EnemyPathfinding::roomDoor));

glm::vec3 PathPointInfo::postion() const {
    return GetTransform().GetPosition();
}

float EnemyPathfinding::GetMoveTime(int32_t round) const {
    // find is used because operator[] would insert an entry for an unknown round and cannot be
    // called on a const map.
    auto it = mMoveEnemyTime.find(round);
    return it == mMoveEnemyTime.end() ? 0.0f : it->second;
}
