#pragma once
// A stack of reusable objects. New() pops one and resets it, or makes a new T when the stack is
// empty (or the popped entry is null); Store() pushes a non-null object back. AutoResize() trims
// the stack back to the initial capacity once it has grown to twice that.

#include <cstddef>
#include <memory>
#include <vector>

class IReusedObj {
public:
    virtual ~IReusedObj() = default;
    virtual void Reset() = 0;
};

template <class T>
class ReusedPool {
public:
    explicit ReusedPool(size_t bufferSize = 16) : BUFFER_SIZE(bufferSize) {
        m_objectStack.reserve(bufferSize);
    }

    std::unique_ptr<T> New() {
        if (!m_objectStack.empty()) {
            std::unique_ptr<T> obj = std::move(m_objectStack.back());
            m_objectStack.pop_back();
            if (obj) {
                obj->Reset();
                return obj;
            }
        }
        return std::make_unique<T>();
    }
    void Store(std::unique_ptr<T> obj) {
        if (obj) m_objectStack.push_back(std::move(obj));
    }
    size_t Count() const { return m_objectStack.size(); }
    void AutoResize() {
        if (m_objectStack.size() < 2 * BUFFER_SIZE) return;
        while (m_objectStack.size() > BUFFER_SIZE)
            m_objectStack.pop_back();
    }

private:
    std::vector<std::unique_ptr<T>> m_objectStack;
    size_t BUFFER_SIZE;
};
