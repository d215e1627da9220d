/*
 * Shows reusable toasts by picking a message in one of two languages, setting it, and then
 * starting a clip if the player is idle.
 */
#include "ui/tips/PurchaseTip.h"

#include "engine/content/ComponentRegistry.h"
#include "frame/startup/Global.h"

namespace {

const char* Pick(const char* english, const char* chinese) {
    return Global::isCnVersion() ? chinese : english;
}

}  // namespace

void PurchaseTip::SetText(const char* text) {
    if (km::Text* t = tips.Get()) t->SetText(text);
}

void PurchaseTip::PlayUnlessRunning(const std::string& clip) {
    km::ClipPlayer* player = ani.Get();
    // Asks about any clip, not just the one passed in, so a running shop toast also holds back the
    // enter clip.
    if (!player || player->IsPlaying()) return;
    player->Play(clip);
}

void PurchaseTip::OnCoinInsufficient(CurrencyType type) {
    // Leaves before the text is touched, whereas TipsOfNoAd and TipsOfDrawing set their text even
    // without a player.
    if (!ani.Get()) return;
    // The switch has no default, so this clearing is what removes an earlier message for a type it
    // does not list.
    SetText("");
    switch (type) {
        case CurrencyType::Coin:
        case CurrencyType::Dollar:
            SetText(Pick("NO ENOUGH COINS", "金币不足"));
            break;
        case CurrencyType::Diamond:
            SetText(Pick("NO ENOUGH DIAMONDS", "钻石不足"));
            break;
        case CurrencyType::RewardAdView:
            SetText(Pick("PLEASE TRY AGAIN LATER", "无法获取广告"));
            break;
    }
    PlayUnlessRunning(tipsShopAni);
}

void PurchaseTip::TipsOfNoAd() {
    SetText(Pick("PLEASE TRY AGAIN LATER", "无法获取广告"));
    PlayUnlessRunning(tipsEnterAni);
}

void PurchaseTip::TipsOfDrawing() {
    SetText(Pick("IN THE DRAWINGS", "摇奖中"));
    PlayUnlessRunning(tipsEnterAni);
}

KM_COMPONENT(PurchaseTip, "PurchaseTip", km::Field("ani", &PurchaseTip::ani),
             km::Field("tips", &PurchaseTip::tips), km::Field("tipsShopAni", &PurchaseTip::tipsShopAni),
             km::Field("tipsEnterAni", &PurchaseTip::tipsEnterAni));
