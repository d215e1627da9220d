/*
 * Fills one reusable carousel cell from a level number, then centres, scales and styles it each
 * frame from state held by the maker. InitComponents finds the maker through the parent's list and
 * adds the cell to the maker's levelItems, which is how the maker measures and refreshes cells. A
 * click and the maker's rest detection both end in MoveToCenter, which gives the glide to the
 * scroll helper and the field load back to the maker.
 */
#include "menu/carousel/LevelItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/progress/PlayerProxy.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ListComponent.h"
#include "engine/scene/GameObject.h"
#include "menu/carousel/LevelStarts.h"
#include "menu/carousel/LevelsMaker.h"

// level - level % 10 equals 10 * floor(level / 10), so each ten levels add an extra gap of 10:
// level 1 gives 0, level 10 gives 1810, level 25 gives 4820.
float LevelItem::GetLocation(int level) {
    return static_cast<float>(201 * level - level % 10 - 200);
}

// Has to run before InitEvents, which reads levelStarts, and with the cell already under the
// list's content, since the maker is looked up through the parent. Without a maker the per-frame
// methods return early.
void LevelItem::InitComponents() {
    km::Transform& self = GetGameObject()->GetTransform();
    if (km::Transform* bg = self.Find("bg")) levelTrans = bg->GetGameObject()->GetHandle();
    if (km::Transform* parent = self.GetParent())
        if (auto* list = parent->GetGameObject()->GetComponent<km::ListComponent>())
            if (auto* maker = dynamic_cast<LevelsMaker*>(list->GetMaker()))
                baseMaker = maker->GetHandleAs<LevelsMaker>();
    if (auto* parts = GetGameObject()->GetComponent<LevelStarts>())
        levelStarts = parts->GetHandleAs<LevelStarts>();
    if (LevelsMaker* maker = baseMaker.Get()) maker->levelItems.push_back(GetHandleAs<LevelItem>());
}

void LevelItem::InitEvents() {
    LevelStarts* parts = levelStarts.Get();
    km::Button* btn = parts ? parts->btn.Get() : nullptr;
    if (!btn) return;
    km::Handle<LevelItem> self = GetHandleAs<LevelItem>();
    // The callback holds a handle instead of this, so a click that arrives after the cell is gone
    // does nothing.
    btn->OnClick().Add([self] {
        if (LevelItem* item = self.Get()) item->OnClick();
    });
}

void LevelItem::UpdateView(int data, int seat) {
    // The base stores itemData first because InitStarts looks up the medal by it.
    ListCell<int>::UpdateView(data, seat);
    GetGameObject()->SetName("Level_" + std::to_string(data));
    LevelsMaker* maker = baseMaker.Get();
    const int n = maker ? maker->LevelCount() : 0;
    // Hides the body but leaves the cell object active, so the spacer can still be found as the
    // cell nearest the centre; MoveToCenter then clamps it to level 1.
    if (km::GameObject* bg = levelTrans.Get()) bg->SetActive(data >= 1 && data <= n);
    LevelStarts* parts = levelStarts.Get();
    if (!parts) return;
    if (km::Text* text = parts->levelText.Get()) text->SetText(std::to_string(data));
    InitStarts();
}

void LevelItem::InitStarts() {
    LevelStarts* parts = levelStarts.Get();
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    if (!parts) return;
    switch (proxy ? proxy->getMedal(itemData) : ShootPhase::None) {
        case ShootPhase::Copper:
            parts->ShowCopper();
            break;
        case ShootPhase::Silver:
            parts->ShowSilver();
            break;
        case ShootPhase::Gold:
            parts->ShowGold();
            break;
        case ShootPhase::Crown:
            parts->ShowCrown();
            break;
        // A cell is reused for other levels, so a level without a medal has to hide the one shown
        // before.
        default:
            parts->Hid();
            break;
    }
}

void LevelItem::OnUpdate() {
    // Centring comes first so that SetStyle already sees the new selectIndex in the same frame.
    MoveToCenter(false);
    ScaleSelf();
    SetStyle();
}

void LevelItem::OnClick() {
    MoveToCenter(true);
}

// A click may come from any cell; the per-frame call acts just for the cell in centerTransfrom.
// With maxlevel 7 and 50 levels, level 12 is clamped to 8. The inner max keeps the clamp's upper
// bound at 1 or more when there are no levels.
void LevelItem::MoveToCenter(bool click) {
    LevelsMaker* maker = baseMaker.Get();
    if (!maker || maker->isAnim) return;
    if (!click && maker->centerTransfrom.Get() != GetGameObject()) return;
    // Cleared at once so the centring runs a single time; otherwise each frame would restart the
    // glide and the load timer.
    maker->centerTransfrom = {};
    // Only the button of a locked cell is locked: a centring onto a locked level (or onto the
    // spacer) takes the nearest level that may be chosen.
    const int level = std::clamp(itemData, 1, std::max(1, maker->HighestOpen()));
    maker->selectIndex = level;
    // Rest detection stays off until the next touch, so the glide's own stop does not trigger
    // another centring.
    maker->checkFlag = false;
    if (maker->scrollViewHelper) maker->scrollViewHelper->MoveTo(GetLocation(level), 0.0f);
    maker->DealyJumpToScene(level);
}

float LevelItem::PositionX() const {
    return GetGameObject()->GetTransform().GetPosition().x;
}

// The scale is 1 at the centre, 0.8 at a distance of 100, and stays at 0.4 from 300 on.
void LevelItem::ScaleSelf() {
    LevelsMaker* maker = baseMaker.Get();
    km::GameObject* bg = levelTrans.Get();
    if (!maker || !bg) return;
    const float d = std::clamp(std::fabs(PositionX() - maker->centerVector.x), 0.0f, 500.0f);
    const float s = std::clamp(1.0f - 0.002f * d, 0.4f, 1.1f);
    km::Transform& t = bg->GetTransform();
    if (t.GetLocalScale().x != s) t.SetLocalScale({s, s, 1.0f});
}

void LevelItem::SetStyle() {
    LevelsMaker* maker = baseMaker.Get();
    LevelStarts* parts = levelStarts.Get();
    if (!maker || !parts) return;
    const bool selected = itemData == maker->selectIndex;
    if (km::GameObject* frame = parts->bgSelect.Get())
        if (frame->IsActiveSelf() != selected) frame->SetActive(selected);
    if (km::Text* text = parts->levelText.Get()) text->color = selected ? glm::vec4(1.0f) : kOtherTextColor;
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    const int maxlevel = proxy ? proxy->maxlevel() : 0;
    // With maxlevel 7, level 8 can be pressed and level 9 cannot.
    if (km::Button* btn = parts->btn.Get()) btn->interactable = itemData <= maxlevel + 1;
}

// The returned length tells LevelsMaker::ShowAnim how long to wait before gliding on.
float LevelItem::ShowAnim() {
    LevelStarts* parts = levelStarts.Get();
    km::ClipPlayer* anim = parts ? parts->starAnim.Get() : nullptr;
    if (!anim) return 0.0f;
    anim->Play();
    return anim->GetStateLength(LevelStarts::kStarClip);
}

KM_COMPONENT(LevelItem, "LevelItem");
