#pragma once
// TargetManager: the registry of the targets of one match. So far the match it belongs to; it
// is to own the match's TargetObject records, which point at each other and at their manager by
// plain pointer for as long as the manager lives.

class ShootMediator;

class TargetManager {
public:
    explicit TargetManager(ShootMediator* mediator = nullptr) : mediator(mediator) {}

    // The match that owns the manager; none for a manager made without a match.
    ShootMediator* mediator = nullptr;
};
