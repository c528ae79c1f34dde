#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/runtime/Ref.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/CanvasGroup.h"

// The one road to the device's share sheet: the picture goes as the PNG file "Image.png".
class SocialShareState {
public:
    static constexpr const char* SOCIAL_SHARE_ENABLED_KEY = "SOCIAL_SHARE_ENABLED";
    static constexpr const char* ImageFileName = "Image.png";
    using ResultCallback = std::function<void(engine::services::ShareResult, const std::string&)>;

    // Stored switch, read once a run (absent: 0 is stored).
    static bool socialShareEnabled();
    static void socialShareEnabled(bool value);

    // The canvas group of the share in progress; hidden once the sheet answers.
    static engine::Ref<engine::ui::CanvasGroup>& canvasToDisable();

    // Hands the picture to the background encoder and opens the sheet once it is encoded (a few
    // frames later); the texture is not kept.
    static void ShareMedia(const std::string& message, std::shared_ptr<engine::Texture2D> texture,
                           engine::ui::CanvasGroup* toDisable, ResultCallback callback);
};
