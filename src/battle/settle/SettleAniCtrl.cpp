/*
 * Drives the medal and bullet icons with value tweens that sample a cubic curve on each update.
 * Start turns the anchors into the four stored paths and must run before a flight, because the
 * paths are all zeros until then. PlayStarAni launches the medal flights side by side, and the
 * later stages hang on completion callbacks: gold's arrival sends copper on, and copper's arrival
 * enters BulletAni, which reschedules itself once per bullet. The callbacks keep handles, not
 * pointers, so a component destroyed midway ends the chain without running the final callback.
 */
#include "battle/settle/SettleAniCtrl.h"

#include <cmath>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/Bezier.h"

namespace {

void PlayScoreShow() {
    Qel::Sound::SoundManager::Instance().Play(
        std::string(Qel::Sound::SoundEnumName(Qel::Sound::SoundEnum::SE_SCORE_SHOW)),
        Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

glm::vec3 SettleAniCtrl::PointAt(const Path& p, float t) {
    // A cubic curve as the blend of the two quadratic curves over its first and last three points.
    const Qel::Util::Bezier first(p[0], p[1], p[2]);
    const Qel::Util::Bezier last(p[1], p[2], p[3]);
    // At t = 0.5 each quadratic weighs its points 1/4, 1/2, 1/4, and averaging the two gives the
    // cubic weights 1/8, 3/8, 3/8, 1/8. The curve therefore starts on p[0] and ends on p[3] but is
    // only pulled towards the two middle points.
    return (1.0f - t) * first.GetPointAtTime(t) + t * last.GetPointAtTime(t);
}

float SettleAniCtrl::AngleAt(const Path& p, float t) {
    constexpr float kStep = 0.001f;
    // The direction comes from two samples 0.001 apart. Near the end the pair shifts back, so t =
    // 1 uses 0.999 and 1 and never samples past the curve. If both samples coincide, atan2(0, 0)
    // gives an angle of 0.
    const float a = t + kStep <= 1.0f ? t : t - kStep;
    const glm::vec3 d = PointAt(p, a + kStep) - PointAt(p, a);
    return glm::degrees(std::atan2(d.y, d.x));
}

km::TweenHandle SettleAniCtrl::MoveAlong(km::GameObject* icon, const Path& path, double seconds) {
    if (!icon) return {};
    const km::Handle<km::GameObject> h = icon->GetHandle();
    // The tween owns a copy of the path, so refilling the member paths does not bend a flight
    // already under way. The icon is looked up again on each update because it may be destroyed
    // before the tween ends.
    return km::Tweens::Value(
        0.0f, 1.0f, seconds,
        [h, path](float t) {
            km::GameObject* o = h.Get();
            if (!o) return;
            o->GetTransform().SetPosition(PointAt(path, t));
            o->GetTransform().SetLocalRotation(km::math::Euler(0.0f, 0.0f, AngleAt(path, t)));
        },
        km::TweenTarget(icon));
}

glm::vec3 SettleAniCtrl::Anchor(size_t index) const {
    // An index past the list or a vanished anchor yields the world origin, so a short list bends
    // the curves towards the origin instead of failing.
    km::GameObject* o = index < pos.size() ? pos[index].Get() : nullptr;
    return o ? o->GetTransform().GetPosition() : glm::vec3(0.0f);
}

void SettleAniCtrl::Start() {
    // Anchor 9 ends both medal paths and begins the star path, which lets copper continue without
    // a jump; anchor 12 ends both main paths. Positions are read once here, so anchors moved later
    // do not change the paths.
    ltPathCopper = {Anchor(2), Anchor(3), Anchor(4), Anchor(9)};
    ltPathSliver = {Anchor(5), Anchor(6), Anchor(7), Anchor(9)};
    mainPathStar = {Anchor(9), Anchor(10), Anchor(11), Anchor(12)};
    mainPathBullet = {Anchor(0), Anchor(1), Anchor(7), Anchor(12)};
}

void SettleAniCtrl::PlayStarAni(const Qel::Data::PlayerShootParam& param, int count, std::function<void()>,
                                std::function<void()> done) {
    Show(go_Copper, param.phase == ShootPhase::Copper || param.phase == ShootPhase::Silver ||
                        param.phase == ShootPhase::Gold);
    Show(go_Sliver, param.phase == ShootPhase::Silver || param.phase == ShootPhase::Gold);
    Show(go_Gold, param.phase == ShootPhase::Gold);
    for (const auto& icon : {go_Copper, go_Sliver, go_Gold})
        km::Tweens::Scale(icon.Get(), glm::vec3(1.0f), aniTime);
    MoveAlong(go_Copper.Get(), ltPathCopper, aniTime);
    MoveAlong(go_Sliver.Get(), ltPathSliver, aniTime);
    const km::Handle<SettleAniCtrl> self = GetHandleAs<SettleAniCtrl>();
    // Gold's tween is requested for every grade, even when its icon is hidden, because its
    // completion triggers the rest of the sequence. It lasts aniTime like the other two flights,
    // so copper is at the meeting anchor when it fires.
    km::Tweens::Move(go_Gold.Get(), Anchor(9), aniTime).OnComplete([self, count, done] {
        SettleAniCtrl* c = self.Get();
        if (!c) return;
        Show(c->go_Gold, false);
        Show(c->go_Sliver, false);
        PlayScoreShow();
        MoveAlong(c->go_Copper.Get(), c->mainPathStar, c->aniTime).OnComplete([self, count, done] {
            if (SettleAniCtrl* s = self.Get()) s->BulletAni(count, done);
        });
    });
}

void SettleAniCtrl::BulletAni(int count, std::function<void()> CallBack) {
    // This is both the end of the recursion and the answer to a zero or negative count. With count
    // 3 the bullets start at 0, 0.15 and 0.30 s, and the callback runs at 0.45 s.
    if (count <= 0) {
        if (CallBack) CallBack();
        return;
    }
    if (km::GameObject* b = bullet.Get()) {
        b->GetTransform().SetLocalScale(glm::vec3(1.0f));
        MoveAlong(b, mainPathBullet, kBulletTime);
    }
    PlayScoreShow();
    const km::Handle<SettleAniCtrl> self = GetHandleAs<SettleAniCtrl>();
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), kBulletGap,
                            [self, count, cb = std::move(CallBack)]() mutable {
                                if (SettleAniCtrl* s = self.Get()) s->BulletAni(count - 1, std::move(cb));
                            });
}

KM_COMPONENT(SettleAniCtrl, "SettleAniCtrl", km::Field("pos", &SettleAniCtrl::pos),
             km::Field("go_Copper", &SettleAniCtrl::go_Copper),
             km::Field("go_Sliver", &SettleAniCtrl::go_Sliver), km::Field("go_Gold", &SettleAniCtrl::go_Gold),
             km::Field("bullet", &SettleAniCtrl::bullet), km::Field("aniTime", &SettleAniCtrl::aniTime));
