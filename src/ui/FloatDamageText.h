#pragma once
// FloatDamageText: a mesh text in the field that shows a number or a word where something
// happened and floats away. The component sits on the damage-text templates.
//
// Score and penalty texts (SetContent): the first call of a scene makes the top-level node
// "DamageTextTrans" in the active scene (turned like `targetTran` when one is given, only then)
// and the template "UnPack/DamageText" is loaded once for the process; every call puts a new
// instance under the node: text, font size 10, normal style, the colour (yellow by default), at
// the world point + (0, 3, 0), playing "FloatDamageTextAnimation". That clip's length + 0.1 s
// later (a game delayed call owned by the instance) it rises 3 more units in 0.5 s and is then
// deactivated, never destroyed: the texts go with the node when the scene ends. A missing
// template shows nothing (one error line at the first call).
//
// Monster damage numbers (Init, on pooled copies of "UnPack/Dungeon/DamageText"): "miss" in grey
// at size 25 for a dodge, else the damage, red at size 30 with a red crit mark for a head-zone
// hit (score 1), white at size 25 otherwise. Only for a monster whose enemy controller has a
// life-bar anchor it moves (PlayFloatAni): from the anchor - (0, 1, 0), a critical number shows
// "DamageTextShowAni" there and goes back to its pool when that clip has run its length; any
// other drifts 0.8 s (x by r x t for a random integer r in [-5, 5), y by 5 x curve(t), z by 5 x t)
// while shrinking to 0.1, and then goes back to its pool.
//
// A destroyed instance runs none of its pending steps. The node and the template are reset with
// the game layer. Main thread only.

#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Curve.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace km {
class GameObject;
class Transform;
}  // namespace km
class ShootData;
class ShootResult;
class TargetObject;

class FloatDamageText : public km::Component {
public:
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 redCol{242 / 255.0f, 34 / 255.0f, 64 / 255.0f, 1.0f};
    static constexpr glm::vec4 whiteCol{242 / 255.0f, 242 / 255.0f, 242 / 255.0f, 1.0f};
    static constexpr glm::vec4 grayCol{121 / 255.0f, 121 / 255.0f, 121 / 255.0f, 1.0f};
    static constexpr glm::vec4 yellowCol{238 / 255.0f, 228 / 255.0f, 0.0f, 1.0f};
    static constexpr int kFontSize = 10;
    static constexpr int kDamageSize = 25;
    static constexpr int kHeadDamageSize = 30;
    static constexpr const char* kNodeName = "DamageTextTrans";
    static constexpr const char* kFloatClip = "FloatDamageTextAnimation";
    static constexpr const char* kShowClip = "DamageTextShowAni";
    static constexpr float kRise = 3.0f;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kRiseDelay = 0.1f;
    static constexpr float kDriftSeconds = 0.8f;

    // ---- template ----
    km::Handle<km::TextMesh> damageText;
    km::Curve animationCurve;
    km::Handle<km::SpriteRenderer> critImg;
    km::Handle<km::ClipPlayer> mAni;

    // The monster of a damage number (not owned; read only inside Init).
    TargetObject* targetObj = nullptr;
    km::RoutineHandle coroutine;
    km::TweenHandle ltdesr;

    // A score text; the instance made, or null.
    static km::GameObject* SetContent(std::string_view message, const glm::vec3& pos,
                                      km::Transform* targetTran);
    static km::GameObject* SetContent(std::string_view message, const glm::vec3& pos,
                                      km::Transform* targetTran, const glm::vec4& color);
    void InitContent(std::string_view message, const glm::vec4& c);
    void PlayFloatTextAni(const glm::vec3& pos);

    void Init(const ShootResult& sr, const ShootData& data, TargetObject* target);
    void PlayFloatAni(bool isCrit);

    void OnDestroy() override;

private:
    void SetText(std::string_view message, int size, const glm::vec4& c);
    // The monster's life-bar anchor, or null.
    km::GameObject* Anchor() const;
};
