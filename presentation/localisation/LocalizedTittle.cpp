/*
 * Start launches DrawLater as a routine, which calls DrawTittle once its wait is over.
 */
#include "presentation/localisation/LocalizedTittle.h"

namespace Lexicana {

void LocalizedTittle::Start() { StartRoutine(DrawLater()); }

engine::Routine LocalizedTittle::DrawLater() {
    co_await engine::WaitForSeconds{1.0f};
    DrawTittle();
}

void LocalizedTittle::DrawTittle() {
    engine::ui::Image* image = picture.get();
    if (image == nullptr) return;
    // An empty list and a null first entry are treated alike.
    if (!Tittles.empty() && Tittles.front()) {
        image->SetSprite(Tittles.front());
    } else {
        image->SetEnabled(false);
    }
}

}  // namespace Lexicana
