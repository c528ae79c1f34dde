#pragma once

#include <functional>
#include <memory>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/RectTransform.h"

enum class TextureFormat { RGB24, RGBA32 };

// Copies the drawn screen into new textures, at the end of the frame, so whatever was hidden or
// shown for the picture has been drawn.
class ScreenTaker : public engine::MonoBehaviour {
public:
    using Callback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    static ScreenTaker* instance();

    void CaptureScreen(Callback callback, TextureFormat format);
    // The area's corners through the main camera (`camera` is not used).
    void CaptureRect(engine::ui::RectTransform* area, Callback callback, TextureFormat format,
                     engine::Camera* camera);
    // The area's corners through the given camera, as the interface converts them.
    void CaptureRectPerspective(engine::ui::RectTransform* area, Callback callback, TextureFormat format,
                                engine::Camera* camera);
    void CaptureRect(engine::Vector2 screenMin, engine::Vector2 screenMax, Callback callback,
                     TextureFormat format, engine::Camera* camera);

    // The pixel rectangle read for a screen rectangle: from the floor of its minimum corner,
    // its sizes rounded to the nearest integer (halves to the even neighbour).
    static engine::RectInt PixelArea(engine::Vector2 screenMin, engine::Vector2 screenMax);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Capture(engine::RectInt area, Callback callback, bool logRect);
};
