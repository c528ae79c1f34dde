#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

// Animation events: marks at a time of an animator state that call a named handler on the
// animated object, with an optional int, float or text argument. A component class makes a method
// callable by name once (in its Awake, or at start-up):
//
//     engine::anim::AnimationEvents::Register("ArriveEvent", &SaleMotorBikeController::ArriveEvent);
//     engine::anim::AnimationEvents::Register("OnAnimationSpriteChange",
//     &AvatarObject::OnAnimationSpriteChange);
//
// When the animator passes the mark it calls the handler on every component of its own object
// whose class (or a base of it) registered that name. A mark nobody handles is logged as an error.
namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::anim {

struct AnimationEvent {
    float time = 0.0f;         // seconds within the state's motion
    std::string functionName;  // the handler's registered name
    int32_t intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

class AnimationEvents {
public:
    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent&) { (t.*method)(); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(int32_t)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.intParameter); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(float)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.floatParameter); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(std::string)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.stringParameter); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(const std::string&)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e.stringParameter); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(const AnimationEvent&)) {
        Add<T>(std::move(name), [method](T& t, const AnimationEvent& e) { (t.*method)(e); });
    }

    // Calls the event's handler on each component of `target` that has one; a handler's exception
    // is logged and the others still run. Answers how many handlers ran (0 is logged as an error).
    static int Send(GameObject* target, const AnimationEvent& event, std::string_view stateName = {});

    class Handler;
    // The handlers Send finds for one name on one object, kept by a caller that sends it often
    // (an animator): found again only once a handler is registered or forgotten, or the object's
    // components change.
    class Receivers {
    public:
        const std::string& name() const { return name_; }

    private:
        friend class AnimationEvents;
        struct Receiver {
            Component* component;
            int32_t id;
            void* self;  // the component as the class whose handler it takes
            const Handler* handler;
        };
        struct Seen {
            const Component* component;
            int32_t id;
        };
        std::string name_;
        const GameObject* target_ = nullptr;
        uint64_t registry_ = 0;         // 0: nothing found yet
        std::vector<Seen> components_;  // the object's components when they were found
        std::vector<Receiver> receivers_;
    };
    // As above, through what `receivers` kept from the last send of the same name to `target`.
    static int Send(GameObject* target, const AnimationEvent& event, std::string_view stateName,
                    Receivers& receivers);

    // Whether some class registered a handler of that name.
    static bool IsRegistered(std::string_view name);

    // Registrations made while the program starts stay; later ones (a test's) are forgotten.
    static void Reset();

    // A registered handler: which components take it (as the class that registered it) and the
    // call on one of them.
    class Handler {
    public:
        void* (*accepts)(Component*);
        std::function<void(void*, const AnimationEvent&)> call;
    };

private:
    template <class T>
    static void Add(std::string name, std::function<void(T&, const AnimationEvent&)> call) {
        AddImpl(std::move(name), typeid(T),
                Handler{[](Component* c) -> void* { return dynamic_cast<T*>(c); },
                        [call = std::move(call)](void* self, const AnimationEvent& e) {
                            call(*static_cast<T*>(self), e);
                        }});
    }
    static void AddImpl(std::string name, const std::type_info& type, Handler handler);
    static void Find(GameObject* target, const std::string& name, Receivers& out);
    static bool StillFits(const GameObject* target, const std::string& name, const Receivers& kept);
    static int SendTo(GameObject* target, const AnimationEvent& event, std::string_view stateName,
                      std::span<const Receivers::Receiver> found);
};

}  // namespace engine::anim
