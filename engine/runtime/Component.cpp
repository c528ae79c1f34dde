/*
 * Takes name, tag and transform from the owning object; while there is none, as in a constructor,
 * they are the component's own name, "Untagged" and null.
 */
#include "engine/runtime/Component.h"

#include "engine/runtime/GameObject.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ != nullptr ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_ != nullptr ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (gameObject_ != nullptr) {
        gameObject_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

const std::string& Component::tag() const {
    // Static because tag returns a reference, which must outlive the call.
    static const std::string untagged = "Untagged";
    return gameObject_ != nullptr ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

}  // namespace engine
