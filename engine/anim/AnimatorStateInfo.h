#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What an animator is playing: the answer of Animator::GetCurrentAnimatorStateInfo.
namespace engine::anim {

struct AnimatorStateInfo {
    std::string name;           // the state's short name ("" when the animator plays nothing)
    int32_t shortNameHash = 0;  // Animator::StringToHash(name)
    int32_t fullPathHash = 0;   // Animator::StringToHash("Base Layer." + name)
    // Seconds played over the state's length: the integer part counts the loops done; a state
    // that does not loop goes on past 1 once its motion has ended. 1 for a state of length 0.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass of the motion
    float speed = 1.0f;   // the state's own speed
    bool loop = false;

    // The short name or the full path ("Base Layer.Idle").
    bool IsName(std::string_view stateName) const;
};

}  // namespace engine::anim
