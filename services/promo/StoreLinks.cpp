/*
 * Picks a game's store link for the running platform and hands a link to the system just when it
 * starts with one of three accepted schemes.
 */
#include "services/promo/StoreLinks.h"

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/services/UrlHandler.h"

namespace Corvane::CrossPromotion {

const std::string& StoreLinks::ForThisPlatform(const NimboGame& game) {
    return engine::Application::platform() == engine::RuntimePlatform::Android ? game.androidLink
                                                                               : game.iOSLink;
}

bool StoreLinks::Open(std::string_view url) {
    const std::string lower = engine::text::ToLowerInvariant(url);
    const bool allowed =
        lower.starts_with("https://") || lower.starts_with("market://") || lower.starts_with("itms-apps://");
    if (!allowed) {
        engine::Debug::LogWarning(
            "A store link of the games list is neither https nor a store link; "
            "it is not opened");
        return false;
    }
    return engine::services::UrlHandler::OpenURL(url);
}

}  // namespace Corvane::CrossPromotion
