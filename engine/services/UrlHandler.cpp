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

const engine::AutoReset kReset{"engine::services::UrlHandler", [] { UrlHandler::Reset(); }};

}  // namespace

bool UrlHandler::OpenURL(std::string_view url) {
    if (url.empty() || S().refuseAll) return false;
    S().opened.emplace_back(url);
    if (S().listener) S().listener(S().opened.back());
    return true;
}

const std::vector<std::string>& UrlHandler::opened() { return S().opened; }

void UrlHandler::SetRefuseAll(bool refuse) { S().refuseAll = refuse; }

void UrlHandler::SetListener(std::function<void(const std::string&)> listener) { S().listener = std::move(listener); }

void UrlHandler::Reset() { S() = State{}; }

}  // namespace engine::services
