#pragma once
// The base of the framework's view components: an entity type and an id nothing sets.

#include "engine/scene/Component.h"

enum class EntityType { Entity_UI = 1, Entity_MediatorPlug = 2, Entity_Base = 3 };

class Entity : public km::Component {
public:
    EntityType getEntityType() const { return mEntityType; }
    int UniqueID() const { return UniqueId; }
    void UniqueID(int id) { UniqueId = id; }

protected:
    EntityType mEntityType = EntityType::Entity_Base;
    int UniqueId = 0;
};
