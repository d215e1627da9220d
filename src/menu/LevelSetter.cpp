/*
 * Compares the loaded level with shown_ every frame and rewrites the caption only when they
 * differ.
 */
#include "menu/LevelSetter.h"

#include <string>

#include "data/progress/PlayerProxy.h"
#include "engine/content/ComponentRegistry.h"
#include "menu/carousel/LevelsMaker.h"

namespace {
int32_t LoadedLevel() {
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    return proxy ? proxy->param().choosenFieldID : 0;
}
}  // namespace

void LevelSetter::Show(int32_t level) {
    km::Text* text = levelText.Get();
    if (!text) return;
    // Recorded only when a text exists. Without one shown_ stays -1, so Update keeps trying and
    // fills the caption once levelText is set.
    shown_ = level;
    text->SetText("Level " + std::to_string(level));
}

void LevelSetter::Awake() {
    Show(LoadedLevel());
}

void LevelSetter::Update() {
    if (const int32_t level = LoadedLevel(); level != shown_) Show(level);
}

KM_COMPONENT(LevelSetter, "LevelSetter", km::Field("levelText", &LevelSetter::levelText));
