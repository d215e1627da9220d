#include "menu/LevelSetter.h"

#include <string>

#include "data/progress/PlayerProxy.h"
#include "engine/content/ComponentRegistry.h"
#include "menu/carousel/LevelsMaker.h"

void LevelSetter::Awake() {
    km::Text* text = levelText.Get();
    if (!text) return;
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    text->SetText("Level " + std::to_string(proxy ? proxy->param().choosenFieldID : 0));
}

KM_COMPONENT(LevelSetter, "LevelSetter", km::Field("levelText", &LevelSetter::levelText));
