#pragma once

#include "engine/runtime/GameObject.h"

// The shared interface pieces every game scene holds: the window canvas with its controller,
// the popup canvas, the particle canvas and the full-screen overlay template.
struct InterfaceBuilders {
    // Registers the object templates these pieces are made from ("ScreenEffectsManager");
    // safe to call again, as a later registration replaces the earlier one.
    static void RegisterTemplates();

    // The overlay: a screen-covering canvas drawn above everything, with a clear black image.
    static void BuildScreenEffectsManager(engine::GameObject& root);
    // The interface canvas carrying the window controller and the menu system; windows are
    // added under it by the scene before the controller wakes.
    static engine::GameObject* BuildInterfaceCanvas(engine::Transform* parent = nullptr);
    // The canvas spawned popups are placed under, drawn above the windows.
    static engine::GameObject* BuildPopupCanvas(engine::Transform* parent = nullptr);
    // "ParticleCanvas", the screen-space canvas flying particles live on, with their manager.
    static engine::GameObject* BuildParticleCanvas(engine::Transform* parent = nullptr);
    // The pools of the particles that fly payouts to their counters: coins, furniture tickets and
    // experience, each to the heads-up object it fills, and a tree's harvest to the storage.
    static void CreatePayoutParticlePools();
    // The pool "UITextParticleKey" of the amounts that rise and fade over the farm (a plot's
    // price, a tree's harvest).
    static void CreateFloatingTextPool();
    static void BuildFloatingText(engine::GameObject& root);
};
