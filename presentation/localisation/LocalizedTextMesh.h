#pragma once

#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"
#include "presentation/localisation/ILocalize.h"

// A looked-up text on a plain text mesh in the world; mirrors its left or right alignment for
// the language's direction. Subscribes when started.
namespace Lexicana {

class LocalizedTextMesh : public engine::MonoBehaviour, public ILocalize {
public:
    engine::Ref<engine::ui::Text> text;
    std::string key;

    const std::string& Key() const { return key; }
    void SetKey(std::string value) { key = std::move(value); }

    void OnLocalize() override;
    void Reset() { text = GetComponent<engine::ui::Text>(); }

protected:
    void Start() override;
};

}  // namespace Lexicana
