/*
 * Records the links it is asked to open and passes each to an optional listener, while a separate
 * helper escapes text for use in URLs. The record, the refusal switch and the listener live in one
 * static state, so Reset clears all three together.
 */
#include "engine/services/UrlHandler.h"

#include "engine/base/ResetRegistry.h"

namespace engine::services {

namespace {

struct State {
    std::vector<std::string> opened;
    bool refuseAll = false;
    std::function<void(const std::string&)> listener;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::UrlHandler>(),
                               [] { UrlHandler::Reset(); }};

}  // namespace

bool UrlHandler::OpenURL(std::string_view url) {
    if (url.empty() || S().refuseAll) return false;
    // Recorded before the listener runs, so a listener that looks at opened() already finds this
    // link there.
    S().opened.emplace_back(url);
    if (S().listener) S().listener(S().opened.back());
    return true;
}

std::string UrlHandler::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Bytes above 127 may be negative as plain char; unsigned, they give a kHex index from 0
        // to 15.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '*') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: "+" is 0x2B, so 2 and 11 give "%2B", which keeps it distinct from
            // an escaped blank.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::vector<std::string> UrlHandler::openedWithScheme(std::string_view scheme) {
    std::vector<std::string> out;
    for (const auto& url : S().opened)
        if (url.rfind(scheme, 0) == 0) out.push_back(url);
    return out;
}

const std::vector<std::string>& UrlHandler::opened() { return S().opened; }

void UrlHandler::SetRefuseAll(bool refuse) { S().refuseAll = refuse; }

void UrlHandler::SetListener(std::function<void(const std::string&)> listener) {
    S().listener = std::move(listener);
}

void UrlHandler::Reset() { S() = State{}; }

}  // namespace engine::services
