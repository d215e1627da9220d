#pragma once
// Counts heap allocations made by this thread while a scope is open (test binaries replace the
// global operator new with a counting one).

#include <cstddef>

namespace km::test {

class AllocScope {
public:
    AllocScope();
    ~AllocScope();
    AllocScope(const AllocScope&) = delete;
    AllocScope& operator=(const AllocScope&) = delete;
    // Allocations counted since the scope opened.
    size_t Count() const;

private:
    size_t start_;
};

}  // namespace km::test
