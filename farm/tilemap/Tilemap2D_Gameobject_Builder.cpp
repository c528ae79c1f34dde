/*
 * Gives the smallest kind its inventory setter, which always throws, so BeginDrag cannot carry
 * this kind.
 */
#include "farm/tilemap/Tilemap2D_Gameobject_Builder.h"

#include "engine/base/Exceptions.h"

namespace TesseraFramework::Tilemap2D {

void Tilemap2D_ConcreteGameobject::SetInventoryItem(Tilemap2D_InventoryItem* /*item*/) {
    throw engine::NotImplementedException("Tilemap2D_ConcreteGameobject::SetInventoryItem");
}

}  // namespace TesseraFramework::Tilemap2D
