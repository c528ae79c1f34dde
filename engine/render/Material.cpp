/*
 * Keeps a material's properties in one map per kind, keyed by name, and builds materials from JSON
 * documents. Setters write straight into the maps, and getters share one lookup with a default for
 * absent names. Load fills a new material through those same setters, while small JSON helpers
 * throw on a value of the wrong type; Load catches standard exceptions, logs the path and answers
 * null.
 */
#include "engine/render/Material.h"

#include <set>

#include "engine/render/Sprite.h"

namespace engine {

namespace {

template <typename Map, typename T>
T Find(const Map& map, std::string_view key, T fallback) {
    // The maps order by std::less<>, so a string_view is looked up without building a std::string.
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// Whole numbers pass too, so 0 reads as 0.0f, but the string "0" throws; `what` names the value in
// the message.
float NumberOf(const nlohmann::ordered_json& v, const char* what) {
    if (!v.is_number()) throw ArgumentException(std::string(what) + " must be a number");
    return v.get<float>();
}

Vector2 Vector2Of(const nlohmann::ordered_json& v) {
    if (!v.is_object()) throw ArgumentException("a texture scale or offset must be an object {\"x\", \"y\"}");
    // A missing axis reads as 0, for scales as well: {"x": 2} gives (2, 0), not (2, 1).
    return {NumberOf(v.value("x", nlohmann::ordered_json(0)), "x"),
            NumberOf(v.value("y", nlohmann::ordered_json(0)), "y")};
}

const nlohmann::ordered_json& ObjectMember(const nlohmann::ordered_json& doc, const char* key) {
    // Static because a reference to it is returned: an absent section then loops zero times in
    // Load.
    static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::object();
    auto it = doc.find(key);
    if (it == doc.end()) return kEmpty;
    if (!it->is_object()) throw ArgumentException(std::string("\"") + key + "\" must be an object");
    return *it;
}

}  // namespace

// Replaces an earlier value of the same kind only: a float and an int may share a name, each in
// its own map.
void Material::SetFloat(std::string_view p, float v) { floats_.insert_or_assign(std::string(p), v); }
float Material::GetFloat(std::string_view p) const { return Find(floats_, p, 0.0f); }
void Material::SetInt(std::string_view p, int v) { ints_.insert_or_assign(std::string(p), v); }
int Material::GetInt(std::string_view p) const { return Find(ints_, p, 0); }
void Material::SetColor(std::string_view p, Color v) { colors_.insert_or_assign(std::string(p), v); }
Color Material::GetColor(std::string_view p) const { return Find(colors_, p, Color::clear); }
void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> v) {
    textures_.insert_or_assign(std::string(p), std::move(v));
}
// Null means either unset or set to null; HasTexture tells them apart, since a null texture still
// has its entry.
std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    return Find(textures_, p, std::shared_ptr<Texture>());
}
void Material::SetTextureScale(std::string_view p, Vector2 v) { scales_.insert_or_assign(std::string(p), v); }
Vector2 Material::GetTextureScale(std::string_view p) const { return Find(scales_, p, Vector2::one); }
void Material::SetTextureOffset(std::string_view p, Vector2 v) {
    offsets_.insert_or_assign(std::string(p), v);
}
Vector2 Material::GetTextureOffset(std::string_view p) const { return Find(offsets_, p, Vector2::zero); }

// A name with only a scale or an offset counts too, even without a texture.
bool Material::HasProperty(std::string_view p) const {
    return HasFloat(p) || HasInt(p) || HasColor(p) || HasTexture(p) || scales_.count(std::string(p)) != 0 ||
           offsets_.count(std::string(p)) != 0;
}

std::vector<std::string> Material::GetPropertyNames() const {
    // The set merges names held in several maps and sorts them: "_MainTex" with a texture, a scale
    // and an offset is listed once.
    std::set<std::string> names;
    for (const auto& [k, v] : floats_) names.insert(k);
    for (const auto& [k, v] : ints_) names.insert(k);
    for (const auto& [k, v] : colors_) names.insert(k);
    for (const auto& [k, v] : textures_) names.insert(k);
    for (const auto& [k, v] : scales_) names.insert(k);
    for (const auto& [k, v] : offsets_) names.insert(k);
    return {names.begin(), names.end()};
}

// Each map is replaced, not merged, so properties the other material lacks disappear here. The
// name stays, and textures are shared, not duplicated.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    floats_ = other.floats_;
    ints_ = other.ints_;
    colors_ = other.colors_;
    textures_ = other.textures_;
    scales_ = other.scales_;
    offsets_ = other.offsets_;
}

std::shared_ptr<Material> AssetLoader<Material>::Load(const std::string& path) {
    auto document = Resources::ReadDocument(path);
    if (!document) return nullptr;
    try {
        const auto& doc = *document;
        if (!doc.is_object()) throw ArgumentException("a material is a JSON object");
        // Filled locally and returned only when complete, so a throw halfway leaves no partial
        // material behind.
        auto m = std::make_shared<Material>();
        m->name = Resources::AssetName(path);
        if (auto it = doc.find("shader"); it != doc.end()) {
            if (!it->is_string()) throw ArgumentException("\"shader\" must be a string");
            m->SetShader(it->get<std::string>());
        }
        for (const auto& [k, v] : ObjectMember(doc, "floats").items()) m->SetFloat(k, NumberOf(v, k.c_str()));
        for (const auto& [k, v] : ObjectMember(doc, "ints").items()) {
            // Stricter than floats: 1 passes, but 1.0 is stored as a floating-point number and
            // throws.
            if (!v.is_number_integer()) throw ArgumentException("\"" + k + "\" must be an integer");
            m->SetInt(k, v.get<int>());
        }
        for (const auto& [k, v] : ObjectMember(doc, "colors").items()) {
            if (!v.is_object()) throw ArgumentException("the colour \"" + k + "\" must be an object");
            const auto& colour = v;  // older clang cannot capture a structured binding in a lambda
            // A missing channel reads as 0, alpha included: {"r": 1} gives (1, 0, 0, 0), fully
            // transparent.
            auto channel = [&colour](const char* c) {
                return NumberOf(colour.value(c, nlohmann::ordered_json(0)), c);
            };
            m->SetColor(k, Color(channel("r"), channel("g"), channel("b"), channel("a")));
        }
        for (const auto& [k, v] : ObjectMember(doc, "textures").items()) {
            if (!v.is_string()) throw ArgumentException("the texture \"" + k + "\" must be a sprite path");
            m->SetTexture(k, Sprite::Load(v.get<std::string>())->texture());
        }
        for (const auto& [k, v] : ObjectMember(doc, "textureScales").items())
            m->SetTextureScale(k, Vector2Of(v));
        for (const auto& [k, v] : ObjectMember(doc, "textureOffsets").items())
            m->SetTextureOffset(k, Vector2Of(v));
        return m;
    } catch (const std::exception& e) {
        Resources::LogDamaged(path, e.what());
        return nullptr;
    }
}

}  // namespace engine
