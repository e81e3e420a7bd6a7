#pragma once

// Ref<T>: a weak reference to a scene object (GameObject or Component) that becomes empty when its target
// is deleted (at the end of the frame of a Destroy, or at DestroyImmediate). Hold these, not raw pointers,
// across frames.
//
//   Ref<Opponent> target = opponent;     // from a T*
//   if (target) target->Go();            // empty once destroyed
//   Opponent* raw = target.Get();        // null once destroyed

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace gr {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target) block = static_cast<const Object*>(target)->GetRefBlock();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return block && block->alive ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        block.reset();
        ptr = nullptr;
    }

    // Compares the targets as they are now: a destroyed target compares equal to null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::shared_ptr<detail::RefBlock> block;
    T* ptr = nullptr;
};

// A Ref to a component found by dynamic type: empty when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace gr
