#pragma once
// IAPManager: the store layer's start-up. Init does nothing in this game; the skus callback is
// given the list of purchased product ids.

#include <functional>
#include <string>
#include <vector>

class IAPManager {
public:
    using SkusCallback = std::function<void(const std::vector<std::string>& skus)>;

    static void Init() {}
    // The purchase-result callback (OnSkusQueryRespond).
    static void SetOnSkusQueryRespond(SkusCallback callback);
    static const SkusCallback& OnSkusQueryRespond();
};
