#pragma once

#include <string>
#include <string_view>
#include <vector>

// The project's sorting layers, drawn in list order ("Default" first). Renderers and canvases
// refer to a layer by id (stable for the run) or by name. The game's layers are "Default" and
// "UI"; scenes may add more with Add.
namespace engine {

class SortingLayer {
public:
    struct Layer {
        int id = 0;
        std::string name;
    };

    static const std::vector<Layer>& layers();
    // Appends a layer on top of the others and answers its id; an existing name answers its id.
    static int Add(std::string_view name);
    // 0 (Default) for an unknown name.
    static int NameToID(std::string_view name);
    // Empty for an unknown id.
    static std::string IDToName(int id);
    static bool IsValid(int id);
    // The layer's place in the drawing order (0 for Default; unknown ids count as Default).
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);

    // Back to "Default" and "UI".
    static void Reset();
};

}  // namespace engine
