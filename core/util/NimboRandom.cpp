/*
 * Keeps named random streams whose seed, step count and last regeneration date live in a
 * preference. A block loads its record on first need, replaces the seed if the period has run out,
 * and only then builds its generator. Each draw stores the new step count, optionally checks the
 * period again, and then takes a value. The registry at the end shares blocks by key and is
 * separate from the saved records.
 */
#include "core/util/NimboRandom.h"

#include <limits>
#include <utility>

#include "core/save/SaveFormats.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Exceptions.h"
#include "engine/base/MathUtil.h"
#include "engine/base/Random.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

const engine::AutoReset kReset{engine::QualifiedTypeName<NimboRandom>(), [] { NimboRandom::Reset(); }};

}  // namespace

// ---- SavedData ----

NimboRandom::Block::SavedData::SavedData(const std::string& key) : key(key) {
    const std::string text = engine::PlayerPrefs::GetString(Key());
    if (text.empty()) {
        // The minimum date makes the left time zero, so a new block gets a real seed as soon as it
        // initialises. Nothing is stored until a setter runs.
        lastRegenerationDate = SaveFormats::FormatDate(engine::DateTime::MinValue);
        return;
    }
    SavedData read;
    std::string error;
    engine::DateTime ignored;
    if (!engine::JsonUtility::TryFromJson(text, read, &error)) {
        throw engine::FormatException("NimboRandom: \"" + Key() +
                                      "\" is not a random block record: " + error);
    }
    if (!SaveFormats::TryParseDate(read.lastRegenerationDate, ignored)) {
        throw engine::FormatException("NimboRandom: \"" + Key() + "\" holds no regeneration date");
    }
    // The key inside the text is not taken over, so the record keeps storing under the key it was
    // asked for.
    seed = read.seed;
    lastStep = read.lastStep;
    lastRegenerationDate = read.lastRegenerationDate;
}

void NimboRandom::Block::SavedData::Seed(int32_t value) {
    seed = value;
    Store();
}

void NimboRandom::Block::SavedData::LastStep(int32_t value) {
    lastStep = value;
    Store();
}

void NimboRandom::Block::SavedData::LastRegenerationDate(std::string value) {
    lastRegenerationDate = std::move(value);
    Store();
}

// Writes the whole record. Each setter calls it, so one regeneration stores three times.
void NimboRandom::Block::SavedData::Store() const {
    engine::PlayerPrefs::SetString(Key(), engine::JsonUtility::ToJson(*this));
}

// ---- Block ----

NimboRandom::Block::Block(std::string key, bool& regenerationDateReached, bool checkForRegenerationEveryStep,
                          engine::DateTime dateForRegeneration)
    : key_(std::move(key)), checkForRegenerationEveryStep_(checkForRegenerationEveryStep) {
    // Last date on the 10th and a target on the 17th give seven days. A target at or before the
    // last date gives a period that has already run out.
    timeBetweenRegeneration_ = dateForRegeneration - LastRegenerationDate();
    Initialize(regenerationDateReached);
}

NimboRandom::Block::Block(std::string key, bool& regenerationDateReached, bool checkForRegenerationEveryStep,
                          const PeriodFunction& period)
    : key_(std::move(key)), checkForRegenerationEveryStep_(checkForRegenerationEveryStep) {
    if (!period) throw engine::ArgumentNullException("period: the regeneration period function is empty");
    timeBetweenRegeneration_ = period(LastRegenerationDate());
    Initialize(regenerationDateReached);
}

NimboRandom::Block::Block(std::string key, bool& regenerationDateReached, bool checkForRegenerationEveryStep,
                          engine::TimeSpan timeBetweenRegeneration)
    : key_(std::move(key)),
      timeBetweenRegeneration_(timeBetweenRegeneration),
      checkForRegenerationEveryStep_(checkForRegenerationEveryStep) {
    Initialize(regenerationDateReached);
}

void NimboRandom::Block::Initialize(bool& regenerationDateReached) {
    // Must be read before the check below, which moves the date to now and so starts the period
    // afresh.
    regenerationDateReached = LeftTimeForRegeneration() == engine::TimeSpan::Zero;
    CheckForRegeneration();
    // Starts at the first value of the stored seed; the stored step count is not skipped here,
    // SetSeedStep does that.
    randomGenerator_.emplace(Seed());
}

NimboRandom::Block::SavedData& NimboRandom::Block::Data() {
    if (!initialized_) {
        // Read once per block. Later changes to the preference from elsewhere are not seen, and
        // the next setter overwrites them.
        savedData_ = SavedData(key_);
        initialized_ = true;
    }
    return savedData_;
}

engine::DateTime NimboRandom::Block::LastRegenerationDate() {
    return SaveFormats::ParseDate(Data().LastRegenerationDate());
}

void NimboRandom::Block::LastRegenerationDate(const engine::DateTime& date) {
    Data().LastRegenerationDate(SaveFormats::FormatDate(date));
}

engine::TimeSpan NimboRandom::Block::LeftTimeForRegeneration() {
    const engine::DateTime last = LastRegenerationDate();
    const engine::DateTime now = NTimeManager::CurrentTime();
    // A last date in the future means the clock went back; regenerating at once avoids a wait
    // longer than the period.
    if (last == engine::DateTime::MinValue || last > now) return engine::TimeSpan::Zero;
    // Pinned at the calendar's end: a period of centuries must not overflow the date.
    const int64_t end = std::min(engine::math::SaturatingAdd(last.Ticks(), timeBetweenRegeneration_.Ticks()),
                                 engine::DateTime::MaxTicks);
    // Last date at tick 1000, period 500 and now 1200 leave 300 ticks; from tick 1500 on the
    // answer is zero.
    const int64_t left = end - now.Ticks();
    return left > 0 ? engine::TimeSpan(left) : engine::TimeSpan::Zero;
}

bool NimboRandom::Block::CheckForRegeneration() {
    if (LeftTimeForRegeneration() != engine::TimeSpan::Zero) return false;
    int32_t seed = engine::Random::Range(1, 10);
    // The first digit is 1 to 9 and eight more are appended (4, then 7, gives 47), so the seed has
    // nine digits and at most 999999999 fits an int32.
    for (int digit = 1; digit < 9; ++digit) seed = seed * 10 + engine::Random::Range(0, 10);
    Seed(seed);
    LastStep(0);
    LastRegenerationDate(NTimeManager::CurrentTime());
    // Keeps the stream in use on the stored seed; before initialisation there is none yet.
    if (randomGenerator_) randomGenerator_.emplace(seed);
    return true;
}

void NimboRandom::Block::SetSeedStep(int32_t step) {
    if (step < 0)
        throw engine::ArgumentOutOfRangeException("step: must not be negative (" + std::to_string(step) +
                                                  ")");
    LastStep(0);
    randomGenerator_.emplace(Seed());
    // Calls the generator directly, so skipped values are neither counted nor checked for
    // regeneration. The cost grows with the step.
    for (int32_t i = 0; i < step; ++i) randomGenerator_->Next();
    LastStep(step);
}

void NimboRandom::Block::CountStep() {
    LastStep(engine::math::WrapAdd(LastStep(), 1));
    // A regeneration here restarted the stream at step 0; the draw about to be made is its first.
    if (checkForRegenerationEveryStep_ && CheckForRegeneration()) LastStep(1);
}

int32_t NimboRandom::Block::Next() {
    // Comes before the draw because it may replace the generator.
    CountStep();
    return randomGenerator_->Next();
}

int32_t NimboRandom::Block::Next(int32_t maxValue) {
    // Checked before the step is counted, so a refused call leaves the stored state unchanged.
    if (maxValue < 0) {
        throw engine::ArgumentOutOfRangeException("maxValue: must not be negative (" +
                                                  std::to_string(maxValue) + ")");
    }
    CountStep();
    return randomGenerator_->Next(maxValue);
}

double NimboRandom::Block::Value() {
    CountStep();
    return randomGenerator_->NextDouble();
}

int32_t NimboRandom::Block::Range(int32_t min, int32_t max) {
    // Taken in 64 bits: -2000000000 to 2000000000 spans 4000000000, which would overflow an int32
    // and is refused below. Equal bounds pass and still use up a step.
    const int64_t span = static_cast<int64_t>(max) - min;
    if (span < 0 || span > std::numeric_limits<int32_t>::max()) {
        throw engine::ArgumentOutOfRangeException("Range: " + std::to_string(min) + " .. " +
                                                  std::to_string(max) + " is not a range of a block");
    }
    return min + Next(static_cast<int32_t>(span));
}

// ---- registry ----

std::shared_ptr<NimboRandom::Block> NimboRandom::GetBlock(const std::string& key) {
    // Uses find, since indexing the map would insert a null block for an unknown key.
    auto it = blocks.find(key);
    return it != blocks.end() ? it->second : nullptr;
}

void NimboRandom::SetBlock(std::shared_ptr<Block> block) {
    if (!block) throw engine::ArgumentNullException("block: a random block is null");
    // The move is only a cast until the assignment runs, so Key() still reads a valid block.
    blocks[block->Key()] = std::move(block);
}

// Saved records stay, so a block built later under the same key continues from its stored seed.
void NimboRandom::Reset() { blocks.clear(); }
