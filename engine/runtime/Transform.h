#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Component.h"

// Position, rotation and scale of an object, and its place in the hierarchy: a parent and
// ordered children. World values are composed from the local ones on demand.
namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world position, rotation and scale (the local values change);
    // otherwise keep the local values. A parent inside this object's own hierarchy is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // IndexOutOfRangeException out of range
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value) {
        localPosition_ = value;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion value) {
        localRotation_ = value;
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value) {
        localScale_ = value;
        Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 delta) { SetPosition(position() + delta); }  // in world space
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }

    // Counts every change of any transform's position, rotation, scale or parent, so caches of
    // world positions know when to look again. Main thread only.
    static uint64_t changeStamp() { return changeStamp_; }
    // Who reads the changed transforms: each reader has a list of its own, taken when it looks.
    enum class ChangeReader : uint8_t { Drawing, Physics };
    static constexpr int kChangeReaders = 2;
    // The transforms changed since that reader's last call, each once (a change moves everything
    // below it too, which the caller walks), swapped into `out`. The drawing stage takes them each
    // frame to bring the sprites it keeps up to date, the physics index at each query to re-file
    // the shapes that moved; a destroyed transform leaves a null in its place.
    static void TakeChanged(std::vector<Transform*>& out, ChangeReader reader);

    ~Transform() override;

private:
    friend class World;
    friend class GameObject;

    void Changed() {
        ++changeStamp_;
        for (int reader = 0; reader < kChangeReaders; ++reader)
            if (changedSlot_[reader] < 0) QueueChanged(reader);
    }
    void QueueChanged(int reader);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{0, 0, 0, 1};
    Vector3 localScale_{1, 1, 1};
    int changedSlot_[kChangeReaders] = {-1, -1};  // in each reader's list, while queued
    static inline uint64_t changeStamp_ = 0;
};

}  // namespace engine
