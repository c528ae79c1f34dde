#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The flat list a module keeps of its enabled components (animators, feedback players, audio
// sources) to step them once per frame. A component adds itself in OnEnable and removes itself in
// OnDisable and its destructor. While the list is being walked, a removal only clears the slot
// (the walk skips it, so a handler that destroys a component at once never leaves a dangling
// pointer behind) and additions wait for the next frame; the slots are compacted after the walk.
namespace engine {

template <class T>
class UpdateList {
public:
    void Add(T* item) {
        if (item == nullptr || Contains(item)) return;
        items_.push_back(item);
    }

    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    bool Contains(const T* item) const {
        return item != nullptr && std::find(items_.begin(), items_.end(), item) != items_.end();
    }

    // Calls f on every item that was listed when the walk began and is still listed.
    template <class F>
    void ForEach(F&& f) {
        ++walking_;
        const size_t count = items_.size();
        try {
            for (size_t i = 0; i < count; ++i) {
                if (T* item = items_[i]) f(item);
            }
        } catch (...) {
            EndWalk();
            throw;
        }
        EndWalk();
    }

    size_t size() const { return items_.size(); }
    void Clear() {
        if (walking_ > 0) {
            std::fill(items_.begin(), items_.end(), nullptr);
            holes_ = true;
        } else {
            items_.clear();
        }
    }
    // A copy of the listed items, for queries.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(items_.size());
        for (T* item : items_)
            if (item != nullptr) out.push_back(item);
        return out;
    }

private:
    void EndWalk() {
        if (--walking_ > 0 || !holes_) return;
        items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
        holes_ = false;
    }

    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace engine
