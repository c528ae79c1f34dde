#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/PersistentVariable.h"
#include "core/util/NimboSerializableDictionary.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine
namespace engine::ui {
class InputField;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Lexicana {
class LocalizeNimboRichLabel;
}

// Small components with which the trial scenes try the framework's services out. Nothing in the
// game holds or calls them.

// Reads and writes three test variables of collection "User".
class TestSaveManager : public engine::MonoBehaviour {
public:
    static PersistentVariable<std::string>& Name();
    static PersistentVariable<engine::DateTime>& Date();
    static PersistentVariable<int32_t>& Days();

    // The variable keypad 0 writes 0 into; set in the scene.
    VariableBase* test = nullptr;

    void ChangeVar();

    struct testBase1 {
        std::string idVariable, value;
        testBase1(std::string id, std::string v) : idVariable(std::move(id)), value(std::move(v)) {}
    };
    struct testBase2 {
        std::string idVariable;
        explicit testBase2(std::string id) : idVariable(std::move(id)) {}
    };
    struct testBase3 {
        std::string idVariable, value, data;
        testBase3(std::string id, std::string v, std::string d)
            : idVariable(std::move(id)), value(std::move(v)), data(std::move(d)) {}
    };
    struct testBase4 {
        std::string asd, qwe;
        testBase4(std::string a, std::string q) : asd(std::move(a)), qwe(std::move(q)) {}
    };

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

// Schedules a task on the game clock 5 s ahead and keeps its moment in a preference until it
// fires; shows facts of the day's time configuration.
class TimeTest : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> feedback;
    std::string prefKey = "TIME_MANAGER_TEST";

    void SetTimer();
    void OnTimeUp();
    void GetPeriodNameByBlock(int32_t index);
    void GetTotalDays();
    void GetArrangedInfo();
    void GetCurrentBlock();
    void GetTotalBlockByPeriod() {}

protected:
    void Start() override;

private:
    void Schedule(const engine::DateTime& when);
};

class LocalizationTest : public engine::MonoBehaviour {
public:
    engine::Ref<Lexicana::LocalizeNimboRichLabel> Text;

    void ChangeToRussian();
    void ChangeToJapanese();
    void ChangeToSpanish();
    void ChangeToEnglish();
    void ChangeToChineseSim();
    void ChangeToChineseTrad();
    void ChangeToGerman();
    void ChangeToFrench();
    void ChangeToMalay();
    void ChangeToPortuguese();
    void ChangeToKorean();
    void ChangeMaterialIndex(int32_t index);
    void GetCurrentLanguage();
};

// A rewarded video and an interstitial, outcomes to the log.
class test : public engine::MonoBehaviour {
public:
    void onClickRewarded(const std::string& placementName);
    void onClickInstertitial();
};

class AdsExample : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> feedback;

    void CallRewardedVideo();
    void CallInsterstitial();
    void CallOfferwall();

private:
    void Report(const std::string& text);
};

class ParticleManagerTest : public engine::MonoBehaviour {
public:
    std::string particleKey;
    int32_t particleAmount = 1;
    std::shared_ptr<engine::Sprite> particleSprite;
    engine::Ref<engine::GameObject> spawnPositionReference;

    void SpawnBunchOfParticles();
};

// Space captures the area `rect`, P the whole screen; the picture goes onto `exampleMaterial`.
class ScreenTakerExample : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::RectTransform> rect;
    std::shared_ptr<engine::Material> exampleMaterial;

    void PaintPicture(std::shared_ptr<engine::Texture2D> shotTexture);

protected:
    void Update() override;
};

class CurrencyTest : public engine::MonoBehaviour {
public:
    int32_t addedCoins = 5;
    int32_t removeCoins = 1;

    void AddCoins();
    void RemoveCoins();
};

// Placeholders of the trial scenes: their operations do nothing.
class SaveManagementTest : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::InputField> valueField;
    void OnClickLoad() {}
    void OnClickSave() {}
    void OnClickSync() {}
    void OnClickClear() {}
};

class TimerTest : public engine::MonoBehaviour {
public:
    TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData MyData;
    void GenerateTAG() {}
    void GetSaveTag() {}
};

class sheet {
public:
    const std::string& Name() const { return name; }
    void SetName(std::string v) { name = std::move(v); }
    const std::string& Gid() const { return gid; }
    void SetGid(std::string v) { gid = std::move(v); }
    const std::string& Guid() const { return guid; }
    void SetGuid(std::string v) { guid = std::move(v); }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool v) { enabled = v; }

    std::string name;
    std::string gid;
    std::string guid;
    bool enabled = false;
};
ENGINE_RECORD(sheet, name, gid, guid, enabled)

class SheetToScript {
public:
    std::string sheetURL;
    std::vector<sheet> sheets;
};
ENGINE_RECORD(SheetToScript, sheetURL, sheets)

// A table of values addressed by a row key and a column key.
template <class Row, class Column, class Value>
struct BidimensionalArray {
    std::vector<Row> rows;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> values;  // values[row][column]
    ENGINE_RECORD_INTRUSIVE(BidimensionalArray, rows, columns, values)
};

class arrayTest {
public:
    std::vector<int32_t> level;
    std::vector<int32_t> gacha_Monedas_Min;
    std::vector<int32_t> gacha_Monedas_Max;
    BidimensionalArray<int32_t, std::string, int32_t> dad;
    NimboSerializableDictionary<int32_t, std::string> test;
};
ENGINE_RECORD(arrayTest, level, gacha_Monedas_Min, gacha_Monedas_Max, dad, test)

struct MyClass {
    int32_t i = 0;
    std::string str;
};
ENGINE_RECORD(MyClass, i, str)
