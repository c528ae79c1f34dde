#pragma once

namespace TesseraFramework::Utility {

// Marks an int field the editor offers as a choice of layers. No effect at run time.
struct LayerAttribute {};

}  // namespace TesseraFramework::Utility
