#pragma once
// LifebarManager: the match view's maker of life bars, damage texts and blast tips. When its
// object first runs it loads the damage-text template "UnPack/Dungeon/DamageText" asynchronously
// (AsyncRes); texts asked for before it has loaded are not made.
//
// CreatFloatText takes a pooled copy of the text under the holder "DamageTextTrans" (made once,
// on first use) and scales it by the distance d between the target's path walker and the player's
// aim point: 0.3 below minlimitDistance, clamp(d / maxlimitDistance, 0.4, 0.8) up to just below
// maxlimitDistance, 1.2 from there on. CreatEnemyLifebar and CreatLifebar make "UnPack/HpSlider"
// bars (slider bar hidden until hit, mesh bar); CreatBlastTip makes "UnPack/BlastingPrompt" under
// the holder, hidden, set up for the target.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "frame/res/ObjectTemplate.h"
#include "shooting/record/EnvMaterials.h"

class ShootData;
class ShootResult;
class TargetObject;

class LifebarManager : public km::Component {
public:
    static constexpr const char* kHolderName = "DamageTextTrans";
    static constexpr const char* kTextPath = "UnPack/Dungeon/DamageText";

    km::Handle<km::GameObject> mTrans;
    TemplateRef textPrefab;
    float minlimitDistance = 30.0f;
    float maxlimitDistance = 70.0f;

    void Start() override;

    using Progress = std::function<void(float)>;
    using Loaded =
        std::function<void(const TemplateRef& asset, const std::string& fileName, EnvMaterials evnMat)>;
    // Loads `file_name` from the built-in resources, reporting progress every frame until done;
    // one frame after, passes the template (or logs "res(<file>,<tag>) load result is null").
    void AsyncRes(const std::string& file_name, EnvMaterials evnMat, Progress progress, Loaded callback);

    km::GameObject* CreatEnemyLifebar(TargetObject* targetObj);
    km::GameObject* CreatLifebar(TargetObject* targetObj);
    km::GameObject* CreatFloatText(ShootResult* sr, ShootData* data, TargetObject* targetObj);
    km::GameObject* CreatBlastTip(TargetObject* targetObj);

    // The text's scale at distance d.
    float TextScale(float d) const;

private:
    km::Transform& Holder();
};
