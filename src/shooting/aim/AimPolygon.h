#pragma once
// AimPolygon: the finger polygon of the aim assist. So far a stand-in whose reset does nothing.

class AimPolygon {
public:
    static void Reset() {}
};
