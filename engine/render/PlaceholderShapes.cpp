/*
 * Keeps one process-wide source of shapes and a counter that goes up at every Set, even when the
 * same source is set again.
 */
#include "engine/render/PlaceholderShapes.h"

#include <utility>

namespace engine {
namespace {

struct State {
    PlaceholderShapes::Source source;
    uint64_t stamp = 0;
};

State& S() {
    // Built at first use, so static initialisers elsewhere can call Set.
    static State s;
    return s;
}

}  // namespace

PlaceholderShapes::Source PlaceholderShapes::Set(Source source) {
    ++S().stamp;
    return std::exchange(S().source, std::move(source));
}

PlaceholderShape PlaceholderShapes::Of(std::string_view look) {
    return S().source ? S().source(look) : PlaceholderShape::Square;
}

uint64_t PlaceholderShapes::stamp() { return S().stamp; }

}  // namespace engine
