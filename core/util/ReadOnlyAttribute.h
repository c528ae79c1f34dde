#pragma once

namespace TesseraFramework::Utility {

// Marks a field the editor shows but does not let anyone change. No effect at run time.
struct ReadOnlyAttribute {};

}  // namespace TesseraFramework::Utility
