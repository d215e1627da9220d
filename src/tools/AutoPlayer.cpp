#include "tools/AutoPlayer.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "battle/match/ShootMediator.h"
#include "battle/result/BattleResultPanel.h"
#include "battle/root/LevelHelper.h"
#include "battle/view/ShootView.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiQuery.h"
#include "frame/mvc/OrvexFacade.h"
#include "menu/QuitView.h"
#include "menu/entry/EnterViewPanel.h"
#include "shooting/arm/ArmController.h"
#include "shooting/arm/BaseArmView.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/shooter/Shooter.h"
#include "targets/cues/ObstacleInfo.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace {

constexpr int kFinger = 9;
constexpr int64_t kTapPause = 30;  // frames between two taps

std::optional<int32_t> Number(std::string_view text) {
    int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

ShootMediator* Match() {
    return dynamic_cast<ShootMediator*>(OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
}

// The object's path from its root, as the UI query reads it.
std::string PathOf(const km::GameObject* go) {
    std::string path = go->GetName();
    for (const km::Transform* t = go->GetTransform().GetParent(); t; t = t->GetParent())
        path = t->GetGameObject()->GetName() + "/" + path;
    return path;
}

// The button at `child` under the object named `root`, when shown, interactable and wired.
km::Button* ReadyButton(std::string_view root, std::string_view child) {
    km::GameObject* panel = km::GameObject::Find(root);
    if (!panel || !panel->IsActiveInHierarchy()) return nullptr;
    km::Transform* t = panel->GetTransform().Find(child);
    km::Button* b = t ? t->GetGameObject()->GetComponent<km::Button>() : nullptr;
    if (!b || !b->GetGameObject()->IsActiveInHierarchy() || !b->IsInteractable()) return nullptr;
    if (b->bindings.empty() && b->OnClick().Size() == 0) return nullptr;
    return b;
}

}  // namespace

AutoPlayer::~AutoPlayer() {
    DetachFromFrameLoop();
}

std::optional<std::map<int32_t, std::vector<AutoPlayer::Shot>>> AutoPlayer::Parse(const std::string& text,
                                                                                  std::string& error) {
    std::map<int32_t, std::vector<Shot>> plan;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t colon = line.find(':');
        const std::optional<int32_t> level =
            colon == std::string::npos ? std::nullopt
                                       : Number(std::string_view(line).substr(first, colon - first));
        if (!level || *level <= 0) {
            error = "line " + std::to_string(n) + ": not '<level>: <shot> ...'";
            return std::nullopt;
        }
        std::vector<Shot>& shots = plan[*level];
        std::istringstream words(line.substr(colon + 1));
        std::string word;
        while (words >> word) {
            if (word == "miss") {
                shots.push_back(Shot{});
                continue;
            }
            const size_t sep = word.find(':');
            const std::optional<int32_t> row =
                sep == std::string::npos ? std::nullopt : Number(std::string_view(word).substr(0, sep));
            if (!row || sep + 1 >= word.size()) {
                error = "line " + std::to_string(n) + ": shot '" + word +
                        "' is not '<row id>:<collider>' or 'miss'";
                return std::nullopt;
            }
            shots.push_back(Shot{false, ShotInjector::Hit{*row, word.substr(sep + 1)}});
        }
    }
    return plan;
}

std::unique_ptr<AutoPlayer> AutoPlayer::Make(const std::string& spec, std::string& error) {
    auto player = std::make_unique<AutoPlayer>();
    if (spec == "perfect") return player;
    if (spec == "miss") {
        player->mode_ = Mode::Miss;
        return player;
    }
    std::ifstream in(spec, std::ios::binary);
    if (!in) {
        error = "cannot read autoplay file " + spec;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<std::map<int32_t, std::vector<Shot>>> plan = Parse(text.str(), error);
    if (!plan) {
        error = "autoplay file " + spec + " " + error;
        return nullptr;
    }
    player->mode_ = Mode::File;
    player->plan_ = std::move(*plan);
    return player;
}

void AutoPlayer::AttachToFrameLoop() {
    DetachFromFrameLoop();
    system_ = km::FrameSystems::Add(km::FramePhase::Input, "autoplay", [this] { Step(); });
}

void AutoPlayer::DetachFromFrameLoop() {
    km::FrameSystems::Remove(system_);
    system_ = {};
}

void AutoPlayer::Step() {
    km::InputFrame frame;
    frame.touches = Advance();
    km::Input::BeginFrame(frame);
}

std::vector<km::Touch> AutoPlayer::Advance() {
    if (!fingerDown_ && pendingNext_ != km::Handle<km::Button>()) {
        const km::Button* b = pendingNext_.Get();
        if (!b || b->ClickCount() > clicksBefore_) ++nexts_;
        pendingNext_ = {};
    }
    if (fingerDown_) {
        surface_.Up(kFinger);
        fingerDown_ = false;
    } else if (!Stopped()) {
        TryShoot();
        TryTap();
    }
    return surface_.EndFrame(km::Time::RealTime());
}

std::optional<ShotInjector::Hit> AutoPlayer::PerfectShot() {
    ShootMediator* m = Match();
    TargetManager* mgr = TargetManager::Instance().get();
    if (!m || !m->CurPlayer || !mgr) return std::nullopt;
    for (TargetObject* t : mgr->GetRoundTargets(m->CurPlayer->curRound)) {
        const km::GameObject* shape = t->m_objShape.Get();
        const corvane::TargetController* ctrl = t->targetCtrl.Get();
        if (!shape || !shape->IsActiveInHierarchy() || t->IsDead || !t->isRealTarget || !ctrl ||
            ctrl->TcType != corvane::TargetController::ObstacleType::None)
            continue;
        if (t->prevTarObj && !t->prevTarObj->IsDead) continue;
        const km::Collider* best = nullptr;
        int32_t bestScore = 0;
        for (const corvane::TargetColliderEntity& e : ctrl->colliders) {
            const km::Collider* c = e.collider.Get();
            if (c && (!best || e.score > bestScore)) {
                best = c;
                bestScore = e.score;
            }
        }
        if (best) return ShotInjector::Hit{t->m_targetData.ID, best->GetGameObject()->GetName()};
    }
    return std::nullopt;
}

// False while the target of row `rowId` belongs to the current round but is not shown yet (the
// round's targets appear after its entrance); true otherwise, so a row the round lacks still fails
// as the injector reports it.
bool AutoPlayer::Shown(int32_t rowId) {
    ShootMediator* m = Match();
    TargetManager* mgr = TargetManager::Instance().get();
    if (!m || !m->CurPlayer || !mgr) return true;
    for (TargetObject* t : mgr->GetRoundTargets(m->CurPlayer->curRound))
        if (t->m_targetData.ID == rowId) {
            const km::GameObject* shape = t->m_objShape.Get();
            return shape && shape->IsActiveInHierarchy();
        }
    return true;
}

std::optional<ShotInjector::Hit> AutoPlayer::NextHit(int32_t level, bool& miss) {
    miss = false;
    if (mode_ == Mode::Miss) {
        miss = true;
        return std::nullopt;
    }
    if (mode_ == Mode::File) {
        const auto planned = plan_.find(level);
        size_t& used = used_[level];
        if (planned != plan_.end() && used < planned->second.size()) {
            const Shot& shot = planned->second[used];
            if (shot.miss) {
                miss = true;
                return std::nullopt;
            }
            if (!Shown(shot.hit.targetId)) return std::nullopt;
            return shot.hit;
        }
    }
    return PerfectShot();
}

// A shotgun's gun comes back after a shot (to idle, or up again through a clip's fill), then goes
// up and aims, as a drag takes it, so that the fill after the clip's last shell starts from the
// fire state (a fill asked for while the gun reloads is dropped once it is idle, and the shotgun
// would never shoot again). False while the gun is on its way; other weapons fire at once.
bool AutoPlayer::GunAimed(Shooter& shooter) {
    const std::shared_ptr<PlayerInfo> player = shooter.mCurPlayer();
    if (!player || player->weaponType() != WeaponType::Shotgun) return true;
    ArmController* arm = shooter.armCtrl.Get();
    BaseArmView* view = arm ? arm->armView.Get() : nullptr;
    if (!view) return true;
    if (view->isIdle()) {
        gunDown_ = false;
        arm->OnReday(nullptr, nullptr);
        return false;
    }
    if (gunDown_) return false;
    if (arm->isAiming() && !arm->isFiring()) return true;
    arm->OnAim();
    return false;
}

void AutoPlayer::TryShoot() {
    ShootMediator* m = Match();
    if (!m || !m->CurPlayer || m->isMatchEnd) return;
    BaseShootView* view = m->baseView.Get();
    Shooter* shooter = view ? view->shooter.Get() : nullptr;
    // A clip being filled brings the gun back up through its ready and aim.
    if (shooter && shooter->isFillingBullet) gunDown_ = false;
    if (!shooter || !ShotInjector::Accepts(*shooter)) return;
    // The pause dialog covers the control area: a held match takes no shot.
    if (const QuitView* quit = km::SceneManager::FindFirst<QuitView>(); quit && quit->Pause) return;
    // A new match's set-up puts its projectile on the weapon a few frames after the shooter opens.
    if (!shooter->mArrowObj.Get()) return;
    if (!GunAimed(*shooter)) return;
    const int32_t level = m->CurPlayer->choosenFieldID;
    bool miss = false;
    const std::optional<ShotInjector::Hit> hit = NextHit(level, miss);
    if (!hit && !miss) return;
    std::vector<ShotInjector::Hit> hits;
    if (hit) hits.push_back(*hit);
    const std::shared_ptr<ShootData> fired = ShotInjector::Fire(*shooter, hits);
    if (fired) gunDown_ = true;
    if (fired && mode_ == Mode::File) ++used_[level];
}

bool AutoPlayer::Tap(const std::string& path) {
    const std::optional<glm::vec2> at = km::UiQuery::ButtonResolver()(path);
    if (!at) return false;
    surface_.Down(kFinger, *at);
    fingerDown_ = true;
    tapUntil_ = km::Time::FrameCount() + kTapPause;
    return true;
}

void AutoPlayer::TryTap() {
    if (km::Time::FrameCount() < tapUntil_) return;
    if (km::GameObject* offer = km::GameObject::Find("AdArrow(Clone)")) {
        if (offer_ == Offer::Watch && !watched_) {
            if (km::Button* b = ReadyButton("AdArrow(Clone)", "btnWatch");
                b && Tap(PathOf(b->GetGameObject()))) {
                watched_ = true;
                watchedOffer_ = offer->GetHandle();
                watchedAt_ = km::Time::RealTime();
            }
            return;
        }
        const bool waiting =
            watchedOffer_.Get() == offer && km::Time::RealTime() < watchedAt_ + kOfferWatchWait;
        if (km::Button* b = ReadyButton("AdArrow(Clone)", "btnContinue"); b && !waiting) {
            Tap(PathOf(b->GetGameObject()));
            return;
        }
    }
    // A help window opened by a watched ad is taken (the help offer's own ad button is left alone).
    if (offer_ == Offer::Watch)
        if (km::Button* b = ReadyButton("ShootRootPanelCompared(Clone)", "Reward/RewardBG/btn_receive")) {
            Tap(PathOf(b->GetGameObject()));
            return;
        }
    if (km::Button* b = ReadyButton("FailPanel(Clone)", "btnRePlay")) {
        Tap(PathOf(b->GetGameObject()));
        return;
    }
    const km::GameObject* screen =
        replayFrom_ > 0 ? km::GameObject::Find("BattleResultPanel(Clone)") : nullptr;
    const BattleResultPanel* result = screen ? screen->GetComponent<BattleResultPanel>() : nullptr;
    if (result && result->CurrLevel >= replayFrom_)
        if (km::Button* b = ReadyButton("BattleResultPanel(Clone)", "WinState/BtnReplay")) {
            Tap(PathOf(b->GetGameObject()));
            return;
        }
    // A time-limited level's settlement pays once its receive button works; with the offer set to
    // Watch its double button is tapped first, and receive only if still live 6 s later.
    if (km::GameObject* settle = km::GameObject::Find("CountDowSettle(Clone)")) {
        if (offer_ == Offer::Watch && watchedSettle_.Get() != settle) {
            if (km::Button* b = ReadyButton("CountDowSettle(Clone)", "BtnDouble");
                b && Tap(PathOf(b->GetGameObject()))) {
                watchedSettle_ = settle->GetHandle();
                watchedSettleAt_ = km::Time::RealTime();
                return;
            }
        }
        const bool waiting =
            watchedSettle_.Get() == settle && km::Time::RealTime() < watchedSettleAt_ + kOfferWatchWait;
        if (km::Button* b = ReadyButton("CountDowSettle(Clone)", "BtnReceive"); b && !waiting) {
            Tap(PathOf(b->GetGameObject()));
            return;
        }
    }
    // The held result screen stops the player as soon as it shows, before its Next is ready: a
    // screen opened over it (the slot machine) must not let the taps go on to the overlay.
    if (holdLast_ && levelLimit_ > 0 && nexts_ + 1 >= levelLimit_ &&
        km::GameObject::Find("BattleResultPanel(Clone)")) {
        held_ = true;
        return;
    }
    // The result screen's Next, or its Continue on a time-limited level.
    for (const char* next : {"WinState/BtnNext", "WinState/BtnChallenge"})
        if (km::Button* b = ReadyButton("BattleResultPanel(Clone)", next)) {
            if (holdLast_ && levelLimit_ > 0 && nexts_ + 1 >= levelLimit_) {
                held_ = true;
                return;
            }
            if (Tap(PathOf(b->GetGameObject()))) {
                pendingNext_ = b->GetHandleAs<km::Button>();
                clicksBefore_ = b->ClickCount();
            }
            return;
        }
    if (km::Button* b = ReadyButton("LeveLEnterInfo(Clone)", "btnPlay")) {
        Tap(PathOf(b->GetGameObject()));
        return;
    }
    // At the award level Play shows only once the free roll has won: roll once, then enter
    // through the result view.
    if (km::Button* b = ReadyButton("LeveLEnterInfo(Clone)", "randomExhibition/btn_enter")) {
        Tap(PathOf(b->GetGameObject()));
        return;
    }
    if (const km::GameObject* entry = km::GameObject::Find("LeveLEnterInfo(Clone)"))
        if (const EnterViewPanel* panel = entry->GetComponent<EnterViewPanel>();
            panel && panel->mChallengeID == panel->getAwardLevel && rolledPanel_.Get() != panel)
            if (km::Button* b = ReadyButton("LeveLEnterInfo(Clone)", "randomManager/btnAD"))
                if (Tap(PathOf(b->GetGameObject()))) {
                    rolledPanel_ = panel->GetHandleAs<EnterViewPanel>();
                    return;
                }
    // The obstacle cue's close button, once its model is shown (once per panel).
    if (ObstacleInfo* cue = km::SceneManager::FindFirst<ObstacleInfo>(); cue && tappedCue_.Get() != cue)
        if (const km::GameObject* model = cue->go_Obstacle.Get(); model && model->IsActiveInHierarchy())
            if (km::Button* b = cue->btn.Get();
                b && b->GetGameObject()->IsActiveInHierarchy() && b->IsInteractable())
                if (Tap(PathOf(b->GetGameObject()))) {
                    tappedCue_ = cue->GetHandleAs<ObstacleInfo>();
                    return;
                }
    // The overlay's Start, once the next level's shooting scene is placed and waits for its start.
    ShootMediator* m = Match();
    if (m && m->CurPlayer && !m->isMatchEnd && m->baseView.Get() && !LevelHelper::IsInGame())
        if (km::Button* b = ReadyButton("LevelSelecter(Clone)", "Main/btnStart"))
            Tap(PathOf(b->GetGameObject()));
}
