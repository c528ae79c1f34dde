#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/SystemRandom.h"
#include "engine/base/TimeSpan.h"

// Named random streams that survive restarts: a block draws from a generator seeded with its
// stored seed, counts its steps, and takes a fresh seed once its regeneration period of game
// time has run out. Each block's state is the preference "RandomBlock_" + its name (a key, never
// a path). Main thread only.
class NimboRandom {
public:
    class Block {
    public:
        // The saved record, written to its preference by every setter.
        class SavedData {
        public:
            static constexpr std::string_view KeyPrefix = "RandomBlock_";

            SavedData() = default;
            // Reads "RandomBlock_" + key; empty starts a new record (seed 0, step 0, the minimum
            // date). A text that is not such a record is an engine::FormatException naming the
            // key, and the preference is left as it is.
            explicit SavedData(const std::string& key);

            // The preference key; setting it sets the plain name.
            std::string Key() const { return std::string(KeyPrefix) + key; }
            void Key(std::string name) { key = std::move(name); }
            int32_t Seed() const { return seed; }
            void Seed(int32_t value);
            int32_t LastStep() const { return lastStep; }
            void LastStep(int32_t value);
            const std::string& LastRegenerationDate() const { return lastRegenerationDate; }
            void LastRegenerationDate(std::string value);

            void Store() const;

        private:
            std::string key;
            int32_t seed = 0;
            int32_t lastStep = 0;
            std::string lastRegenerationDate;  // the save store's date text

        public:
            ENGINE_RECORD_INTRUSIVE(SavedData, key, seed, lastStep, lastRegenerationDate)
        };

        using PeriodFunction = std::function<engine::TimeSpan(engine::DateTime lastRegenerationDate)>;

        // Each constructor initialises the block: regenerationDateReached tells whether the
        // period had run out (a new block's has), then the block regenerates if so and seeds its
        // generator from the stored seed.
        // Period = the date - the stored last regeneration date.
        Block(std::string key, bool& regenerationDateReached, bool checkForRegenerationEveryStep,
              engine::DateTime dateForRegeneration);
        // Period = the function of the stored last regeneration date.
        Block(std::string key, bool& regenerationDateReached, bool checkForRegenerationEveryStep,
              const PeriodFunction& period);
        Block(std::string key, bool& regenerationDateReached, bool checkForRegenerationEveryStep,
              engine::TimeSpan timeBetweenRegeneration);

        const std::string& Key() const { return key_; }
        engine::TimeSpan TimeBetweenRegeneration() const { return timeBetweenRegeneration_; }
        bool CheckForRegenerationEveryStep() const { return checkForRegenerationEveryStep_; }

        SavedData& Data();
        int32_t Seed() { return Data().Seed(); }
        void Seed(int32_t value) { Data().Seed(value); }
        int32_t LastStep() { return Data().LastStep(); }
        void LastStep(int32_t value) { Data().LastStep(value); }
        engine::DateTime LastRegenerationDate();
        void LastRegenerationDate(const engine::DateTime& date);

        // Zero when the stored date is the minimum date or lies after the game's current time;
        // else what is left of the period, never below zero.
        engine::TimeSpan LeftTimeForRegeneration();
        // When the left time is zero: a new nine-digit seed from the engine's shared random
        // source, step 0, the game's current time as the regeneration date, and the generator
        // reseeded so that the stored seed and step describe the stream in use. Answers whether
        // it regenerated.
        bool CheckForRegeneration();
        // Restarts the stream from the stored seed and skips `step` values (negative is an
        // ArgumentOutOfRangeException); the next draw is the value after them.
        void SetSeedStep(int32_t step);

        // Each counts one step (stored), checks for regeneration when the every-step flag is
        // set, then draws.
        int32_t Next();
        int32_t Next(int32_t maxValue);
        double Value();
        // min + Next(max - min); max below min is an ArgumentOutOfRangeException.
        int32_t Range(int32_t min, int32_t max);

    private:
        void Initialize(bool& regenerationDateReached);
        void CountStep();

        std::string key_;
        engine::TimeSpan timeBetweenRegeneration_;
        bool checkForRegenerationEveryStep_ = false;
        std::optional<engine::SystemRandom> randomGenerator_;
        SavedData savedData_;
        bool initialized_ = false;
    };

    // The registered block, or null.
    static std::shared_ptr<Block> GetBlock(const std::string& key);
    // Registers the block under its key, replacing an earlier one; null is an
    // ArgumentNullException.
    static void SetBlock(std::shared_ptr<Block> block);
    // Drops every registered block, as a restart does.
    static void Reset();

private:
    static inline std::map<std::string, std::shared_ptr<Block>, std::less<>> blocks;
};
