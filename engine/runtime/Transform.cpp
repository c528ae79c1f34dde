/*
 * Links transforms into a tree and works out world values from it by recursion up the parent
 * chain, with no cached result. Writes of world values are turned into local ones through the
 * inverse of the parent, then reported through Changed(). That call queues the transform at most
 * once per reader, until TakeChanged hands the reader its list. Reparenting also keeps World's
 * root lists, scene handles and active states in step, so behaviour hooks may run before SetParent
 * returns.
 */
#include "engine/runtime/Transform.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

Vector3 Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// A zero scale axis maps everything to 0 there; its inverse answers 0 rather than infinity.
Vector3 Div(Vector3 a, Vector3 b) {
    // For example {6, 4, 2} divided by {2, 0, 1} gives {3, 0, 2}.
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}

// One per reader. Never freed: transforms that outlive static destruction still find them.
std::vector<Transform*>& ChangedList(int reader) {
    static auto* lists = new std::vector<Transform*>[Transform::kChangeReaders];
    return lists[reader];
}

// Draining through TakeChanged, not just clearing the lists, also puts each queued transform's
// slot back to -1. A transform left with an old slot would not be queued again by Changed().
const AutoReset kReset{QualifiedTypeName<Transform>() + " changes", [] {
                           std::vector<Transform*> dropped;
                           Transform::TakeChanged(dropped, Transform::ChangeReader::Drawing);
                           Transform::TakeChanged(dropped, Transform::ChangeReader::Physics);
                       }};

}  // namespace

// The entry is nulled, not erased: the slots of the other queued transforms are indices into the
// same list and would shift.
Transform::~Transform() {
    for (int reader = 0; reader < kChangeReaders; ++reader)
        if (changedSlot_[reader] >= 0)
            ChangedList(reader)[static_cast<size_t>(changedSlot_[reader])] = nullptr;
}

void Transform::QueueChanged(int reader) {
    // Read before the push, so it is the index of the new entry: with three queued, the slot is 3.
    changedSlot_[reader] = static_cast<int>(ChangedList(reader).size());
    ChangedList(reader).push_back(this);
}

void Transform::TakeChanged(std::vector<Transform*>& out, ChangeReader reader) {
    const int r = static_cast<int>(reader);
    out.clear();
    // The cleared buffer of `out` becomes the reader's new list, so both allocations are reused.
    // Without the clear, old entries would land in the queue again.
    out.swap(ChangedList(r));
    // A slot of -1 lets the next change queue the transform again. Once taken, the entries in
    // `out` are no longer nulled by the destructor, which reaches only the queued list.
    for (Transform* t : out)
        if (t != nullptr) t->changedSlot_[r] = -1;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent != nullptr && !parent->IsAlive()) parent = nullptr;
    if (parent == parent_) return;
    GameObject* go = gameObject();
    // IsChildOf is true for the transform itself, so this refuses making an object its own parent
    // too.
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + go->name() + "' a child of '" + parent->name() +
                        "', which is inside its own hierarchy");
        return;
    }
    // Taken before unlinking, because all of these are computed through the old parent.
    const bool wasActive = go->activeInHierarchy();
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        // Finds the scene through the object's present handle, so it must run before the handle is
        // replaced below.
        World::RemoveRoot(go);
    }
    parent_ = parent;
    Changed();
    if (parent != nullptr) {
        parent->children_.push_back(this);
        World::SetSceneOfHierarchy(go, parent->gameObject()->sceneHandle_);
    } else {
        // A detached object stays in the scene it shared with its old parent; the fallback applies
        // only if that scene is gone.
        World::SceneData* scene = World::FindScene(go->sceneHandle_);
        World::AddRoot(go, scene != nullptr ? *scene : World::SceneForNewObjects());
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3. The setters above have
        // already queued this transform.
        localScale_ = parent != nullptr ? Div(worldScale, parent->lossyScale()) : worldScale;
    }

    // Hooks come last, so that they see the finished links and local values.
    const bool isActive = go->activeInHierarchy();
    if (wasActive && !isActive) {
        World::DeactivateHierarchy(go);
    } else if (!wasActive && isActive) {
        World::ActivateHierarchy(go);
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw IndexOutOfRangeException("Transform child out of bounds");
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        auto& s = parent_->children_;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    // A root has no parent to hold its order, so the scene's root list gives it; without a scene
    // the answer is 0.
    if (World::SceneData* scene = World::FindScene(gameObject()->sceneHandle_)) {
        auto& r = scene->roots;
        return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts positions after the item is taken out: in [A, B, C], moving A to 1
        // gives [B, A, C], and moving it to 9 gives [B, C, A].
        int at = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + at, item);
    };
    if (parent_ != nullptr) {
        move(parent_->children_, this);
    } else if (World::SceneData* scene = World::FindScene(gameObject()->sceneHandle_)) {
        move(scene->roots, gameObject());
    }
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr) {
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    } else if (World::SceneData* scene = World::FindScene(gameObject()->sceneHandle_)) {
        SetSiblingIndex(static_cast<int>(scene->roots.size()));
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        // "Arm/Hand" looks for Arm among the children, then for Hand below it. Among equal names
        // the first sibling is followed, with no return to the others if the rest of the path
        // fails. An empty path finds nothing.
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    // A copy, since each SetParent call erases the child from children_.
    auto children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products depend on order.
    localRotation_ = parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * world : world;
    Changed();
}

// A product per axis that ignores rotation, so it is only approximate below a rotated parent with
// uneven scale.
Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Mul(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Most objects are not rotated (a farm's sprites): skip the rotation then.
    const Quaternion& q = localRotation_;
    const bool upright = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
    // Scale, then rotation, then offset: on one axis, local 1 with scale 2 and position 5 gives 7
    // in the parent's space.
    Vector3 p = localPosition_ + (upright ? Mul(localScale_, local) : q * Mul(localScale_, local));
    return parent_ != nullptr ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint from the root down, with the steps reversed: 7 less position 5,
    // divided by scale 2, gives 1 again.
    Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    // As in TransformPoint: an unrotated transform skips the rotation.
    const Quaternion& q = localRotation_;
    const bool upright = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
    const Vector3 offset = inParent - localPosition_;
    return Div(upright ? offset : Quaternion::Inverse(q) * offset, localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // As TransformPoint but without the positions, for offsets between points.
    Vector3 v = localRotation_ * Mul(localScale_, local);
    return parent_ != nullptr ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(world) : world;
    return Div(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

}  // namespace engine
