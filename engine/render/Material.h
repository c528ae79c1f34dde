#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/storage/Resources.h"

// A shader by name and its named properties: floats, ints, colours, textures and texture
// scales and offsets. Headless nothing is shaded; the values are kept for the windowed
// backend and for the game, which reads them back (transitions animate "_Cutoff" and the like).
// Copying a material (Material copy(other)) gives an independent instance, as the engine's
// `new Material(other)` does.
//
// As an asset, data/<path>.json:
//   {"shader": "UI/Transition", "floats": {"_Cutoff": 0}, "ints": {"_Mode": 1},
//    "colors": {"_Color": {"r": 1, "g": 1, "b": 1, "a": 1}},
//    "textures": {"_MainTex": "Transitions/Circle"},          (sprite paths, as Sprite::Load)
//    "textureScales": {"_MainTex": {"x": 1, "y": 1}}, "textureOffsets": {...}}
namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}

    std::string name;
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shaderName) { shader_ = std::move(shaderName); }

    // Missing properties read as 0, Color::clear... and null, as the engine reads them.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value);
    int GetInt(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // Scale (1, 1) and offset (0, 0) unless set.
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;

    bool HasProperty(std::string_view property) const;
    bool HasFloat(std::string_view property) const { return floats_.count(std::string(property)) != 0; }
    bool HasInt(std::string_view property) const { return ints_.count(std::string(property)) != 0; }
    bool HasColor(std::string_view property) const { return colors_.count(std::string(property)) != 0; }
    bool HasTexture(std::string_view property) const { return textures_.count(std::string(property)) != 0; }

    // The conventional properties "_Color" and "_MainTex".
    Color color() const { return HasColor("_Color") ? GetColor("_Color") : Color::white; }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> value) { SetTexture("_MainTex", std::move(value)); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 value) { SetTextureScale("_MainTex", value); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 value) { SetTextureOffset("_MainTex", value); }

    std::vector<std::string> GetPropertyNames() const;

    // The properties of another material copied over these (shader kept).
    void CopyPropertiesFromMaterial(const Material& other);

private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Vector2, std::less<>> scales_;
    std::map<std::string, Vector2, std::less<>> offsets_;
};

template <>
struct AssetLoader<Material> {
    static std::vector<std::string> Extensions() { return {".json"}; }
    // A damaged document is logged with its path and answers null.
    static std::shared_ptr<Material> Load(const std::string& path);
};

}  // namespace engine
