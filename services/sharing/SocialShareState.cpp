/*
 * Keeps the share switch and the canvas of the current share, and turns a message with an optional
 * picture into a request to the device's sheet. With a picture, ShareMedia goes through the
 * background encoder before OpenSheet; without one, the sheet is opened within the same call. The
 * answer hides the stored canvas first and only then reaches the caller's callback.
 */
#include "services/sharing/SocialShareState.h"

#include <optional>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/render/BackgroundPngEncoder.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

struct State {
    // Empty until the first read or write, so PlayerPrefs is asked at most once between two
    // resets.
    std::optional<bool> enabled;
    engine::Ref<engine::ui::CanvasGroup> canvas;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<SocialShareState>(), [] { S() = State{}; }};

}  // namespace

bool SocialShareState::socialShareEnabled() {
    if (!S().enabled) {
        if (!engine::PlayerPrefs::HasKey(SOCIAL_SHARE_ENABLED_KEY))
            engine::PlayerPrefs::SetInt(SOCIAL_SHARE_ENABLED_KEY, 0);
        // Only a stored 1 means on; 0 or 2 would both read as off.
        S().enabled = engine::PlayerPrefs::GetInt(SOCIAL_SHARE_ENABLED_KEY, 0) == 1;
    }
    return *S().enabled;
}

void SocialShareState::socialShareEnabled(bool value) {
    S().enabled = value;
    engine::PlayerPrefs::SetInt(SOCIAL_SHARE_ENABLED_KEY, value ? 1 : 0);
}

engine::Ref<engine::ui::CanvasGroup>& SocialShareState::canvasToDisable() { return S().canvas; }

namespace {

void OpenSheet(engine::services::ShareRequest request, SocialShareState::ResultCallback callback) {
    engine::services::ShareSheet::Share(
        std::move(request),
        [callback = std::move(callback)](engine::services::ShareResult result, const std::string& target) {
            // Looked up when the answer arrives, not when the sheet opens, so it is the group
            // stored by the latest ShareMedia call.
            if (engine::ui::CanvasGroup* group = S().canvas.get()) {
                group->SetAlpha(0.0f);
                group->SetInteractable(false);
            }
            if (callback) callback(result, target);
        });
}

}  // namespace

void SocialShareState::ShareMedia(const std::string& message, std::shared_ptr<engine::Texture2D> texture,
                                  engine::ui::CanvasGroup* toDisable, ResultCallback callback) {
    engine::Debug::Log("ShareMedia");
    // A null group clears the one of the share before, and the answer then hides nothing.
    S().canvas = toDisable;
    engine::services::ShareRequest request;
    request.text = message;
    if (!texture) {
        OpenSheet(std::move(request), std::move(callback));
        return;
    }
    // The picture is encoded off the frame; the sheet opens once the file is ready. The encoder
    // holds the texture until then, and nobody else does.
    engine::BackgroundPngEncoder::Encode(
        std::move(texture), {},
        [request = std::move(request),
         callback = std::move(callback)](const engine::BackgroundPngEncoder::Job& job) mutable {
            // A failed encoding does not stop the share: the error is logged and the sheet opens
            // with the text alone.
            if (job.png().empty())
                engine::Debug::LogError("ShareMedia: the picture could not be encoded");
            else
                request.files.emplace_back(ImageFileName, job.png());
            OpenSheet(std::move(request), std::move(callback));
        });
}
