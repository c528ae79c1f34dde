#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/base/Exceptions.h"
#include "engine/runtime/Object.h"

// The way to keep a scene object beyond the current call: tests false, and get() answers null,
// once the object is destroyed. Using -> on a destroyed object throws NullReferenceException
// instead of touching freed memory. T must be a complete type where a pointer is stored into a
// Ref<T> (include its header there, not only a forward declaration).
namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}           // NOLINT
    Ref(T* object) : ptr_(object) {  // NOLINT: implicit, as assigning a reference is
        if (object != nullptr) life_ = static_cast<const Object*>(object)->LifeToken();
        if (life_.expired()) ptr_ = nullptr;
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}  // NOLINT

    T* get() const { return ptr_ != nullptr && !life_.expired() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT: a Ref passes where a pointer is expected

    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* Checked() const {
        T* p = get();
        if (p == nullptr) {
            throw NullReferenceException(ptr_ != nullptr ? "The object has been destroyed but is still used"
                                                         : "The object reference is not set");
        }
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine
