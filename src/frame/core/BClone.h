#pragma once
// The empty base of the framework's message parameter records.

class BClone {
public:
    virtual ~BClone() = default;
};
