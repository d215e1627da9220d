#include "services/ContrastTest.h"

#include <algorithm>

#include "engine/core/ServiceRegistry.h"

namespace {
std::vector<int>& MetaStore() {
    static std::vector<int>* metas = [] {
        static std::vector<int> m;
        km::ServiceRegistry::RegisterReset("ContrastTest", [] { m.clear(); });
        return &m;
    }();
    return *metas;
}
}  // namespace

const std::vector<int>& ContrastTest::Metas() {
    return MetaStore();
}

void ContrastTest::SetMetas(std::vector<int> metas) {
    MetaStore() = std::move(metas);
}

bool ContrastTest::overwriteCfg() {
    const auto& m = MetaStore();
    return std::find(m.begin(), m.end(), 3) != m.end();
}
