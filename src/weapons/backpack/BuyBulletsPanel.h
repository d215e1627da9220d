#pragma once
// BuyBulletsPanel ("UnPack/BuyBulletsPanel"): tops a weapon's bullet stock up for dollars. The
// opener (the weapon bar's cell, the stock bar) calls OnInit(row) right after instantiating it,
// then sets endPos (where the bought bullets fly to) and OnComplete.
//
// OnInit shows the count against the row's bulletLimit in ammoCapacity ("{0}/{1}"), the missing
// bullets in bulletCountText ("+{0}"), the price floor(1000 / bulletLimit) x missing in
// priceText and " Get 1 free bullet every <ceil(60 / restoreSpeed)> seconds" in
// tipOfRestoreSpeed. A weapon whose bulletLimit or restoreSpeed is 0 or less has no stock to
// refill: no price is shown (nor the hint's number) and buying does nothing.
//
// Buy (btnBuy): nothing without a weapon, for such a weapon, or when the dollars are below the
// price (no tip; the panel stays). Else gun_S686_close, the dollars paid, the stock full, its
// refill stamp now (corvane::Utils::timestamp), OnComplete, a "UnPack/UIGetTips" with
// "+<missing>" bullets flying to endPos, and the panel destroyed. Close (btnClose): UI_BUTTON,
// OnGiveup, the panel destroyed. The panel plays UI_TURN_OUT on its first frame. Main thread
// only.

#include <cstdint>
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class BuyBulletsPanel : public km::Component {
public:
    static constexpr float defaultValue = 1000.0f;

    std::optional<corvane::WeaponDefine> curWeapon;
    int32_t addCount = 0;
    int32_t price = 0;
    glm::vec3 endPos{0.0f};
    std::function<void()> OnComplete;
    std::function<void()> OnGiveup;

    // ---- template ----
    km::Handle<km::Button> btnClose;
    km::Handle<km::Button> btnBuy;
    km::Handle<km::Text> ammoCapacity;
    km::Handle<km::Text> bulletCountText;
    km::Handle<km::Text> priceText;
    km::Handle<km::Text> tipOfRestoreSpeed;

    void OnInit(const corvane::WeaponDefine& row);
    void OnClickBuy();
    void OnClickClose();

    // The row has a stock that refills: bulletLimit and restoreSpeed above 0.
    static bool HasStock(const corvane::WeaponDefine& row);
    // floor(1000 / bulletLimit) per bullet (single-precision division); 0 without a stock.
    static int32_t PricePerBullet(const corvane::WeaponDefine& row);

    void Start() override;
};
