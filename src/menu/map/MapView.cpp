/*
 * Turns the ordered level list into page data for a recycling scroll list and works out where the
 * map has to stand. showChallenge drives it: InitItemsPos reads the layouts, the loop deals
 * entries onto pages and notes where the next level and the current one fall, and those notes then
 * give the marker position and the scroll offset. Update runs apart from this and depends on
 * contentHeight, which showChallenge stores as its last step.
 */
#include "menu/map/MapView.h"

#include <algorithm>
#include <any>
#include <string>

#include "data/TableData.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/core/Core.h"
#include "frame/startup/Global.h"
#include "menu/map/MapPage.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "ui/list/ScrollableAreaController.h"

// Appends to itemsPos without clearing it. The emptied handle is what makes a second call return
// at once, so the layouts are not added twice.
void MapView::InitItemsPos() {
    km::RectTransform* root = MapItsmsPosRoot.Get();
    if (!root) return;
    PAGE_HEIGHT = root->GetSize().y;
    km::Transform& t = root->GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        std::vector<glm::vec2> layout;
        km::Transform* page = t.GetChild(i);
        for (int j = 0; page && j < page->GetChildCount(); ++j)
            if (km::RectTransform* pos = km::GetRectTransform(page->GetChild(j)->GetGameObject()))
                layout.push_back(pos->GetAnchoredPosition());
        // A page without positions is still pushed, so that the index in itemsPos stays equal to
        // the child index, which showChallenge also uses as BgIndex.
        itemsPos.push_back(std::move(layout));
    }
    km::GameObject::Destroy(root->GetGameObject());
    MapItsmsPosRoot = {};
}

void MapView::showChallenge(const std::vector<StageWrapperData>& list, EnterViewPanel::Loader worker) {
    InitItemsPos();
    if (km::Image* img = currLevel_Sign.Get()) {
        img->SetSprite(sign);
        img->SetNativeSize();
    }
    const auto* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    const int M = proxy ? proxy->maxlevel() : 0;
    const int current = Global::currLevel();
    const size_t N = list.size();

    // a and l keep the y and page of the current level; c, d and n keep the x, y and page of level
    // M + 1. All stay 0 when no placed entry matches.
    float a = 0.0f, c = 0.0f, d = 0.0f;
    int l = 0, n = 0;
    std::vector<std::any> pages;
    size_t b = 0;
    int p = 0;
    size_t layout = 0;
    while (b < N && !itemsPos.empty()) {
        // Tested only between pages, so a started page is filled. With M = 20, SHOW_MORE_COUNT =
        // 10 and 8 positions per layout, pages start at entries 0, 8, 16 and 24; entry 32 is past
        // 30 and ends the loop. The casts keep the sum from being compared as unsigned.
        if (static_cast<long long>(b) >= static_cast<long long>(M) + SHOW_MORE_COUNT) break;
        const std::vector<glm::vec2>& positions = itemsPos[layout];
        // An empty layout would use up no entry, so b would stand still; with nothing but empty
        // layouts the loop would not end.
        if (positions.empty()) {
            km::Log::Errorf("MapView.showChallenge: page layout {} holds no cell position", layout);
            break;
        }
        MapPage::PageData page;
        // The road appears where the layouts start over, not on the very first page.
        page.ShowRoad = b != 0 && layout == 0;
        page.BgIndex = static_cast<int>(layout);
        for (size_t k = 0; k < positions.size() && b < N; ++k, ++b) {
            const StageWrapperData& entry = list[b];
            page.ItemsData.push_back({positions[k], entry});
            // An entry without challengeData still takes its position; it just cannot be matched
            // by ID.
            if (!entry.challengeData) continue;
            const int rowId = entry.challengeData->ID;
            if (current != 0 && rowId == current) {
                a = positions[k].y;
                l = p;
            }
            if (rowId == M + 1) {
                c = positions[k].x;
                d = positions[k].y;
                n = p;
            }
        }
        pages.emplace_back(std::move(page));
        ++p;
        layout = (layout + 1) % itemsPos.size();
    }
    if (itemsPos.empty()) km::Log::Errorf("MapView.showChallenge: no page layout");

    if (km::Text* t = mLevelText.Get()) t->SetText(std::to_string(M + 1));
    ScrollableAreaController* list_ = scroller.Get();
    if (list_) {
        // The worker is stored before the data goes in, so that it is in place when cells are
        // configured.
        list_->itemworker = std::move(worker);
        list_->Init();
        list_->InitializeWithData(std::move(pages));
    }

    if (km::RectTransform* marker = CurLevelSign.Get()) {
        km::GameObject* obj = marker->GetGameObject();
        if (km::ClipPlayer* player = obj->GetComponent<km::ClipPlayer>()) {
            player->Play(kSignShow);
            // The delayed call holds a handle, not the pointer, because the player may be gone by
            // then. A show clip of 0.5 s starts the jump clip after 0.7 s.
            const km::Handle<km::ClipPlayer> h = player->GetHandleAs<km::ClipPlayer>();
            km::Tweens::DelayedCall(obj, player->GetStateLength(kSignShow) + kJumpAfter, [h] {
                if (km::ClipPlayer* still = h.Get()) still->Play(kSignJump);
            });
        }
        marker->SetAnchoredPosition({c - 5.0f, d + PAGE_HEIGHT * static_cast<float>(n) + 2.0f});
    }

    const float H = ScreenSizeNode.Get() ? ScreenSizeNode.Get()->GetSize().y : 0.0f;
    const float r = CUR_LEVEL_IN_SCREEN_RATIO;
    // How far the next level lies above its wanted screen height. With H = 1500, r = 1/3 and the
    // level at 2300, h = 2300 - 500 = 1800, and the content moves to y = -1800. At 0 or below the
    // level is already low enough and the content is not moved.
    const float h = d + PAGE_HEIGHT * static_cast<float>(n) - H * r;
    if (h > 0.0f && list_) {
        // With a current level set, its own height decides: at 2000, with the same H and r, y =
        // 500 - (2000 - 500) = -1000.
        const float y = current != 0 ? H / 3.0f - (a + PAGE_HEIGHT * static_cast<float>(l) - H * r) : -h;
        list_->setContentAnchoredPosition({0.0f, y, 0.0f});
    }
    // Read after InitializeWithData, since the size depends on the pages just laid out.
    contentHeight = list_ ? list_->GetContentSize().y : 0.0f;
}

void MapView::Update() {
    km::RectTransform* cloud = Cloud.Get();
    const ScrollableAreaController* list = scroller.Get();
    if (!cloud || !list) return;
    const float H = ScreenSizeNode.Get() ? ScreenSizeNode.Get()->GetSize().y : 0.0f;
    // With H = 1500 and contentHeight = 5000, content at y = -3500 ends exactly at the screen's
    // top and the gap is 0; dragged on to -3600 it leaves a gap of 100.
    const float gap = std::max(H - list->getContentAnchoredPosition().y - contentHeight, 0.0f);
    cloud->GetGameObject()->SetActive(gap > 0.0f);
    cloud->SetAnchoredPosition({cloud->GetAnchoredPosition().x, -gap});
    cloud->SetSize({cloud->GetSize().x, gap});
}

KM_COMPONENT(MapView, "MapView", km::Field("SHOW_MORE_COUNT", &MapView::SHOW_MORE_COUNT),
             km::Field("CUR_LEVEL_IN_SCREEN_RATIO", &MapView::CUR_LEVEL_IN_SCREEN_RATIO),
             km::Field("scroller", &MapView::scroller), km::Field("ScreenSizeNode", &MapView::ScreenSizeNode),
             km::Field("MapItsmsPosRoot", &MapView::MapItsmsPosRoot),
             km::Field("CurLevelSign", &MapView::CurLevelSign), km::Field("Cloud", &MapView::Cloud),
             km::Field("NextPageBg", &MapView::NextPageBg),
             km::Field("currLevel_Sign", &MapView::currLevel_Sign), km::Field("sign", &MapView::sign),
             km::Field("mLevelText", &MapView::mLevelText));
