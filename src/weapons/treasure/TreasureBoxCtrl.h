#pragma once
// TreasureBoxCtrl: one of the three boxes (`index` 1 to 3) of the menu's treasure panel.
// InitData shows box i of the prize row: its threshold exchangeCount<i>, its fragments
// fragmentCount<i>, the bar's lower end (oldexchanageCount for box 1, else the previous box's
// threshold). A box whose bit i - 1 is set in the prize's treasure state is Obtained (full bar);
// else the bar is filled (total - lower) / (threshold - lower), total the stars (or the crowns
// of a crown prize), and the box is CanObtain (with its red dot) from the threshold on, else
// NoObtain. The bar shows only while `openState` holds (the panel expanded).
//
// Its button opens "UnPack/TreasureCanvas" for a CanObtain box (OpenBox with the prize, the
// fragments and the box number), sets Global::currLevel to 0 and destroys the menu root and its
// tab bar; any other box broadcasts "SHOW_GUN_TIP" (prize id, fragments, the box's local
// position). Main thread only.

#include <cstdint>

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GameView;

class TreasureBoxCtrl : public km::Component {
public:
    enum class ObtainState : int32_t { NoObtain = 0, CanObtain = 1, Obtained = 2 };
    static constexpr const char* kShowGunTip = "SHOW_GUN_TIP";

    int32_t index = 1;
    km::Handle<km::GameObject> barBg;
    km::Handle<km::Image> bar;
    km::Handle<km::GameObject> canGet;
    km::Handle<km::GameObject> noGet;
    km::Handle<km::GameObject> getDone;
    km::Handle<km::GameObject> star;
    km::Handle<km::GameObject> crown;
    km::Handle<km::Text> number;
    km::Handle<km::Button> btn;
    km::Handle<km::GameObject> redSign;
    int32_t mGunID = 0;
    int32_t mCostNum = 0;
    int32_t mPreCostNum = 0;
    int32_t mFragmentNum = 0;
    ObtainState mIsObtain = ObtainState::NoObtain;
    bool openState = false;
    km::Handle<GameView> mGv;

    void InitData(const corvane::TreasureBoxDefine* data, GameView* gv);
    void OnBtnClick();
    void Hide(bool flag);
    void HideBar(bool flag);
    ObtainState BoxObtainState() const { return mIsObtain; }
    static bool CheckBit(int32_t a, int32_t bit) { return ((a >> bit) & 1) != 0; }

    void Awake() override;
};
