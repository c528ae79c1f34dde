#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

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

    // Whether some class registered a handler of that name.
    static bool IsRegistered(std::string_view name);

    // Registrations made while the program starts stay; later ones (a test's) are forgotten.
    static void Reset();

private:
    using Call = std::function<bool(Component*, const AnimationEvent&)>;

    template <class T>
    static void Add(std::string name, std::function<void(T&, const AnimationEvent&)> call) {
        AddImpl(std::move(name), typeid(T), [call = std::move(call)](Component* c, const AnimationEvent& e) {
            auto* t = dynamic_cast<T*>(c);
            if (t == nullptr) return false;
            call(*t, e);
            return true;
        });
    }
    static void AddImpl(std::string name, const std::type_info& type, Call call);
};

}  // namespace engine::anim
