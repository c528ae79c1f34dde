/*
 * Runs the save store's initialization from a scene object's Awake.
 */
#include "core/save/SaveManagerInitializator.h"

#include "core/save/SaveManager.h"
#include "engine/runtime/GameObject.h"

void SaveManagerInitializator::Awake() { DuvorOvudoreva::SaveManager::Initialize(); }

// The whole object goes, sibling components included.
void SaveManagerInitializator::Start() { engine::Object::Destroy(gameObject()); }
