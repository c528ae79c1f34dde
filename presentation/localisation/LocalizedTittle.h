#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"

// The game's title picture: shown a second after start, the first of its sprites whatever the
// language; without one the picture is hidden.
namespace Lexicana {

class LocalizedTittle : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> picture;
    std::vector<std::shared_ptr<engine::Sprite>> Tittles;

    void DrawTittle();

protected:
    void Start() override;

private:
    engine::Routine DrawLater();
};

}  // namespace Lexicana
