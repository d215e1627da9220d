/*
 * Moves each icon in two phases: a slowing throw, then a pull towards the end point. Play fills
 * DataList with one record per copy and raises IsUpdate; Update moves the records and removes them
 * one by one, and calls Stop when the last icon arrives. Start has to run before Play, because it
 * empties the list and saves the angle that Stop puts back.
 */
#include "rewards/fly/FlyIconAnim.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"

void FlyIconAnim::Start() {
    IsUpdate = false;
    TempVec3 = glm::vec3(0.0f);
    BaseRotate = Rotate;
    DataList.clear();
}

void FlyIconAnim::Play() {
    const float a = Count;
    const float pi = glm::pi<float>();
    km::Random& rnd = km::Random::Global();
    // Only a zero angle is drawn at random; a second Play before Stop finds Rotate already
    // advanced and carries on from there.
    if (Rotate == 0.0f) Rotate = rnd.Range(0.0f, 1.0f) * pi;
    km::GameObject* container = Container.Get();
    if (container) container->SetActive(true);
    km::GameObject* clone = ImgClone.Get();
    const km::GameObject* start = LocalPosStart.Get();
    const km::GameObject* end = LocalPosEnd.Get();
    // Count is a float, so a fraction rounds up: 2.5 lets i - 1 = 0, 1 and 2 through and makes
    // three copies.
    for (int i = 1; static_cast<float>(i - 1) < Count; ++i) {
        if (!clone || !container) break;
        km::GameObject* copy = km::Instantiate(*clone, &container->GetTransform());
        if (!copy) continue;
        if (start) copy->GetTransform().SetLocalPosition(start->GetTransform().GetLocalPosition());
        copy->SetActive(true);
        FlyIconData d;
        d.data = copy->GetHandle();
        d.speed = rnd.Range(0.0f, 10.0f);
        if (end) {
            d.endX = end->GetTransform().GetLocalPosition().x;
            d.endY = end->GetTransform().GetLocalPosition().y;
        }
        d.ySpeed = rnd.Range(0.0f, 10.0f) + 30.0f;
        const float u = rnd.Range(0.0f, 1.0f);
        const float v = rnd.Range(0.0f, 1.0f);
        // The random part (0 to about 1.047) is added to each component, not to the angle, so it
        // pushes towards +x and +y and the direction is not of unit length. Rotate = pi/2 with u =
        // 0.5 gives xDir of about 0.26.
        d.xDir = (std::cos(Rotate) + u * pi / 3.0f) * 0.5f;
        d.yDir = (std::sin(Rotate) + v * pi / 3.0f) * 0.5f;
        DataList.push_back(d);
    }
    Rotate += pi / a;
    if (Count > 0.0f) IsUpdate = true;
}

void FlyIconAnim::Update() {
    if (!IsUpdate) return;
    // Walks backwards so that erasing entry k does not shift the entries still to be visited.
    for (size_t k = DataList.size(); k-- > 0;) {
        FlyIconData& d = DataList[k];
        km::GameObject* icon = d.data.Get();
        if (!icon) {
            DataList.erase(DataList.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        const glm::vec3 p = icon->GetTransform().GetLocalPosition();
        if (d.ySpeed > 10.0f) {
            // With SpeedDown 7 a throw of 35 runs 28, 21, 14, 7; the 7 left over stays in ySpeed
            // and keeps adding a drift while homing.
            d.ySpeed -= SpeedDown;
            icon->GetTransform().SetLocalPosition({p.x + d.xDir * d.ySpeed, p.y + d.yDir * d.ySpeed, 1.0f});
            continue;
        }
        if (d.speed < SpeedMax) d.speed += SpeedUp;
        const float dist = std::fabs(d.endX - p.x) + std::fabs(d.endY - p.y);
        if (dist < CheckMax) {
            icon->SetActive(false);
            km::GameObject::Destroy(icon);
            DataList.erase(DataList.begin() + static_cast<std::ptrdiff_t>(k));
            if (ItemCall) ItemCall();
            if (DataList.empty()) {
                IsUpdate = false;
                Stop();
                return;
            }
            continue;
        }
        // Splits speed over the axes by their share of dist: offsets 300 and 100 at speed 20 give
        // steps of 15 and 5. The arrival test above keeps dist from being zero here as long as
        // CheckMax is positive.
        icon->GetTransform().SetLocalPosition({p.x + (d.endX - p.x) * d.speed / dist + d.xDir * d.ySpeed,
                                               p.y + (d.endY - p.y) * d.speed / dist + d.yDir * d.ySpeed,
                                               1.0f});
    }
}

void FlyIconAnim::Stop() {
    IsUpdate = false;
    Rotate = BaseRotate;
    for (FlyIconData& d : DataList)
        if (km::GameObject* o = d.data.Get()) km::GameObject::Destroy(o);
    DataList.clear();
    // Runs after the list is cleared, so a Play called from Complete starts with an empty list.
    if (Complete) Complete();
}

void FlyIconAnim::OnDestroy() {
    Stop();
}

KM_COMPONENT(FlyIconAnim, "FlyIconAnim", km::Field("Rotate", &FlyIconAnim::Rotate),
             km::Field("Count", &FlyIconAnim::Count), km::Field("ImgClone", &FlyIconAnim::ImgClone),
             km::Field("Container", &FlyIconAnim::Container),
             km::Field("LocalPosStart", &FlyIconAnim::LocalPosStart),
             km::Field("LocalPosEnd", &FlyIconAnim::LocalPosEnd), km::Field("SpeedUp", &FlyIconAnim::SpeedUp),
             km::Field("SpeedDown", &FlyIconAnim::SpeedDown), km::Field("SpeedMax", &FlyIconAnim::SpeedMax),
             km::Field("CheckMax", &FlyIconAnim::CheckMax));
