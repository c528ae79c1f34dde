#pragma once

#include <cstdint>
#include <span>
#include <string>

// A raw text or data file of the assets (.txt, .json, .csv, .bytes), loaded whole:
// Resources::Load<engine::TextAsset>("Localisation/en").
namespace engine {

class TextAsset {
public:
    TextAsset() = default;
    TextAsset(std::string name, std::string text) : name(std::move(name)), text(std::move(text)) {}

    // The file's bytes, as they are in the file.
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }

    std::string name;  // file name without folder and extension
    std::string text;
};

}  // namespace engine
