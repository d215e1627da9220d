/*
 * Copies one row of the configuration table into the shooting singleton's fields. Both lookups are
 * tested before the first write, which makes the load all or nothing: on a failure the function
 * logs an error and no field has changed.
 */
#include "shooting/tuning/GamePredata.h"

#include "data/tables/DataManager.h"
#include "engine/core/Log.h"

// A further call overwrites whatever has been changed since then in the copied fields, but leaves
// ScopeFOVMax and ScopeFOVMin as they are.
void GamePredata::InitData() {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) {
        km::Log::Error("GamePredata.InitData: no table set");
        return;
    }
    const corvane::GameConfigDefine* row = tables->GetGameConfigByid(1);
    if (!row) {
        km::Log::Error("GamePredata.InitData: GameConfig row 1 is missing");
        return;
    }
    CrosshairTrans.position = {row->CrosshairPositionAt(0), row->CrosshairPositionAt(1),
                               row->CrosshairPositionAt(2)};
    CrosshairTrans.rotation = {row->CrosshairRotationAt(0), row->CrosshairRotationAt(1),
                               row->CrosshairRotationAt(2)};
    CrosshairTrans.scale = {row->CrosshairScaleAt(0), row->CrosshairScaleAt(1), row->CrosshairScaleAt(2)};
    // List entry 0 becomes Min and entry 1 becomes Max, so a row with -5 and 5 gives Min -5 and
    // Max 5. Nothing here sorts the pair or checks its order.
    CameraHorizontalFreeRange = {row->CameraHorizontalFreeRangeAt(0), row->CameraHorizontalFreeRangeAt(1)};
    CameraVerticalFreeRange = {row->CameraVerticalFreeRangeAt(0), row->CameraVerticalFreeRangeAt(1)};
    HumanHorizontalFreeArea = {row->HumanHorizontalFreeAreaAt(0), row->HumanHorizontalFreeAreaAt(1)};
    HumanVerticalFreeArea = {row->HumanVerticalFreeAreaAt(0), row->HumanVerticalFreeAreaAt(1)};
    EyeCamReadyFOV = row->EyeCamReadyFOV;
    EyeCamReadyPosZ = row->EyeCamReadyPosZ;
    HumanRotRatio = {row->HumanRotRatioAt(0), row->HumanRotRatioAt(1)};
    BulletFlyRatio = row->BulletFlyRatio;
    ShootingPreparationSpeed = row->ShootingPreparationSpeed;
    ShootingFocusDelay = row->ShootingFocusDelay;
    ShootingFocusDuration = row->ShootingFocusDuration;
    ShotgunShrapnels = row->ShotgunShrapnels;
    ShotgunRange = row->ShotgunRange;
    ShotgunSensitivity = row->ShotgunSensitivity;
    CsGunSensitivity = row->CsGunSensitivity;
}
