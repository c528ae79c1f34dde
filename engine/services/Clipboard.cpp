/*
 * Holds the copied text and a write counter in one shared state created on first use; every write
 * raises the count, even one of the same or an empty text, and a reset clears both.
 */
#include "engine/services/Clipboard.h"

#include "engine/base/ResetRegistry.h"

namespace engine::services {

namespace {

struct State {
    std::string text;
    int writes = 0;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::Clipboard>(),
                               [] { Clipboard::Reset(); }};

}  // namespace

void Clipboard::SetText(std::string_view text) {
    S().text = std::string(text);
    ++S().writes;
}

std::string Clipboard::GetText() { return S().text; }

int Clipboard::WriteCount() { return S().writes; }

void Clipboard::Reset() { S() = State{}; }

}  // namespace engine::services
