/*
 * Maps text keys to positions and reads texts and parameters at those positions from the objects
 * the Localization instance holds. Look-ups go from key to position through a hash table built
 * lazily from Keys, then from position to text, with the fallback language behind the selected
 * one. The table is cached in mutable members, so even const look-ups may write to the object.
 * Keys and definitions are appended at the end, which leaves earlier positions valid.
 */
#include "presentation/localisation/IndexObject.h"

#include <atomic>

#include "engine/base/Debug.h"
#include "presentation/localisation/Localization.h"

namespace Lexicana {

int32_t IndexObject::PositionOf(std::string_view key) const {
    const std::string* first = Keys.empty() ? nullptr : Keys.data();
    // Size and address of the first key together tell whether the table is stale: the address can
    // catch a list replaced by another of equal size. The count starts at the largest size_t, so
    // the first look-up builds even for an empty list. Keys must not be renamed in place, which
    // changes neither.
    if (indexedCount_ != Keys.size() || indexedFirst_ != first) {
        keyIndex_.clear();
        // Sparse buckets: a key is mostly first in its bucket, so a look-up compares one key.
        keyIndex_.max_load_factor(0.25f);
        // Comes after the load factor, which it uses to size the table: 100 keys at 0.25 get at
        // least 400 buckets.
        keyIndex_.reserve(Keys.size());
        // The first of two equal keys wins, as a search from the start would find it.
        for (size_t i = 0; i < Keys.size(); ++i) keyIndex_.emplace(Keys[i], static_cast<int32_t>(i));
        indexedCount_ = Keys.size();
        indexedFirst_ = first;
        // One counter shared by all indexes, starting at 1 for the first build, so no two builds
        // get the same number.
        static std::atomic<uint64_t> builds{0};
        indexedKeys_ = ++builds;
    }
    auto it = keyIndex_.find(key);
    return it == keyIndex_.end() ? -1 : it->second;
}

int32_t IndexObject::PositionOf(std::string_view key, KeyHint& hint) const {
    const std::string* first = Keys.empty() ? nullptr : Keys.data();
    // A position found among the same keys is still the first of its key: no need to ask the
    // table again when the key is still there.
    if (hint.keys == indexedKeys_ && indexedCount_ == Keys.size() && indexedFirst_ == first &&
        hint.position >= 0 && static_cast<size_t>(hint.position) < Keys.size() &&
        Keys[static_cast<size_t>(hint.position)] == key)
        return hint.position;
    // The look-up comes first because it may rebuild the table and change indexedKeys_. A missing
    // key stores -1, which the check above refuses, so it is searched again each time.
    hint.position = PositionOf(key);
    hint.keys = indexedKeys_;
    return hint.position;
}

std::string IndexObject::GetKey(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Keys.size()) return {};
    return Keys[static_cast<size_t>(index)];
}

std::string IndexObject::GetText(std::string_view key, bool fallbackOnly, bool* fromFallback) const {
    if (fromFallback) *fromFallback = false;
    const auto index = IndexOf(key);
    // An unknown key and a key without a usable text end alike: "Play" gives "[Play]".
    const std::string* text = index ? TextAt(*index, key, fallbackOnly, fromFallback) : nullptr;
    return text ? *text : "[" + std::string(key) + "]";
}

const std::string* IndexObject::TextAt(int32_t index, std::string_view key, bool fallbackOnly,
                                       bool* fromFallback) const {
    if (fromFallback) *fromFallback = false;
    const Localization* settings = Localization::Instance();
    const LanguageObject* selected = settings ? settings->SelectedLanguageObject() : nullptr;
    const LanguageObject* fallback = settings ? settings->FallbackLanguageObject() : nullptr;
    const std::string* text = selected ? selected->GetText(index) : nullptr;
    // With fallbackOnly a selected text is passed over, and the answer is null when the fallback
    // has none.
    if (text && !fallbackOnly) return text;
    const std::string* fallbackText = fallback ? fallback->GetText(index) : nullptr;
    // Warns whenever the selected language lacks the text, even when no fallback text is found;
    // the message then ends empty.
    if (!text) {
        engine::Debug::LogWarning("Could not find key " + std::string(key) + " for current language " +
                                  std::to_string(settings ? settings->SelectedLanguage() : 0) +
                                  ". Falling back to " +
                                  std::to_string(settings ? settings->FallbackLanguage() : 0) + " with " +
                                  (fallbackText ? *fallbackText : std::string()));
    }
    if (fallbackText) {
        if (fromFallback) *fromFallback = true;
        return fallbackText;
    }
    return nullptr;
}

const std::vector<std::string>* IndexObject::GetParameters(std::string_view key) const {
    const auto index = IndexOf(key);
    if (!index) return nullptr;
    const Localization* settings = Localization::Instance();
    const ParametersObject* params = settings ? settings->parametersFile.get() : nullptr;
    // Null covers an unknown key, no settings instance and no parameter file alike.
    return params ? params->GetParameters(*index) : nullptr;
}

std::optional<std::string> IndexObject::GetParameter(std::string_view key,
                                                     std::string_view keyParameter) const {
    const auto index = IndexOf(key);
    if (!index) return std::nullopt;
    const Localization* settings = Localization::Instance();
    const ParametersObject* params = settings ? settings->parametersFile.get() : nullptr;
    return params ? params->GetParameter(*index, keyParameter) : std::nullopt;
}

bool IndexObject::IsLineBreak(std::string_view text) {
    // A "\r\n" pair has two characters and answers false.
    if (text.size() == 1) return text[0] == '\r' || text[0] == '\n';
    return text == "\n";  // the platform's line break is a lone line feed here
}

template <class Field>
std::vector<std::string> IndexObject::Names(const std::vector<int32_t>& supported, Field field) const {
    std::vector<std::string> names;
    if (supported.empty()) {
        for (const auto& definition : Language) names.push_back(definition.*field);
    } else {
        // Skipped indexes shorten the result: {0, 7, 1} with three definitions gives two names, so
        // positions in it need not match those in supported.
        for (int32_t index : supported) {
            // A supported index past the definitions names nothing to show.
            if (index >= 0 && static_cast<size_t>(index) < Language.size())
                names.push_back(Language[static_cast<size_t>(index)].*field);
        }
    }
    return names;
}

std::vector<std::string> IndexObject::EnglishLanguageNames(const std::vector<int32_t>& supported) const {
    return Names(supported, &LanguageDefinition::languageEnName);
}
std::vector<std::string> IndexObject::LocalizedLanguageNames(const std::vector<int32_t>& supported) const {
    return Names(supported, &LanguageDefinition::languageOrig);
}
std::vector<std::string> IndexObject::LanguageCodes(const std::vector<int32_t>& supported) const {
    return Names(supported, &LanguageDefinition::languageCode);
}

void IndexObject::AddLanguage() { Language.emplace_back(); }
void IndexObject::AddLanguage(std::string isoCode) { Language.emplace_back(std::move(isoCode)); }
void IndexObject::AddLanguage(std::string isoCode, std::string name, std::string origName,
                              std::string languageDirection, std::string fontTTF, std::string fontTMP) {
    Language.emplace_back(std::move(isoCode), std::move(name), std::move(origName),
                          std::move(languageDirection), std::move(fontTTF), std::move(fontTMP));
}

bool IndexObject::AddKey(const std::string& key) {
    if (KeyExist(key)) {
        engine::Debug::Log("Key " + key + " already exist");
        return false;
    }
    // The new key's position is the old size; the change in size makes the next look-up rebuild
    // the table.
    Keys.push_back(key);
    return true;
}

}  // namespace Lexicana
