#pragma once
// Plain-object singletons: one instance of T per process, made on first access.
//
//   class DeviceFSM : public Singleton<DeviceFSM> {
//       friend class Singleton<DeviceFSM>;   // when the constructor is not public
//       DeviceFSM();
//   };
//   DeviceFSM::Instance().handleStateChg(...);
//
// `Singleton<T>::Instance()` builds T with its parameterless constructor (public or not, through
// the friend declaration). `TarvoSingleton<T>` is the same for a T with a public constructor.
// Creation is once only and safe from any thread: a first access racing with another waits for
// it and gets the same object. Each T registers a reset with the service registry; the reset
// destroys the instance and the next access makes a new one. Do not keep references to the
// instance across a reset.

#include <atomic>
#include <mutex>
#include <type_traits>

#include "frame/core/TypeSlot.h"

namespace Qel::detail {

// The storage of one singleton type. `Make` builds the object. The creation lock is held only
// while building (so a T whose constructor reaches other services is fine); the reset does not
// take it, because the registry calls resets under its own lock and a constructor may register
// a reset under ours.
template <class T, class Tag>
class SingletonCell {
public:
    template <class Make>
    static T& Get(Make&& make) {
        Cell& c = TheCell();
        if (T* p = c.ptr.load(std::memory_order_acquire)) return *p;
        std::lock_guard lock(c.createMutex);
        if (T* p = c.ptr.load(std::memory_order_acquire)) return *p;
        T* made = make();
        c.ptr.store(made, std::memory_order_release);
        return *made;
    }
    static T* Existing() { return TheCell().ptr.load(std::memory_order_acquire); }
    // Destroys the instance. Not to be raced with a first access (resets run between tests).
    static void Reset() { Clear(TheCell()); }

private:
    struct Cell {
        std::atomic<T*> ptr{nullptr};
        std::mutex createMutex;
        ~Cell() { delete ptr.load(); }  // the instance goes at process exit
    };
    static void Clear(Cell& c) { delete c.ptr.exchange(nullptr, std::memory_order_acq_rel); }
    static Cell& TheCell() { return TypeSlot<SingletonCell, T, Cell>(Tag::kKind, Clear); }
};

struct PlainTag {
    static constexpr const char* kKind = "Singleton";
};
struct TarvoTag {
    static constexpr const char* kKind = "TarvoSingleton";
};

}  // namespace Qel::detail

template <class T>
class Singleton {
public:
    static T& Instance() {
        return Qel::detail::SingletonCell<T, Qel::detail::PlainTag>::Get([] { return new T(); });
    }
    // The instance when it was made already, else null (never builds it).
    static T* InstanceIfMade() { return Qel::detail::SingletonCell<T, Qel::detail::PlainTag>::Existing(); }
    // Destroys the instance (the service registry's reset does this).
    static void ResetInstance() { Qel::detail::SingletonCell<T, Qel::detail::PlainTag>::Reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

template <class T>
class TarvoSingleton {
public:
    static T& Instance() {
        static_assert(std::is_default_constructible_v<T>,
                      "TarvoSingleton<T>: T needs a public parameterless constructor");
        return Qel::detail::SingletonCell<T, Qel::detail::TarvoTag>::Get([] { return new T(); });
    }
    static T* InstanceIfMade() { return Qel::detail::SingletonCell<T, Qel::detail::TarvoTag>::Existing(); }
    static void ResetInstance() { Qel::detail::SingletonCell<T, Qel::detail::TarvoTag>::Reset(); }

protected:
    TarvoSingleton() = default;
    ~TarvoSingleton() = default;
};
