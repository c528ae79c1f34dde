/*
 * Adds to an angle read once at Start and writes it back at every Update, replacing rotation set
 * elsewhere.
 */
#include "presentation/windows/Rotate.h"

#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

void Rotate::Start() { angle = transform()->eulerAngles(); }

void Rotate::Update() {
    angle.y += 100.0f * engine::Time::deltaTime();
    transform()->SetEulerAngles(angle);
}
