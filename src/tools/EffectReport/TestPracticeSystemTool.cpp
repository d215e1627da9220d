/*
 * Measures effect templates one at a time and logs one line for each report. Awake schedules
 * BeginTest, which finds the tool and has it fill mEffectNames and start the AnalyzeEffects
 * coroutine. Update and the coroutine share state: Update measures mCurrentFps, which the sampling
 * loop reads, and the coroutine lowers mAnalyzeCount, which tells Update when to print mReports.
 * So each way out of a pass of the coroutine's loop has to lower that count by one.
 */
#include "tools/EffectReport/TestPracticeSystemTool.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/res/UnloadUnusedAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace fs = std::filesystem;

namespace {

// A steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only the difference of two calls means anything.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Whether `go` is active within the tree below `root` (the copy's own root counts, its parent
// does not).
bool ActiveInTree(const km::GameObject* go, const km::GameObject* root) {
    // The walk stops at `root` before looking at its parent. This matters for the probe, whose
    // parent is an inactive holder: a check up to the top of the scene would call everything
    // inactive.
    for (const km::Transform* t = &go->GetTransform(); t; t = t->GetParent()) {
        if (!t->GetGameObject()->IsActiveSelf()) return false;
        if (t->GetGameObject() == root) return true;
    }
    // Reached only when `root` is not above `go`, with every object up to the top active.
    return true;
}

// Files below `dir` in listing order: a folder's own files (by name), then its sub-folders.
void ListFiles(const fs::path& dir, std::vector<fs::path>& out) {
    std::vector<fs::path> files, dirs;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an end iterator, so the loop runs
    // zero times instead of throwing.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.is_directory(ec))
            dirs.push_back(e.path());
        else if (e.is_regular_file(ec))
            files.push_back(e.path());
    }
    // Directory iteration has no specified order; sorting keeps the order of the reports the same
    // from run to run.
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    out.insert(out.end(), files.begin(), files.end());
    for (const fs::path& d : dirs)
        ListFiles(d, out);
}

}  // namespace

void TestPracticeSystemTool::Awake() {
    km::Device::SetTargetFrameRate(60);
    km::DelayedCalls::Invoke(*this, "BeginTest", 2.0);
}

void TestPracticeSystemTool::Start() {
    mFpsNextPeriod = static_cast<float>(km::Time::RealTime()) + mFpsMeasurePeriod;
}

void TestPracticeSystemTool::Update() {
    // The flag is needed beside the count, which is also 0 before any analysis has started.
    // Clearing it first makes the reports print once per analysis.
    if (mIsAnalyzeUpdate && mAnalyzeCount <= 0) {
        mIsAnalyzeUpdate = false;
        km::Log::Infof("Start print report = {}", mReports.size());
        for (const EffectReport& r : mReports) {
            std::string line = r.ToString();
            if (!line.empty() && line.back() == '\n') line.pop_back();
            km::Log::Info(line);
        }
    }
    ++mFpsAccumulator;
    if (km::Time::RealTime() > mFpsNextPeriod) {
        // The factor 2 belongs to the half-second window: 30 frames counted give 60. A change of
        // mFpsMeasurePeriod needs a matching factor here.
        mCurrentFps = static_cast<int>(static_cast<float>(mFpsAccumulator) * 2.0f);
        mFpsAccumulator = 0;
        mFpsNextPeriod += mFpsMeasurePeriod;
    }
}

void TestPracticeSystemTool::BeginTest() {
    km::GameObject* go = km::GameObject::Find(kToolObject);
    if (!go) go = km::GameObject::Create(kToolObject);
    TestPracticeSystemTool* tool = go->GetComponent<TestPracticeSystemTool>();
    if (!tool) tool = go->AddComponent<TestPracticeSystemTool>();
    tool->BeginEffectTest();
}

void TestPracticeSystemTool::BeginEffectTest() {
    GetAllFiles();
    km::Routines::Start(GetGameObject(), AnalyzeEffects(), "AnalyzeEffects");
}

void TestPracticeSystemTool::GetAllFiles() {
    const fs::path folder = km::Paths::DataFolder() / mEffectPrefab;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    ListFiles(folder, files);
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        // The suffix is tested before the name is cut, because "a.prefab.meta" would also become
        // "a" and list the effect twice.
        if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".meta") == 0) continue;
        // A name without a dot is kept whole, and one that starts with a dot becomes empty, which
        // AnalyzeEffects skips.
        mEffectNames.push_back(name.substr(0, name.find('.')));
    }
}

km::Routine TestPracticeSystemTool::AnalyzeEffects() {
    mAnalyzeCount = static_cast<int>(mEffectNames.size());
    mIsAnalyzeUpdate = true;
    // The names are copied: a second BeginEffectTest appends to the list while this one runs.
    const std::vector<std::string> names = mEffectNames;
    for (const std::string& name : names) {
        // An empty name gets no report but still lowers the count, or Update would never print.
        if (name.empty()) {
            --mAnalyzeCount;
            continue;
        }
        EffectReport report;
        report.fpsNum = mTopFrame;
        report.effectName = name;
        mReports.push_back(std::move(report));
        // By index: another analysis of this tool may add reports while this one waits.
        const size_t index = mReports.size() - 1;
        // A reference from Temp() holds only until the next co_await, since a growing mReports may
        // move its elements. The sampling loop takes a new one each frame for that reason.
        const auto Temp = [this, index]() -> EffectReport& { return mReports[index]; };
        km::Application::RequestMemoryCleanup();
        // Unloading comes before the timed load, so that assets left over from the previous effect
        // do not shorten it.
        co_await km::WaitAsync(km::UnloadUnusedAssets());
        co_await km::WaitEndOfFrame{};

        const double loadStart = NowMs();
        const std::string path = "Prefabs/Effect/" + name;
        km::TemplateRef tmpl =
            km::Resources::Exists(path) ? km::Resources::Load<km::Template>(path) : nullptr;
        Temp().loadTime = static_cast<float>(NowMs() - loadStart);
        co_await km::WaitEndOfFrame{};
        // The report stays in the list with its load time and with its counts at 0, so a missing
        // template still gets a line.
        if (!tmpl) {
            --mAnalyzeCount;
            continue;
        }

        // The template is read through an inactive copy, which runs none of its hooks.
        std::vector<km::MaterialRef> materials;
        {
            km::GameObject* holder = km::GameObject::Create("EffectReportHolder");
            // The holder is switched off before the probe is created under it; the other way round
            // the probe would be active for a moment.
            holder->SetActive(false);
            km::GameObject* probe = km::Instantiate(*tmpl, &holder->GetTransform());
            if (probe) {
                std::vector<km::ParticleSystem*> systems;
                probe->GetComponentsInChildren(systems, true);
                Temp().totalPsCount = static_cast<int>(systems.size());
                std::vector<km::Renderer*> renderers;
                probe->GetComponentsInChildren(renderers, true);
                std::set<const km::Material*> seen;
                for (km::Renderer* r : renderers) {
                    if (!ActiveInTree(r->GetGameObject(), probe)) continue;
                    const km::MaterialRef& m = r->GetSharedMaterial();
                    // A material counts at the first active renderer that uses it, and the enabled
                    // test below sees only that renderer. Three renderers sharing one material
                    // therefore add 1 to materialCount and at most 1 to activeRenderCount.
                    if (!m || !seen.insert(m.get()).second) continue;
                    materials.push_back(m);
                    if (r->IsEnabled()) ++Temp().activeRenderCount;
                }
                Temp().materialCount = static_cast<int>(materials.size());
            }
            km::GameObject::DestroyImmediate(holder);
        }
        co_await km::WaitEndOfFrame{};

        int64_t texBytes = 0;
        for (const auto& [texName, info] : EffectReport::GetTextureMemAndCount(materials)) {
            ++Temp().texMemCount;
            texBytes += info.bytes;
        }
        // Integer division drops the remainder: 1536 bytes become "1kb", and anything below 1024
        // becomes "0kb".
        Temp().texMemBytes = std::to_string(texBytes / 1024) + "kb";
        co_await km::WaitEndOfFrame{};

        const double createStart = NowMs();
        for (int i = 0; i < mCreateCount; ++i) {
            km::GameObject* copy = km::Instantiate(*tmpl);
            if (!copy) continue;
            // A copy that comes out inactive is switched on here, inside the timed stretch.
            if (!copy->IsActiveSelf()) copy->SetActive(true);
            copy->GetTransform().SetPosition({0, 0, 0});
            Temp().mFxList.push_back(copy->GetHandle());
        }
        // The mean time of one copy in milliseconds: 50 ms for ten copies gives 5. Failed copies
        // still count in the divisor.
        Temp().createTime = static_cast<float>((NowMs() - createStart) / mCreateCount);
        co_await km::WaitEndOfFrame{};

        // Handles are kept rather than pointers, because the systems are looked up again over
        // seconds of frames and may be gone by then.
        std::vector<km::Handle<km::Component>> counted;
        for (size_t i = 0; i < Temp().mFxList.size(); ++i) {
            km::GameObject* copy = Temp().mFxList[i].Get();
            if (!copy) continue;
            std::vector<km::ParticleSystem*> systems;
            copy->GetComponentsInChildren(systems);
            for (km::ParticleSystem* ps : systems) {
                ps->Play(false);
                if (i == 0) counted.push_back(ps->GetHandle());
            }
        }
        co_await km::WaitEndOfFrame{};

        float elapsed = 0;
        int frames = 0;
        // With these starting values the first sampled frame sets both the minimum and the
        // maximum.
        Temp().minRenderTime = FLT_MAX;
        Temp().maxRenderTime = -FLT_MAX;
        std::vector<float> frameTimes;
        while (elapsed < mEffectDuration) {
            EffectReport& r = Temp();
            const float d = static_cast<float>(km::Time::DeltaTime());
            ++frames;
            r.minRenderTime = std::min(r.minRenderTime, d);
            // The strict comparison keeps the earliest of equal peaks. elapsed does not yet
            // include this frame, so a peak in the first frame is recorded at 0.
            if (d > r.maxRenderTime) {
                r.maxRenderTime = d;
                r.maxRenderOccurTime = elapsed;
            }
            // fpsNum starts at mTopFrame and can only fall, so it ends as the lowest rate seen, 60
            // at most. A rate of 0 means that no window has been measured yet and is ignored.
            if (mCurrentFps > 0 && mCurrentFps < r.fpsNum) r.fpsNum = mCurrentFps;
            frameTimes.push_back(d * 1000.0f);
            elapsed += d;
            int live = 0;
            for (const auto& h : counted)
                if (auto* ps = dynamic_cast<km::ParticleSystem*>(h.Get())) live += ps->ParticleCount();
            r.maxParticleCount = std::max(r.maxParticleCount, live);
            co_await km::WaitEndOfFrame{};
        }

        // Seconds become hundredths: a frame of 0.016 s is reported as 1.6.
        Temp().minRenderTime *= 100;
        Temp().maxRenderTime *= 100;
        std::sort(frameTimes.begin(), frameTimes.end(), std::greater<>());
        // The list is sorted longest first, so this takes the 60 slowest frames, or all of them
        // when fewer were sampled.
        const size_t n = std::min(static_cast<size_t>(mTopFrame), frameTimes.size());
        float sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += frameTimes[i];
        // These samples are in milliseconds, so dividing by 10 gives the same hundredths as the
        // minimum and maximum: a mean of 20 ms becomes 2.
        Temp().topFramesAvgRenderTime = n ? sum / static_cast<float>(n) / 10.0f : 0.0f;
        co_await km::WaitEndOfFrame{};

        // The copies are destroyed before the count drops, so none of this effect's copies remain
        // when Update prints.
        Temp().Clear();
        --mAnalyzeCount;
    }
}

// The operation name has to match the string that Awake passes to DelayedCalls.
KM_COMPONENT(TestPracticeSystemTool, "TestPracticeSystemTool",
             km::Op("BeginTest", &TestPracticeSystemTool::BeginTest));
