#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/TextAsset.h"
#include "engine/ui/Text.h"

// Shows one random loading tip: the keys are the comma-separated text of
// "LoadingTips/LoadingTipsKeys".
namespace Lexicana {

class LoadingTipsController : public engine::MonoBehaviour {
public:
    static constexpr const char* TipsAssetPath = "LoadingTips/LoadingTipsKeys";

    engine::Ref<engine::ui::Text> loadingTipsText;
    std::shared_ptr<engine::TextAsset> loadingKeys;
    std::vector<std::string> randomTips;

    void SetRandomTip();

protected:
    void Start() override;
};

}  // namespace Lexicana
