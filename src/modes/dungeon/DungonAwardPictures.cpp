/*
 * Fills weapon images and starts the bullet tip through lookups that may each come back empty. The
 * picture functions then leave the image as it was, and FlyBullets still reports completion, so a
 * caller waiting on it can go on.
 */
#include "modes/dungeon/DungonAwardPictures.h"

#include <string>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "shooting/hud/WeaponBarRes.h"
#include "ui/UIGetItem.h"
#include "ui/UIGetTips.h"

namespace DungonAwardPictures {

void SetGradeBadge(const km::Handle<km::Image>& badge, int32_t grade) {
    const std::string letter = WeaponBar::GradeLetter(grade);
    // The grade is tested before the handle, so a bad grade is logged even when there is no image.
    if (letter.empty()) {
        km::Log::Error(">>>>>>>>没有这个等级枪");
        return;
    }
    km::Image* image = badge.Get();
    if (!image) return;
    image->SetSprite(WeaponBar::SpriteOf(km::Format("{0}/{1}", "Weapon/WeaponLevel", letter)));
    image->SetNativeSize();
}

void SetWeaponPicture(const km::Handle<km::Image>& picture, int32_t weaponID) {
    km::Image* image = picture.Get();
    if (!image) return;
    auto sprite = WeaponBar::SpriteOf(WeaponBar::DiagramPath(weaponID));
    if (!sprite) return;
    image->SetSprite(std::move(sprite));
    image->SetNativeSize();
}

void FlyBullets(int32_t count, const glm::vec3& endPos, std::function<void()> done) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIGetTips));
    UIGetTips* tips = obj ? obj->GetComponent<UIGetTips>() : nullptr;
    // Without a tip nothing would ever call done, so it runs here at once.
    if (!tips) {
        if (done) done();
        return;
    }
    tips->maxCount = 1;
    const glm::vec2 zero(0.0f);
    // The conversion to vec2 drops the z of endPos.
    tips->OnInIt(UIGetItem(count, 0, UIGetTips::GetItemType::AddBullet), glm::vec2(endPos), zero, zero);
    tips->OnComplete = std::move(done);
}

}  // namespace DungonAwardPictures
