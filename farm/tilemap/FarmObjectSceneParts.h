#pragma once

#include "core/records/Tile2DContent.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3Int.h"
#include "engine/runtime/GameObject.h"
#include "presentation/windows/MenuController.h"

// What the farm scene controller's files share: its two kinds of cell, the rule for where a plot
// fits and its menu windows by id.
namespace farm_scene {

using Content = TesseraFramework::Tilemap2D::Tile2DContent;

constexpr engine::Vector2Int Flat(engine::Vector3Int cell) { return {cell.x, cell.y}; }
constexpr engine::Vector3Int Wide(engine::Vector2Int cell) { return {cell.x, cell.y, 0}; }

// Plot, furniture, floor or something growing: no new plot fits here.
inline bool Occupied(Content content) {
    return TesseraFramework::Tilemap2D::SharesAny(content, Content::CantPlacePlot);
}

inline TesseraFramework::MenuController* Menus() {
    return engine::FindObjectOfType<TesseraFramework::MenuController>();
}

template <typename T>
T* Window(const char* id) {
    TesseraFramework::MenuController* menus = Menus();
    if (menus == nullptr || menus->menuWindowsDictionary.count(id) == 0) return nullptr;
    return dynamic_cast<T*>(menus->GetWindowByID(id));
}

inline bool WindowShowing(const char* id) {
    TesseraFramework::MenuController* menus = Menus();
    return menus != nullptr && menus->menuWindowsDictionary.count(id) != 0 && menus->IsWindowShowing(id);
}

}  // namespace farm_scene
