/*
 * Both ways of loading, at once and later, go through one helper, so the type check, the error
 * line, the instantiation and the UI trace are the same for each. They also share one load mode.
 */
#include "frame/res/UnPackTemplates.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTrace.h"
#include "frame/res/ResLoaderMgr.h"

namespace {

using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

// Built-in resources, never cached by the loader (the store keeps the template anyway).
constexpr ResCacheMode kMode = ResCacheMode::No_Cache | ResCacheMode::Template;

km::GameObject* Make(const ResLoaderMgr::Object& asset, const std::string& path) {
    // A failed load and an asset of another type both end as null here, since casting a null
    // pointer gives null, so one test covers both.
    auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!tmpl) {
        km::Log::Errorf("UnPackTemplates: no template {}", path);
        return nullptr;
    }
    km::GameObject* root = km::Instantiate(*tmpl);
    if (root) km::UiTrace::OnInstantiated(root);
    return root;
}

}  // namespace

km::GameObject* UnPackTemplates::Instantiate(const std::string& path) {
    return Make(ResLoaderMgr::Instance().Load(path, "", kMode), path);
}

km::RoutineHandle UnPackTemplates::LoadAsync(const std::string& path,
                                             std::function<void(km::GameObject*)> done) {
    return ResLoaderMgr::Instance().LoadAsync(
        path, "", kMode, {},
        [done = std::move(done)](const ResLoaderMgr::Object& asset, const std::string& p,
                                 const std::string&) {
            km::GameObject* obj = Make(asset, p);
            // An empty callback is allowed: the object is still made and stays in the scene.
            if (obj && done) done(obj);
        });
}
