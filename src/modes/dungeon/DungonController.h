#pragma once
// DungonController: the dungeon map screen ("Prefabs/UI/DungonCanvas"), opened by the menu's
// dungeon door, by the menu entry after a dungeon battle and by the talent screen.
//
// Opening (its first frame): dollars and talent points (shown once), the renewal decision (no
// period yet, or the stored start 172800 s or more old: renew), the cells built; after the final
// boss only the passed-level panel shows (no countdown, no cells, no guns). Else the gun strip,
// one view per cell ("Cell_<infoID>", the first cell drawn on top), the countdown
// "Expirte Time：HH:MM:SS" (full-width colon), the stand cell centred, and a won battle applied:
// the cell finished and the stored won cell cleared in one write, the stand marker moved to it,
// and the award box opened when it was a boss (after a renewal the award is that of the cell
// that now has the id).
//
// The countdown ticks every second of real time with "Expirte Time:HH:MM:SS" (plain colon); each
// tick reads the time left again from the stored start and the wall clock, so after the app was
// away the label shows what is really left. At 0 the map renews while open (RefreshAllUI).
//
// The map scrolls vertically by drags (not while the award box shows), clamped to
// [1136 - bgHeight, 0]; the gun strip scrolls by 140 with the left and right buttons (never
// further left than four items allow, never right of 0) and eases without a final snap.
// Moves ("REFRESH_DUNGON_CELL"): the marker travels 1 s, then the goto cell's breaks, links and
// sights apply. "REFRESH_DUNGON_OWN_BULLETS" counts every strip item up; "ADD_DUNGON_OWN_GUN"
// adds a gun at the strip's left end. Leaving opens the menu's combat tab. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Template.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "modes/dungeon/DungonManager.h"

namespace km {
class Button;
class RectTransform;
class Text;
struct PointerEvent;
}  // namespace km
class DungonCellController;
class DungonOwnWeaponItemCtrl;

class DungonController : public km::Component {
public:
    static constexpr int TargetScreenHeight = 1136;
    static constexpr float gunWidth = 140.0f;
    static constexpr const char* kBossAwardItem = "Prefabs/UI/DungonBossAwardItem";
    static constexpr const char* kOwnWeaponItem = "Prefabs/UI/DungonOwnWeaponItem";

    km::Handle<km::Button> closePassLevelBtn;
    km::Handle<km::GameObject> passLvPanel;
    km::Handle<km::GameObject> tips;
    km::Handle<km::Button> closeTipsBtn;
    km::Handle<km::Button> openTipsBtn;
    km::Handle<km::Button> closeTipsMask;
    km::Handle<km::Button> backBtn;
    km::Handle<km::RectTransform> gunParent;
    km::Handle<km::Text> expiredTime;
    km::Handle<km::GameObject> prefab;
    km::Handle<km::RectTransform> cellParent;
    std::map<int32_t, km::Handle<DungonCellController>> cellDict;
    std::vector<km::Handle<DungonCellController>> cellList;
    km::Handle<km::RectTransform> canvasRect;
    glm::vec2 offset{0.0f};
    int32_t standInfoID = 0;
    int32_t mLeftTime = 0;
    float mLastDelta = 0.0f;
    glm::vec2 centerPos{0.0f};
    km::Handle<km::GameObject> boxCanvas;
    km::Handle<km::Button> openAwardBoxBtn;
    km::Handle<km::Button> closeAwardBoxBtn;
    km::Handle<km::GameObject> awardParent;
    km::Handle<km::GameObject> boxIcon_close;
    km::Handle<km::GameObject> boxIcon_open;
    std::optional<BossAward> bossAward;
    km::TemplateRef bossAwardPrefab;
    km::Handle<km::Button> leftBtn;
    km::Handle<km::Button> rightBtn;
    float scrollSpeed = 10.0f;
    bool mIsScroll = false;
    float mScrollTargetPosX = 0.0f;
    km::TemplateRef ownGunPrefab;
    std::vector<km::Handle<DungonOwnWeaponItemCtrl>> ownGuns;
    km::Handle<km::RectTransform> mScrollContent;
    km::Handle<km::Text> textGolds;
    km::Handle<km::Text> textTalentPoint;
    bool mIsDragBg = false;
    glm::vec2 targetPos{0.0f};
    float dragSpeed = 5.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnBeginDrag(const km::PointerEvent& e) override;
    void OnDrag(const km::PointerEvent& e) override;
    void OnEndDrag(const km::PointerEvent& e) override;

    void RefreshAllUI();
    void CaculateStandIndexPos(int32_t standInfoID);
    void ShowOwnGun();
    void AddOwnGun(int32_t weaponID);
    void ResetOwnGunBullets();
    void ClearAllGun();
    void ClearCell();
    void ShowSelectedCell(const std::vector<int32_t>& ids);
    void ShowBrokenCell(const std::vector<int32_t>& ids);
    void ShowSeeCell(const std::vector<int32_t>& ids);
    void OnRefreshDungonCell(int32_t gotoCellInfoID, int32_t preStandInfoID);
    void OnClickLeftBtn();
    void OnClickRightBtn();
    void OpenBoxCanvas();
    void OnPressOpenBoxBtn();
    void OnPressCloseBoxBtn();
    void OpenTips();
    void CloseTips();
    void OnPressBackBtn();
    void QuitToMain();

    // The cell view of an info id; null when there is none.
    DungonCellController* CellView(int32_t infoID) const;

private:
    void CreateCells();
    void ShowCountdown(bool fullWidthColon);
    bool BoxShown() const;

    std::vector<km::ListenerHandle> listeners_;
};
