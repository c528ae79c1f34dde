/*
 * Holds the texts that pools are looked up by, in two forms: std::string objects, which can be
 * changed at run time, and compile-time string views. Both work with PoolTable, which compares the
 * whole text.
 */
#pragma once

#include <string>
#include <string_view>

// The names the pools are registered under. Several texts differ from their field names; the
// texts are what counts.
struct PoolKeys {
    static inline std::string UICoinParticleKey = "UICoinParticle";
    static inline std::string UIGemParticleKey = "UIGemParticle";
    static inline std::string UITicketParticleKey = "UITicketParticle";
    static inline std::string UIHarvestableParticleKey = "UIHarvestableParticle";
    // The text is "UIStorageItem"; a lookup by the field's own name, "UIStorageItemPoolKey", would
    // miss this pool.
    static inline std::string UIStorageItemPoolKey = "UIStorageItem";
    static inline std::string UIExperiencePoolKey = "UIExperienceParticle";
    static inline std::string UIFurniBuyButtonPoolKey = "UIFurniBuyButtonPoolKey";
    static inline std::string UICropBuyButtonPoolKey = "UICropBuyButtonPoolKey";
    static inline std::string UIFlowerBuyButtonPoolKey = "UIFlowerBuyButtonPoolKey";
    static inline std::string UITreeBuyButtonPoolKey = "UITreeBuyButtonPoolKey";

    // Views need an explicit std::string where a function takes const std::string&, as
    // CreateTemplatePool does for its name.
    static constexpr std::string_view PlayerStandingAvatar = "PlayerStandingAvatar";
    static constexpr std::string_view PlayerSittingAvatar = "PlayerSittingAvatar";
    static constexpr std::string_view UITextParticleKey = "UITextParticleKey";
    static constexpr std::string_view UIBuySeedParticleKey = "UIBuySeedParticleKey";
    static constexpr std::string_view UnlockableFurniInBlock = "UnlockableFurniInBlockKey";
    static constexpr std::string_view UnlockableStandInBlock = "UnlockableStandInBlockKey";
};
