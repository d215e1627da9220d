#include "ui/FloatDamageText.h"

#include <memory>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"

namespace {

struct State {
    km::Handle<km::GameObject> node;
    std::shared_ptr<const km::Template> tmpl;
    bool loaded = false;
};

State& S() {
    static km::Resettable<State> s("FloatDamageText", km::ResetLayer::Game);
    return *s;
}

}  // namespace

km::GameObject* FloatDamageText::SetContent(std::string_view msg, const glm::vec3& worldPos,
                                            km::Transform* trans, const glm::vec4& color) {
    State& s = S();
    km::GameObject* node = s.node.Get();
    if (!node) {
        node = km::GameObject::Create("DamageTextTrans");
        if (trans) node->GetTransform().SetRotation(trans->GetRotation());
        s.node = node->GetHandle();
    }
    if (!s.loaded) {
        s.loaded = true;
        const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(
            std::string(ResourcePaths::DamageText), "", Qel::Loader::ResCacheMode::Template);
        s.tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
        if (!s.tmpl) km::Log::Errorf("FloatDamageText: no template {}", ResourcePaths::DamageText);
    }
    if (!s.tmpl) return nullptr;
    km::GameObject* item = km::Instantiate(*s.tmpl);
    if (!item) return nullptr;
    item->GetTransform().SetParent(&node->GetTransform(), false);
    item->GetTransform().SetPosition(worldPos);
    if (km::TextMesh* text = item->GetComponentInChildren<km::TextMesh>(true)) {
        text->SetText(std::string(msg));
        text->SetFontSize(kFontSize);
        text->SetFontStyle(km::FontStyle::Normal);
        text->SetColor(color);
    }
    if (km::ClipPlayer* clip = item->GetComponentInChildren<km::ClipPlayer>(true)) clip->Play();
    return item;
}
