#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/anim/AnimatorStateInfo.h"

// Code attached to an animator state: its hooks run when the animator enters the state, on each
// step while in it, and when it leaves it. Each animator has its own instances (found with
// Animator::GetBehaviour<T>), made from the controller's list. A hook's exception is logged and
// the animator goes on.
//
// Controllers read from data name their behaviours; each class registers under its name once:
//     engine::anim::StateMachineBehaviour::Register<NavItemOpenLink>("NavItemOpenLink");
namespace engine::anim {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "a state behaviour derives from StateMachineBehaviour");
        RegisterFactory(std::move(name), [] { return std::make_unique<T>(); });
    }
    // Empty when no class registered that name.
    static Factory FindFactory(std::string_view name);

    // Registrations made while the program starts stay; later ones (a test's) are forgotten.
    static void ResetRegistrations();

private:
    static void RegisterFactory(std::string name, Factory factory);
};

}  // namespace engine::anim
