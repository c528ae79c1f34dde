/*
 * Hands out text ids by encoding a counter that is kept in the save store through SaveManager.
 * GenerateNewHashId advances the stored counter and encodes the result, while the two static
 * generators encode a number the caller already has and leave the counter alone. All of them share
 * one encoder, so equal numbers give equal texts.
 */
#include "core/time/SceneIDsManager.h"

#include "core/save/SaveManager.h"
#include "core/time/Hashids.h"
#include "engine/base/MathUtil.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

using DuvorOvudoreva::SaveManager;

namespace {

engine::Ref<SceneIDsManager>& InstanceRef() {
    static engine::Ref<SceneIDsManager> instance;
    return instance;
}

const engine::AutoReset kResetInstance{engine::QualifiedTypeName<SceneIDsManager>(),
                                       [] { InstanceRef().reset(); }};

std::string Encode(int32_t number) {
    // Its alphabet is shuffled from the salt once; a farm being laid asks thousands of ids.
    static const Hashids encoder(SceneIDsManager::kSalt, SceneIDsManager::kMinLength);
    return encoder.Encode(static_cast<int64_t>(number));
}

}  // namespace

SceneIDsManager* SceneIDsManager::Instance() {
    engine::Ref<SceneIDsManager>& instance = InstanceRef();
    // The holder object is built only while the reference is empty, so later calls return the same
    // component.
    if (!instance) {
        engine::GameObject* holder = engine::GameObject::Create("SceneIdsManager");
        instance = holder->AddComponent<SceneIDsManager>();
        engine::Object::DontDestroyOnLoad(holder);
    }
    return instance.get();
}

int32_t SceneIDsManager::IndexSceneID() const {
    return SaveManager::GetPersistentVariable<int32_t>(kCollection, kIndexSceneID, 0);
}

void SceneIDsManager::SetIndexSceneID(int32_t value) {
    SaveManager::SetPersistentVariable(kCollection, kIndexSceneID, value);
}

std::string SceneIDsManager::GenerateNewHashId() {
    // The new value is stored before it is encoded, so the next call starts beyond it. A new save
    // reads 0, stores 1 and encodes 1.
    SetIndexSceneID(engine::math::WrapAdd(IndexSceneID(), int32_t{1}));
    return GenerateHashId(IndexSceneID());
}

std::string SceneIDsManager::GenerateHashId(int32_t intID) { return Encode(intID); }

std::string SceneIDsManager::GenerateTagID(int32_t intTAG) { return Encode(intTAG); }
