/*
 * Holds one shared list of layers in which position gives the drawing order, while the id is a
 * separate number handed out by a counter. Lookups scan the list from the front, and a failed id
 * or position lookup answers 0.
 */
#include "engine/render/SortingLayer.h"

#include "engine/base/ResetRegistry.h"

namespace engine {

namespace {

std::vector<SortingLayer::Layer> Defaults() { return {{0, "Default"}, {1, "UI"}}; }

struct State {
    std::vector<SortingLayer::Layer> layers = Defaults();
    int nextId = 2;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::SortingLayer>(),
                               [] { SortingLayer::Reset(); }};

}  // namespace

const std::vector<SortingLayer::Layer>& SortingLayer::layers() { return S().layers; }

int SortingLayer::Add(std::string_view name) {
    for (const auto& l : S().layers)
        if (l.name == name) return l.id;
    // The first added layer gets id 2, since the defaults hold 0 and 1.
    S().layers.push_back({S().nextId, std::string(name)});
    return S().nextId++;
}

int SortingLayer::NameToID(std::string_view name) {
    for (const auto& l : S().layers)
        if (l.name == name) return l.id;
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (const auto& l : S().layers)
        if (l.id == id) return l.name;
    return {};
}

bool SortingLayer::IsValid(int id) { return !IDToName(id).empty(); }

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& ls = S().layers;
    for (size_t i = 0; i < ls.size(); ++i)
        if (ls[i].id == id) return static_cast<int>(i);
    return 0;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }

// Ids restart at 2, so one kept from an added layer may later name a different layer.
void SortingLayer::Reset() {
    S().layers = Defaults();
    S().nextId = 2;
}

}  // namespace engine
