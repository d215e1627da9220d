#pragma once
// UnloadUnusedAssets: the asynchronous unload of the assets nothing references any more. It
// drops every cached resource that only the cache still holds (Resources::DropUnreferenced) when
// it is called; the operation it returns is then done, so a routine waiting on it goes on in the
// next frame (engine/schedule/Routine.h). Main thread only.
//
//     co_await km::WaitAsync(km::UnloadUnusedAssets());

#include <cstddef>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace km {

class UnloadOperation : public AsyncOperation {
public:
    explicit UnloadOperation(size_t unloaded) : unloaded_(unloaded) {}
    float Progress() const override { return 1.0f; }
    bool IsDone() const override { return true; }
    // How many assets went.
    size_t Unloaded() const { return unloaded_; }

private:
    size_t unloaded_;
};

std::shared_ptr<UnloadOperation> UnloadUnusedAssets();

}  // namespace km
