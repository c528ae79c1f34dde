#include "engine/Modules.h"

#include "engine/anim/Animator.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Object.h"
#include "engine/storage/AssetTypes.h"
#include "engine/tilemap/Tile.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void RegisterModules() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // From the bottom up, so each module finds the ones below it in place.
    Object::NameLogContexts();
    Sprite::RegisterAddressablesLoader();
    // The frame stages, in the order the frame runs them; within a stage their own order
    // numbers decide, not this list.
    input::Input::RegisterFrameStages();
    ui::EventSystem::InstallGestureOverUiQuery();
    physics::PhysicsWorld::RegisterFrameStage();
    anim::Animator::RegisterFrameStage();
    anim::FeedbackPlayer::RegisterFrameStage();
    audio::AudioSource::RegisterFrameStage();
    audio::AudioMixer::RegisterFrameStage();
    audio::MusicPlayer::RegisterFrameStage();
    // Asset kinds by the "$type" their data files carry.
    AssetTypes::Register<tilemap::Tile>("Tile");
}

}  // namespace engine
