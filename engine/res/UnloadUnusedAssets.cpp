/*
 * Wraps an unload that has already run in a finished operation.
 */
#include "engine/res/UnloadUnusedAssets.h"

#include "engine/res/Resources.h"

namespace km {

std::shared_ptr<UnloadOperation> UnloadUnusedAssets() {
    return std::make_shared<UnloadOperation>(Resources::DropUnreferenced());
}

}  // namespace km
