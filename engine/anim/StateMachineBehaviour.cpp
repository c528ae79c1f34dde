/*
 * Maps behaviour names to the factories that make them, in one table for the whole program. The
 * first reset removes nothing, and later ones drop what was registered since.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>
#include <utility>

#include "engine/base/ResetRegistry.h"

namespace engine::anim {

namespace {

struct Registry {
    struct Entry {
        StateMachineBehaviour::Factory factory;
        bool builtIn;
    };
    std::map<std::string, Entry, std::less<>> factories;
    bool resetOnce = false;  // registrations before the first reset are the program's own
};

Registry& R() {
    // Built at first use, so static initialisers in other files can register safely in any order.
    static Registry r;
    return r;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::anim::StateMachineBehaviour>(),
                               [] { StateMachineBehaviour::ResetRegistrations(); }};

}  // namespace

void StateMachineBehaviour::RegisterFactory(std::string name, Factory factory) {
    // Registering a name again replaces its factory and its builtIn mark, so a built-in name
    // replaced after a reset is lost at the next.
    R().factories[std::move(name)] = {std::move(factory), !R().resetOnce};
}

StateMachineBehaviour::Factory StateMachineBehaviour::FindFactory(std::string_view name) {
    auto it = R().factories.find(name);
    return it == R().factories.end() ? Factory{} : it->second.factory;
}

void StateMachineBehaviour::ResetRegistrations() {
    R().resetOnce = true;
    std::erase_if(R().factories, [](const auto& kv) { return !kv.second.builtIn; });
}

}  // namespace engine::anim
