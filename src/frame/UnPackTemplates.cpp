#include "frame/UnPackTemplates.h"

#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTrace.h"
#include "frame/CoroutineProvider.h"
#include "frame/LoadingView.h"
#include "frame/MediatorPlug.h"
#include "frame/SplashView.h"

namespace {

using Builder = void (*)(km::GameObject* root);

km::GameObject* Child(km::GameObject* parent, const char* name, bool active = true) {
    km::GameObject* obj = km::GameObject::Create(name);
    obj->GetTransform().SetParent(&parent->GetTransform(), false);
    obj->AddComponent<km::RectTransform>();
    obj->SetActive(active);
    return obj;
}

void BuildSplashPanel(km::GameObject* root) {
    root->AddComponent<km::Canvas>();
    km::GameObject* button = Child(root, "StartBtn", false);
    km::Button* btn = button->AddComponent<km::Button>();
    km::GameObject* label = Child(button, "Enter");
    km::Image* enter = label->AddComponent<km::Image>();
    enter->SetEnabled(false);
    km::GameObject* loading = Child(root, "Loading");
    SplashView* view = root->AddComponent<SplashView>();
    view->btn = btn->GetHandleAs<km::Button>();
    view->enter = enter->GetHandleAs<km::Image>();
    view->loading = loading->GetHandle();
    root->AddComponent<MediatorPlug>(MediatorEnum::Splash);
}

void BuildLoadingRoot(km::GameObject* root) {
    root->AddComponent<km::Canvas>();
    km::GameObject* canvas = Child(root, "Canvas");
    km::GameObject* bar = Child(canvas, "Slide");
    km::ClipPlayer* anim = root->AddComponent<km::ClipPlayer>();
    anim->SetPlayAutomatically(false);
    anim->AddClip(std::make_shared<km::AnimationClip>(LoadingView::kFadeIn, 0.3f));
    anim->AddClip(std::make_shared<km::AnimationClip>(LoadingView::kFadeOut, 0.3f));
    LoadingSlide* slide = bar->AddComponent<LoadingSlide>();
    slide->rt_slide = bar->GetHandle();
    LoadingView* view = root->AddComponent<LoadingView>();
    view->goCanvas = canvas->GetHandle();
    view->slide = slide->GetHandleAs<LoadingSlide>();
    root->AddComponent<MediatorPlug>(MediatorEnum::Loading);
}

void BuildQuitDialog(km::GameObject* root) {
    root->AddComponent<km::Canvas>();
    Child(root, "QuitPanel", false);
    root->AddComponent<MediatorPlug>(MediatorEnum::Quit);
}

void BuildErrorPanel(km::GameObject* root) {
    root->AddComponent<km::Canvas>();
    Child(root, "Panel");
}

void BuildGameRoot(km::GameObject* root) {
    root->AddComponent<km::Canvas>();
    Child(root, "GameBG");
}

const std::map<std::string, Builder>& Builders() {
    static const std::map<std::string, Builder> builders{
        {"UnPack/LoadingPanel_EN", BuildSplashPanel}, {"UnPack/LoadingRoot", BuildLoadingRoot},
        {"UnPack/QuitRootPaneNew", BuildQuitDialog},  {"UnPack/RoomIsFullRoot", BuildErrorPanel},
        {"UnPack/GameRootNew", BuildGameRoot},
    };
    return builders;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

km::Routine LoadLater(std::string path, std::function<void(km::GameObject*)> done) {
    // A built-in template arrives at the end of the frame that asked for it.
    co_await km::WaitEndOfFrame{};
    km::GameObject* obj = UnPackTemplates::Instantiate(path);
    if (obj && done) done(obj);
}

}  // namespace

bool UnPackTemplates::Has(const std::string& path) {
    return Builders().count(path) > 0;
}

km::GameObject* UnPackTemplates::Instantiate(const std::string& path) {
    auto it = Builders().find(path);
    if (it == Builders().end()) {
        km::Log::Errorf("UnPackTemplates: no template {}", path);
        return nullptr;
    }
    // Built inactive so every reference is in place before the first hook runs.
    km::GameObject* root = km::GameObject::Create(BaseName(path) + "(Clone)");
    root->SetActive(false);
    root->AddComponent<km::RectTransform>();
    it->second(root);
    root->SetActive(true);
    km::UiTrace::OnInstantiated(root);
    return root;
}

void UnPackTemplates::LoadAsync(const std::string& path, std::function<void(km::GameObject*)> done) {
    if (!Has(path)) {
        km::Log::Errorf("UnPackTemplates: no template {}", path);
        return;
    }
    if (CoroutineProvider* host = CoroutineProvider::Instance())
        host->StartRoutine(LoadLater(path, std::move(done)), "UnPackTemplates.LoadAsync");
}
