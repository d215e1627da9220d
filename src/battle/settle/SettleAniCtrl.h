#pragma once
// SettleAniCtrl: flies the medal icons and the bullet icon of a settlement along Bezier paths.
// Each path is a cubic curve over four anchors (start, two controls, end), built from the
// anchors' world positions when the component starts; an icon moves along it with a value tween
// and is turned to the path's direction in the screen plane (its z angle). Nothing in the game
// starts these flights; a template may.
//
// PlayStarAni shows the medals of the grade, scales them to one and flies copper and silver to
// the meeting anchor (gold straight there); when gold arrives, gold and silver hide and copper
// flies on along the main star path, then `count` bullets follow (BulletAni): one every 0.15 s,
// each 0.3 s along the bullet path, `done` running 0.15 s after the last one started.
// Main thread only.

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "data/progress/PlayerShootParam.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

class SettleAniCtrl : public km::Component {
public:
    using Path = std::array<glm::vec3, 4>;
    static constexpr float kBulletTime = 0.3f;
    static constexpr float kBulletGap = 0.15f;

    Path ltPathCopper{};
    Path ltPathSliver{};
    Path mainPathStar{};
    Path mainPathBullet{};
    std::vector<km::Handle<km::GameObject>> pos;
    km::Handle<km::GameObject> go_Copper;
    km::Handle<km::GameObject> go_Sliver;
    km::Handle<km::GameObject> go_Gold;
    km::Handle<km::GameObject> bullet;
    float aniTime = 0.3f;

    void PlayStarAni(const Qel::Data::PlayerShootParam& param, int count, std::function<void()> callback,
                     std::function<void()> done);
    void BulletAni(int count, std::function<void()> CallBack);

    // The cubic curve's point at t (0..1) and the icon's z angle in degrees there.
    static glm::vec3 PointAt(const Path& path, float t);
    static float AngleAt(const Path& path, float t);
    // Moves `icon` along `path` over `seconds`, turned to the path.
    static km::TweenHandle MoveAlong(km::GameObject* icon, const Path& path, double seconds);

    void Start() override;

private:
    glm::vec3 Anchor(size_t index) const;
};
