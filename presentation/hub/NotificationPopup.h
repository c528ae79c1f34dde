/*
 * Describes a timed notification: the data a caller fills in, the handler told when the time is
 * up, and the popup that takes both through Configure.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "presentation/hub/AlertPopup.h"

namespace Corvane::CentrilizedManager {

// Only the two waitTo modes start a timer and hide the accept button at first.
enum class StoryAlertOpenMode { wait = 0, waitToAutoClose = 10, waitToCloseByUserInput = 20, close = 30 };

// Who opened a timed notification, told when its time is up.
class IPopupHandler {
public:
    virtual ~IPopupHandler() = default;
    virtual void OnPopupFinish() = 0;
};

struct NotificationData {
    std::string localizedText;
    std::shared_ptr<engine::Sprite> icon;
    float waitTime = 0.0f;
    // Not owned: in waitToAutoClose mode the handler must outlive the wait. Null means nobody is
    // told.
    IPopupHandler* command = nullptr;
    StoryAlertOpenMode openMode = StoryAlertOpenMode::wait;
};

// A timed notification with an icon.
class NotificationPopup : public AlertPopup {
public:
    engine::Ref<engine::ui::Image> iconRenderer;
    IPopupHandler* callerCommand = nullptr;

    void Configure(const NotificationData& data);

private:
    engine::Routine ShowAcceptAfter(float seconds);
    engine::Routine FinishAfter(float seconds);
    void SetAcceptShown(bool shown);
};

}  // namespace Corvane::CentrilizedManager
