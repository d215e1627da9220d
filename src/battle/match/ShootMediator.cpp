#include "battle/match/ShootMediator.h"

#include <utility>

ShootMediator::ShootMediator(std::string name, km::GameObject* view) : km::Mediator(std::move(name), view) {}
