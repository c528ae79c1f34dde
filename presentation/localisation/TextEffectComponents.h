#pragma once

#include "engine/runtime/MonoBehaviour.h"

// Stand-ins for the text-animation package that animates rich-text labels from inline effect
// tags ("<wave>…</wave>"). Headless nothing moves; a label that carries both components is one
// whose tags are read as effects (and not shown as text) by the windowed front end.
namespace Lexicana {

class TextEffectAnimator : public engine::MonoBehaviour {};
class TextEffectPlayer : public engine::MonoBehaviour {};

}  // namespace Lexicana
