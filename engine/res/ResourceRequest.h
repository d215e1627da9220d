#pragma once
// ResourceRequest: an asynchronous load (a resource, a bundle's asset or assets, or a bundle
// being opened). Progress is spread deterministically over frames: a request made in frame N
// advances one step at the end of each later frame (N+1, N+2, ...), showing progress k/steps
// after step k, and completes at its last step (at least the third frame after the request),
// so progress below 1 is seen on at least two frames before completion. Requests overlap
// freely; each finishes in the order it was made when their step counts are equal.
// The result is read once IsDone(): GetAsset(), GetAssets() or GetBundle(); a failed load
// completes with a null result (its error was logged).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/res/Asset.h"

namespace km {

class Bundle;

class ResourceRequest : public AsyncOperation {
public:
    static constexpr int kDefaultSteps = 3;

    float Progress() const override {
        return done_ ? 1.0f : static_cast<float>(step_) / static_cast<float>(steps_);
    }
    bool IsDone() const override { return done_; }
    const std::string& GetPath() const { return path_; }
    const AssetRef& GetAsset() const { return asset_; }
    const std::vector<AssetRef>& GetAssets() const { return assets_; }
    const std::shared_ptr<Bundle>& GetBundle() const { return bundle_; }

    // Engine internal: makes a request whose `finish` runs at its last step and fills the result.
    using Finish = std::function<void(ResourceRequest&)>;
    static std::shared_ptr<ResourceRequest> Start(std::string path, Finish finish, int steps = kDefaultSteps);
    void SetAsset(AssetRef a) { asset_ = std::move(a); }
    void SetAssets(std::vector<AssetRef> a) { assets_ = std::move(a); }
    void SetBundle(std::shared_ptr<Bundle> b) { bundle_ = std::move(b); }

    // The frame loop's end-of-frame step for every pending request (registered on first use).
    static void TickAll();
    static size_t PendingCount();
    static void Reset();

private:
    std::string path_;
    Finish finish_;
    int steps_ = kDefaultSteps;
    int step_ = 0;
    long long requestedFrame_ = 0;
    bool done_ = false;
    AssetRef asset_;
    std::vector<AssetRef> assets_;
    std::shared_ptr<Bundle> bundle_;
};

}  // namespace km
