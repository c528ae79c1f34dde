#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"

// The white flash of a picture: two frames.
class FlashEffect : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> spriteIMG;

    static FlashEffect* instance();

    void MakeFlash();
    // Shows the flash; the caller waits on the routine for it to end.
    engine::Routine MakeFlashCo();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FadeOut();
};
