/*
 * Writes the dollar text in OnEnable only, so a balance that changes while the object stays
 * enabled shows at the next enable.
 */
#include "ui/widgets/GoldSetter.h"

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/startup/Global.h"

void GoldSetter::OnEnable() {
    if (km::Text* text = textGold.Get())
        text->SetText(Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
}

KM_COMPONENT(GoldSetter, "GoldSetter", km::Field("textGold", &GoldSetter::textGold));
