/*
 * Maps a part type to the matching field of a profile or the matching list of the style catalogue.
 * A profile stores only style names; GetPlayerPartsByStyle turns such a name into the shared style
 * object, and StylesOf lists the choices for a type. The switches have to stay in step: a new part
 * type needs a case in each of them.
 */
#include "progression/profile/PlayerProfile.h"

namespace {
// StyleOf returns a reference, so its fallback must be an object that outlives the call.
const std::string kEmpty;

// Searches from the front, so the first of two styles with the same name wins. Null entries are
// skipped, an unknown name gives null, and the match is returned as its base type.
template <class T>
std::shared_ptr<PlayerStyle> Find(const std::vector<std::shared_ptr<T>>& list, const std::string& name) {
    for (const auto& style : list)
        if (style && style->partStyleName == name) return style;
    return nullptr;
}

// Keeps the list's order and drops null entries; the styles themselves are shared, not copied.
template <class T>
void Append(std::vector<std::shared_ptr<PlayerStyle>>& out, const std::vector<std::shared_ptr<T>>& list) {
    for (const auto& style : list)
        if (style) out.push_back(style);
}
}  // namespace

// The reference points into the profile, so it shows later changes by SetStyleOf and must not
// outlive the profile.
const std::string& PlayerProfile::StyleOf(PlayerPartsType type) const {
    switch (type) {
        case PlayerPartsType::Hair:
            return playerHairStyle;
        case PlayerPartsType::HairColor:
            return playerHairColor;
        case PlayerPartsType::SkinColor:
            return playerSkinColorStyle;
        case PlayerPartsType::Clothing:
            return playerClothingStyle;
        case PlayerPartsType::Accesory:
            return playerAccesory;
        case PlayerPartsType::BackgroundColor:
            return playerBackgroundColor;
    }
    return kEmpty;
}

// Stores the name without checking that such a style exists; a type outside the switch changes
// nothing.
void PlayerProfile::SetStyleOf(PlayerPartsType type, std::string name) {
    switch (type) {
        case PlayerPartsType::Hair:
            playerHairStyle = std::move(name);
            break;
        case PlayerPartsType::HairColor:
            playerHairColor = std::move(name);
            break;
        case PlayerPartsType::SkinColor:
            playerSkinColorStyle = std::move(name);
            break;
        case PlayerPartsType::Clothing:
            playerClothingStyle = std::move(name);
            break;
        case PlayerPartsType::Accesory:
            playerAccesory = std::move(name);
            break;
        case PlayerPartsType::BackgroundColor:
            playerBackgroundColor = std::move(name);
            break;
    }
}

std::shared_ptr<PlayerStyle> PlayerStylesData::GetPlayerPartsByStyle(PlayerPartsType type,
                                                                     const std::string& styleName) const {
    switch (type) {
        case PlayerPartsType::Hair:
            return Find(hairStyles, styleName);
        case PlayerPartsType::HairColor:
            return Find(hairColors, styleName);
        case PlayerPartsType::SkinColor:
            return Find(skinColors, styleName);
        case PlayerPartsType::Clothing:
            return Find(clothStyles, styleName);
        case PlayerPartsType::Accesory:
            return Find(accesories, styleName);
        case PlayerPartsType::BackgroundColor:
            return Find(backgroundColors, styleName);
    }
    // Reached only for a type with no case above. A known type with an unknown name has already
    // returned null, so callers must handle null either way.
    return hairStyles.empty() ? nullptr : hairStyles.front();
}

// Builds a new list on each call, so the caller may reorder or trim it without touching the
// catalogue; a type with no case gives an empty one.
std::vector<std::shared_ptr<PlayerStyle>> PlayerStylesData::StylesOf(PlayerPartsType type) const {
    std::vector<std::shared_ptr<PlayerStyle>> out;
    switch (type) {
        case PlayerPartsType::Hair:
            Append(out, hairStyles);
            break;
        case PlayerPartsType::HairColor:
            Append(out, hairColors);
            break;
        case PlayerPartsType::SkinColor:
            Append(out, skinColors);
            break;
        case PlayerPartsType::Clothing:
            Append(out, clothStyles);
            break;
        case PlayerPartsType::Accesory:
            Append(out, accesories);
            break;
        case PlayerPartsType::BackgroundColor:
            Append(out, backgroundColors);
            break;
    }
    return out;
}
