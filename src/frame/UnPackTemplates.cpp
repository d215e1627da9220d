/*
 * Turns template resources into live game objects, either at once or through a routine that waits
 * for a resource request. Both ways end in Make, which logs a missing template and reports each
 * new object to the UI trace.
 */
#include "frame/UnPackTemplates.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiTrace.h"
#include "frame/CoroutineProvider.h"

namespace {

km::GameObject* Make(const km::TemplateRef& tmpl, const std::string& path) {
    if (!tmpl) {
        km::Log::Errorf("UnPackTemplates: no template {}", path);
        return nullptr;
    }
    km::GameObject* root = km::Instantiate(*tmpl);
    if (root) km::UiTrace::OnInstantiated(root);
    return root;
}

// Path and callback are taken by value because the routine outlives the call that started it.
km::Routine LoadLater(std::string path, std::function<void(km::GameObject*)> done) {
    std::shared_ptr<km::ResourceRequest> request = km::Resources::LoadAsync(path);
    co_await km::WaitAsync(request);
    // An asset of another type casts to null and is logged like a missing template.
    km::GameObject* obj = Make(std::dynamic_pointer_cast<const km::Template>(request->GetAsset()), path);
    if (obj && done) done(obj);
}

}  // namespace

km::GameObject* UnPackTemplates::Instantiate(const std::string& path) {
    return Make(km::Resources::Load<km::Template>(path), path);
}

km::RoutineHandle UnPackTemplates::LoadAsync(const std::string& path,
                                             std::function<void(km::GameObject*)> done) {
    CoroutineProvider* host = CoroutineProvider::Instance();
    // Without a provider nothing is loaded and the callback never runs.
    if (!host) return {};
    return host->StartRoutine(LoadLater(path, std::move(done)), "UnPackTemplates.LoadAsync");
}
