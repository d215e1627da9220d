#pragma once
// MateEquipmentItem: one equipment cell of the mate screen (icon, "<shown>" and "/<max>" count
// texts in `textTrans`, a 0..1 slider and the complete mark). The panel pools the cells and calls
// OnInit for every piece it shows, with the piece's shown count (collected minus temporary).
//
// A cell of an owned mate, or of a complete piece (no temporary fragments and the shown count at
// its maximum), shows only the complete mark; any other shows the count and the slider. OnInit
// tells the model the piece's state with "SET_MATE_EQUIPMENT"(id, complete). A click on the cell
// broadcasts "SHOW_EQUIP_ORIGIN" with the piece it shows now.
//
// OnReceiveFragment, when a flying fragment reaches the cell: the count takes the piece's
// temporary fragments (clamped to 0..max), they are released in the record, and the slider tweens
// to the new share in 0.3 s; when that tween ends with the piece full the complete mark replaces
// the count and slider, then "SET_MATE_EQUIPMENT"(id, true) and "SET_GAMEMATE_INFO" go out. The
// slider tween is bound to the cell's object and is cancelled by the next OnInit (a pooled cell
// showing another piece never finishes the previous piece's tween). Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace corvane {
struct GameMateDefine;
struct MateEquipmentDefine;
}  // namespace corvane

class GameMatePanel;

class MateEquipmentItem : public km::Component {
public:
    static constexpr const char* kShowEquipOrigin = "SHOW_EQUIP_ORIGIN";
    static constexpr double kSliderSeconds = 0.3;

    km::Handle<km::Image> icon;
    km::Handle<km::GameObject> textTrans;
    km::Handle<km::Text> textCur;
    km::Handle<km::Text> textAll;
    km::Handle<km::Slider> mSlider;
    km::Handle<km::Image> imgCollectComplete;
    km::Handle<GameMatePanel> gameMatePanel;
    const corvane::MateEquipmentDefine* mateEquipment = nullptr;
    km::TweenHandle ltd;
    int32_t curCount = 0;

    void OnInit(const corvane::MateEquipmentDefine* equipment, int32_t equipedCount,
                const corvane::GameMateDefine* gameMate, GameMatePanel* panel);
    void OnReceiveFragment();

    void OnDestroy() override;

private:
    void ShowComplete(bool complete);
    bool clickWired_ = false;
};
