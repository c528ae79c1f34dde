#pragma once

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/EventHandlers.h"

// Sends one event to the handlers on an object:
//   ExecuteEvents::Execute<IPointerClickHandler>(go, data, &IPointerClickHandler::OnPointerClick)
// Only handlers of active objects and enabled behaviours take events. A handler's exception is
// logged and the next handler still runs, so one faulty widget cannot stall the interface.
namespace engine::ui {

class ExecuteEvents {
public:
    template <typename Handler, typename Data>
    static bool Execute(GameObject* target, Data& data, void (Handler::*method)(Data&)) {
        if (target == nullptr || !target->activeInHierarchy()) return false;
        bool handled = false;
        // Collected first: a handler may add or remove components.
        std::vector<Component*> receivers;
        for (int i = 0; i < target->componentCount(); ++i) {
            Component* c = target->GetComponentAt(i);
            if (Accepts<Handler>(c)) receivers.push_back(c);
        }
        Ref<GameObject> alive(target);
        for (Component* c : receivers) {
            if (!alive) break;
            auto* handler = dynamic_cast<Handler*>(c);
            if (handler == nullptr) continue;
            handled = true;
            Guard([&] { (handler->*method)(data); }, c);
        }
        return handled;
    }

    // Sends to the first object, from `root` up through its parents, that has a handler; answers
    // that object (or null).
    template <typename Handler, typename Data>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target != nullptr) Execute<Handler>(target, data, method);
        return target;
    }

    template <typename Handler>
    static bool CanHandleEvent(GameObject* go) {
        if (go == nullptr || !go->activeInHierarchy()) return false;
        for (int i = 0; i < go->componentCount(); ++i)
            if (Accepts<Handler>(go->GetComponentAt(i))) return true;
        return false;
    }

    // The object, from `root` up, that would take the event.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root != nullptr ? root->transform() : nullptr; t != nullptr; t = t->parent()) {
            if (CanHandleEvent<Handler>(t->gameObject())) return t->gameObject();
        }
        return nullptr;
    }

private:
    template <typename Handler>
    static bool Accepts(Component* c) {
        if (c == nullptr || dynamic_cast<Handler*>(c) == nullptr) return false;
        if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
        return true;
    }
};

}  // namespace engine::ui
