/*
 * Lets a developer step through the looping clips of a body and a bow. Start collects the clip
 * names, and OnGUI, drawn while the component is enabled, plays by those names and moves the
 * indexes on.
 */
#include "tools/AnimTest/AnimationTest.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/gui/Gui.h"

namespace {

std::vector<std::string> LoopAll(km::ClipPlayer* player) {
    std::vector<std::string> names;
    if (!player) return names;
    for (size_t i = 0; i < player->GetStateCount(); ++i) {
        km::AnimationState* s = player->GetStateAt(i);
        s->SetWrapMode(km::WrapMode::Loop);
        names.push_back(s->Name());
    }
    return names;
}

// Plays names[index mod count] on the player; false when there is nothing to play.
bool PlayAt(km::ClipPlayer* player, const std::vector<std::string>& names, int index) {
    if (!player || names.empty()) return false;
    // The modulo lets "Play All" use one index for two lists: with 3 body and 2 bow clips, index 2
    // plays body clip 2 and bow clip 0.
    player->Play(names[static_cast<size_t>(index) % names.size()]);
    return true;
}

// With 3 clips, 2 goes to 0; an empty list gives 0 and avoids a modulo by zero.
int Next(int index, size_t count) {
    return count == 0 ? 0 : static_cast<int>((index + 1) % count);
}

}  // namespace

void AnimationTest::Start() {
    km::ClipPlayer* own = GetGameObject()->GetComponent<km::ClipPlayer>();
    anim = own ? own->GetHandleAs<km::ClipPlayer>() : km::Handle<km::ClipPlayer>();
    anim_names = LoopAll(anim.Get());
    bowanim_names = LoopAll(bow_anim.Get());
    mIndex = mBowIndex = mAllIndex = 0;
}

void AnimationTest::OnEnable() {
    // The drawer captures `this`, so OnDisable must remove it before the component goes away.
    drawer_ = km::Gui::AddDrawer([this] { OnGUI(); });
}

void AnimationTest::OnDisable() {
    km::Gui::RemoveDrawer(drawer_);
    drawer_ = 0;
}

void AnimationTest::OnGUI() {
    if (km::Gui::Button({0, 0, 100, 100}, "Play Animation") && PlayAt(anim.Get(), anim_names, mIndex))
        mIndex = Next(mIndex, anim_names.size());
    if (km::Gui::Button({100, 0, 100, 100}, "Bow Animation") &&
        PlayAt(bow_anim.Get(), bowanim_names, mBowIndex))
        mBowIndex = Next(mBowIndex, bowanim_names.size());
    if (km::Gui::Button({200, 0, 200, 200}, "Play All")) {
        PlayAt(anim.Get(), anim_names, mAllIndex);
        PlayAt(bow_anim.Get(), bowanim_names, mAllIndex);
        // The bow's count sets the wrap only when the body has no clips.
        mAllIndex = Next(mAllIndex, anim_names.empty() ? bowanim_names.size() : anim_names.size());
    }
}

KM_COMPONENT(AnimationTest, "AnimationTest", km::Field("bow_anim", &AnimationTest::bow_anim));
