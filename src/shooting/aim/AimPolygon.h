#pragma once
// AimPolygon: the finger areas of the aim assist around the crosshair, in world units at the
// crosshair's depth, relative to the crosshair's centre. Each hand has an inner and an outer
// polygon built from the crosshair radius r (the left hand's are the right hand's mirrored in x):
//
//   inner, scale 1.6: (1, 0) (0, 2) (-1.3, 2.1) (-1.8, 1.8) (-2.1, 1) (-1.3, 0) (-0.4, -0.5)
//                     (0, -0.6)
//   outer, scale 2.6: (2, 0) (1.5, 1.5) (0, 2) (-1.3, 2.1) (-1.8, 1.8) (-2.1, 1) (-2, 0)
//                     (-2.1, -1) (-1.8, -1.8) (-1.3, -2.1) (0, -2) (1.5, -1.5)
//
// each vertex times r times the scale. For the right hand the inner area lies mostly up and to
// the left of the crosshair (where a right thumb rests), for the left hand up and to the right.
//
// inPolygon has hysteresis: a cover starts only inside the inner polygon and then holds over the
// outer one; leaving the outer polygon ends it. Reset forgets the cover (the shooter's cancel and
// end of a draw). Main thread only.

#include <cstdint>

#include <glm/glm.hpp>

#include "data/progress/PlayerParameter.h"
#include "frame/util/Polygon2D.h"

enum class PolygonStatus : int32_t { None = 0, Enter_Small = 1, Enter_Big = 2 };

class AimPolygon {
public:
    static constexpr float kInnerScale = 1.6f;
    static constexpr float kOuterScale = 2.6f;

    AimPolygon(float radius, Hand hand);

    // None: tests the inner polygon (Enter_Small when inside). Enter_Small or Enter_Big: tests
    // the outer one (Enter_Big when inside, else None). The result is also the new status.
    PolygonStatus inPolygon(const glm::vec2& pos);
    // Selects the polygons of `hand`; the status stays.
    void OnHandLikeChanged(Hand hand);
    void Reset() { status = PolygonStatus::None; }
    // Development aid: both current polygons as red debug lines around the world point v.
    void drawPolygon(const glm::vec3& v) const;

    const Qel::Util::Polygon2D& mPolygonIn() const;
    const Qel::Util::Polygon2D& mPolygonOut() const;
    Hand hand() const { return hand_; }

    Qel::Util::Polygon2D righthandPolygonIn;
    Qel::Util::Polygon2D righthandPolygonOut;
    Qel::Util::Inverse_Polygon2D lefthandPolygonIn;
    Qel::Util::Inverse_Polygon2D lefthandPolygonOut;
    PolygonStatus status = PolygonStatus::None;

private:
    Hand hand_;
};
