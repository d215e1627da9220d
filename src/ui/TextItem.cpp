/*
 * Fills in one currency word and sends it floating; mCamera, width, Height and hitPos must be set
 * before PalyFloatAni, which reads them when it starts the flight.
 */
#include "ui/TextItem.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "frame/util/ObjectPool.h"
#include "ui/hud/FloatingWordFlight.h"

void TextItem::SetItemInfo(const Qel::Data::Currency& currency) {
    if (km::Image* img = currencyImg.Get()) {
        if (currency.type == CurrencyType::Dollar) img->SetSprite(dollar);
        if (currency.type == CurrencyType::Diamond) img->SetSprite(diamond);
        // Sized after the sprite is chosen, so the size follows the picture now shown.
        img->SetNativeSize();
    }
    if (km::Text* t = currencyVaule.Get()) t->SetText(std::to_string(currency.value));
}

void TextItem::PalyFloatAni(CurrencyType type) {
    // The end callback holds a handle, not this, so an item destroyed in mid-flight is simply not
    // recycled; type is captured to name the pool it returns to.
    const km::Handle<TextItem> self = GetHandleAs<TextItem>();
    FloatingWordFlight::Play(GetGameObject(), ani.Get(), kClip,
                             FloatingWordFlight::Mapping{mCamera, width, Height}, hitPos, [self, type] {
                                 if (TextItem* item = self.Get())
                                     ObjectPool::GetInstance()->RecycleObj(type, item);
                             });
}

KM_COMPONENT(TextItem, "TextItem", km::Field("currencyImg", &TextItem::currencyImg),
             km::Field("currencyVaule", &TextItem::currencyVaule), km::Field("dollar", &TextItem::dollar),
             km::Field("diamond", &TextItem::diamond), km::Field("rect", &TextItem::rect),
             km::Field("ani", &TextItem::ani));
