#pragma once
// GameMatePanel: the root component of the mate scene "Game_Mate". It lists the GameMate rows as
// buttons (clones of the first child of `buttonPoint`, named "Mate_<ID>"; children: 0 grey face,
// 1 coloured face, 2 red mark of fragments waiting to fly in), shows the selected mate's
// equipment in up to ITEM_COUNT pooled cells (MateEquipmentItem) and its model
// ("Prefabs/GameMate/<name>", GameMateCtrl), plays the arrival of temporary fragments, turns a
// mate whose pieces are all complete into an owned one and lets the player equip an owned mate.
//
// Derived values: the shown count of a piece is collected minus temporary (never below 0); a
// piece is complete when it has no temporary fragments and at least its maximum collected.
//
// Opening: Awake remembers `content`'s local position and listens to "SET_GAMEMATE_INFO"
// (permanent) with SetMateInfo. Start fills the dollar and talent-point texts, builds the
// screen's own tab bar (`boolMark`, made from "Prefabs/UI/UIBookMarkPanel" when the scene gives
// none) without its entry clip on the mate tab, wires the buttons (the lock mark's button shows
// "You have to collect all her equips first!") and runs OnInitData, which selects the stored
// `Player::CurMateSelect` (an id without a row selects nothing: no cells, no model).
//
// Selecting a mate (OnClickBtn; the arrows pick the previous or next row, the one named
// "Btn_left" going back and any other forward, each off at its end of the list) places `content`
// at y 210 for mate 0 and at its own y for the others, lays out the cells, clears the red mark
// and makes the model. Pieces with temporary fragments get a clone of `goPrefabItem` (child 0
// its icon) at `modelTrans`; 0.3 s later each clone shows at a random offset, plays
// "GameMatePanelItemAppear", moves to its cell in 0.5 s after that state's length, plays
// "GameMatePanelItemLight" and lets the cell receive its fragments. Every delayed call and tween
// of the fly-in is bound to the object it acts on (the panel for the 0.3 s call, the clone for
// the rest), so selecting another mate (which destroys the clones) or leaving the scene cancels
// it: the temporary fragments of pieces that did not arrive stay in the record and fly again the
// next time. Equip stores the mate, plays "SE_GOLDMEDALCLEAR" and reports "EVT_MATE_EQUIPED";
// back plays "UI_BUTTON" and loads "Game" (leaving `Global::preScene` as it is). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/events/ListenerHandle.h"
#include "engine/render/Sprite.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace corvane {
struct GameMateDefine;
}

class GameMateCtrl;
class MateEquipmentItem;
class UIBookMarkPanel;

class GameMatePanel : public km::Component {
public:
    static constexpr int ITEM_COUNT = 8;
    static constexpr const char* kSetGameMateInfo = "SET_GAMEMATE_INFO";
    static constexpr const char* kLockedTip = "You have to collect all her equips first!";
    static constexpr const char* kAppearState = "GameMatePanelItemAppear";
    static constexpr const char* kLightState = "GameMatePanelItemLight";
    static constexpr const char* kLeftName = "Btn_left";
    static constexpr const char* kModelFolder = "Prefabs/GameMate/";
    static constexpr float kMateZeroContentY = 210.0f;
    static constexpr double kFlyInDelay = 0.3;
    static constexpr double kFlySeconds = 0.5;
    static constexpr float kRandomOffset = 100.0f;
    static constexpr glm::vec4 kOwnColor{78.0f / 255.0f, 1.0f, 120.0f / 255.0f, 1.0f};
    static constexpr glm::vec4 kLockedColor{175.0f / 255.0f, 175.0f / 255.0f, 175.0f / 255.0f, 1.0f};

    km::Handle<km::GameObject> buttonPoint;
    // Mate button -> its row, in table order.
    std::vector<std::pair<km::Handle<km::GameObject>, const corvane::GameMateDefine*>> gameMateList;
    std::shared_ptr<const km::AtlasAsset> m_spriteAtlas;
    km::Handle<km::GameObject> goEquipment;
    std::map<int32_t, km::Handle<MateEquipmentItem>> tempFragments;
    km::Handle<km::GameObject> content;
    km::TweenHandle ltd;
    km::Handle<km::Button> btnEquip;
    km::Handle<km::GameObject> goLocked;
    km::Handle<km::GameObject> goEquiped;
    km::Handle<km::GameObject> preSelect;
    km::Handle<km::Text> textCount;
    const corvane::GameMateDefine* curGameMate = nullptr;
    std::map<int32_t, km::Handle<MateEquipmentItem>> equipmentsDic;
    std::vector<km::Handle<MateEquipmentItem>> mateEquipmentItems;
    // Flying clone -> its target cell.
    std::vector<std::pair<km::Handle<km::GameObject>, km::Handle<MateEquipmentItem>>> mDic;
    bool init = false;
    km::Handle<GameMateCtrl> gameMateCtrl;
    km::Handle<km::GameObject> modelTrans;
    km::Handle<km::GameObject> goPrefabItem;
    int32_t curMateId = -1;
    glm::vec3 contentPos{0.0f};
    km::Handle<km::Button> btnLeft;
    km::Handle<km::Button> btnRight;
    km::Handle<UIBookMarkPanel> boolMark;
    km::Handle<km::Text> textGolds;
    km::Handle<km::Text> textTalentPoint;
    std::vector<km::TweenHandle> ltdList;
    km::Handle<km::Button> btn_Back;

    void OnInitData();
    km::SpriteRef LoadSprite(const std::string& name);
    void CheckShowRedPoint(int32_t mateId, km::GameObject* button);
    void CreatMateModel(int32_t mateId);
    void OnClickBtn(km::GameObject* button);
    void OnClickBtnChange(km::GameObject* button);
    void OnClickEquip();
    void OnClickBack();
    void InitEquipmentState(const corvane::GameMateDefine* row);
    int32_t CheckEquipedFragment(int32_t equipmentId) const;
    km::GameObject* CloneItem(int32_t equipmentId);
    void RandomPos(km::GameObject* clone);
    void SetMateInfo();

    // The mate button of a row id, null when there is none.
    km::GameObject* ButtonOf(int32_t mateId) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    const corvane::GameMateDefine* RowOf(const km::GameObject* button) const;
    void CancelFlight();
    void FlyIn();
    km::Subscription listener_;
};
