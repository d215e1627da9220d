/*
 * Writes a level's threshold numbers into UI labels, pairing the two lists by index.
 */
#include "menu/entry/TargetInfo.h"

#include <string>

#include "data/TableData.h"
#include "engine/content/ComponentRegistry.h"

void TargetInfo::initScores(const StageWrapperData* wrapperData) {
    if (!wrapperData || !wrapperData->challengeData) return;
    const auto& condition = wrapperData->challengeData->Condition;
    // The shorter list ends the loop: five thresholds with three labels write three texts, and
    // surplus labels keep the text they had.
    for (size_t i = 0; i < condition.size() && i < scores.size(); ++i)
        if (km::Text* t = scores[i].Get()) t->SetText(std::to_string(condition[i]));
}

KM_COMPONENT(TargetInfo, "TargetInfo", km::Field("scores", &TargetInfo::scores));
