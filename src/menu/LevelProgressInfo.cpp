/*
 * Caches the size of mTrans in markCount once, on Awake, so code that changes the list afterwards
 * has to call OnInit again.
 */
#include "menu/LevelProgressInfo.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"

void LevelProgressInfo::Awake() {
    OnInit();
}

void LevelProgressInfo::OnInit() {
    markCount = static_cast<int>(mTrans.size());
}

void LevelProgressInfo::FillInfo() {}

KM_COMPONENT(LevelProgressInfo, "LevelProgressInfo", km::Field("mTrans", &LevelProgressInfo::mTrans),
             km::Field("bossImg", &LevelProgressInfo::bossImg),
             km::Field("goldImg", &LevelProgressInfo::goldImg));
