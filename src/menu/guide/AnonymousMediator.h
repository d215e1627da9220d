#pragma once
// AnonymousMediator: the mediator a MediatorPlug left at Anonymous (0) makes. It lists no
// notification interests, so no notification ever reaches it, and registering or removing it
// does nothing more.

#include <string>
#include <utility>

#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"

class AnonymousMediator : public km::Mediator {
public:
    static constexpr const char* NAME = "AnonymousMediator";

    AnonymousMediator(std::string name, km::GameObject* view) : km::Mediator(std::move(name), view) {}
};
