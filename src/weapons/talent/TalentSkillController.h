#pragma once
// TalentSkillController: one cell of the talent screen, showing one Talent row. InitData keeps
// the row, shows its level (RefreshLevelInfo) and takes the icon `iconSp`[talentType - 1] at
// native size. RefreshLevelInfo: `tips` is the row's talentInfo formatted with increaseParam x
// level, followed by "\n[Next Level +{0}%]" (increaseParam x (level + 1)) below maxLevel; above
// level 0 the level badge shows with the level and the icon is opaque, at level 0 the lock shows,
// the level text is empty and the icon's alpha is 0.5 (its colour stays as built). The cell's
// button shows the tip, which hides again after 3 s of real time. The highlight (`selectEffect`)
// is set by the screen's draw run. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TalentSkillController : public km::Component {
public:
    static constexpr double kTipsTime = 3.0;
    static constexpr const char* kNextLevel = "\n[Next Level +{0}%]";

    km::Handle<km::GameObject> lockBg;
    km::Handle<km::GameObject> LevelBg;
    km::Handle<km::Button> btn;
    km::Handle<km::GameObject> tipsBg;
    km::Handle<km::Text> tips;
    km::Handle<km::GameObject> selectEffect;
    km::Handle<km::GameObject> lockIcon;
    km::Handle<km::Text> levelNum;
    std::vector<km::SpriteRef> iconSp;
    km::Handle<km::Image> icon;
    std::optional<corvane::TalentDefine> mTalent;
    int32_t level = 0;
    double mLastUpdateTime = 0.0;
    glm::vec4 mIconGrayColor{1.0f};

    void InitData(const corvane::TalentDefine* talentData);
    void RefreshLevelInfo();
    void ShowSelectEffect(bool show);
    bool IsSelect() const;
    void ShowTips();
    const corvane::TalentDefine* GetTalentData() const { return mTalent ? &*mTalent : nullptr; }

    void Awake() override;
    void Update() override;
};
