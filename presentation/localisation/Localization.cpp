/*
 * Looks up texts by key, fills in the forms inside them and keeps the language choice with its
 * fonts. The settings asset loads on the first Instance() call, which builds the code table, picks
 * the starting language and loads its texts. Get finds a key's text, then fills it from cached
 * pieces if it holds arguments alone, or else through repeated substitution passes.
 * SetSelectedLanguage saves the choice, swaps fonts and texts, then raises the event that
 * subscribers refresh on. The instance, the code table, the parse cache and successMatch are
 * shared state.
 */
#include "presentation/localisation/Localization.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <unordered_map>

#include "core/save/SaveManager.h"
#include "core/save/VariableBase.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Guid.h"
#include "engine/base/Regex.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/Object.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "presentation/localisation/LanguageDetect.h"

namespace Lexicana {

using DuvorOvudoreva::SaveManager;

namespace {

std::shared_ptr<Localization>& Loaded() {
    static std::shared_ptr<Localization> instance;
    return instance;
}

// The forms of a text as the first pass of a substitution finds them, kept per key. Most texts
// that hold forms hold only arguments ("Level {$1} reached!"): those are filled in one go from
// the pieces, without searching the text again. Each argument's value is frozen and the stretches
// between the forms held none when searched in the first pass, so a second pass would find
// nothing: the one go gives what the passes give.
struct ParsedText {
    // While argumentsOnly holds, the pieces cover the source without gaps, literals and arguments
    // taking turns, with a literal first and last even if it is empty. "Level {$1} reached!" gives
    // the literal 0 to 6, the argument 6 to 10 with number 1, and the literal 10 to 19.
    struct Piece {
        size_t begin = 0, end = 0;  // of the source: a literal stretch, or the form itself
        bool argument = false;
        int64_t number = 0;  // the argument's number; 0 when its digits name none
    };
    std::string source;  // the text parsed: another text of the key (a new language) is parsed anew
    bool argumentsOnly = true;
    std::vector<Piece> pieces;
};

// By key position, so the look-up that found the key's position finds its parse too.
std::vector<ParsedText>& ParsedTexts() {
    // Parsed may resize this vector, so a reference it returned is good only until its next call.
    static std::vector<ParsedText> parsed;
    return parsed;
}

// These are cleared together because the parses and the codes describe the index of the instance
// being dropped. The compiled pattern stays, as it depends on a constant alone.
const engine::AutoReset kReset{engine::QualifiedTypeName<Lexicana::Localization>(), [] {
                                   Loaded().reset();
                                   ParsedTexts().clear();
                                   Localization::languagesCodes().clear();
                                   Localization::successMatch = false;
                               }};

std::string Bracketed(std::string_view key) { return "[" + std::string(key) + "]"; }

// The substitution pattern, compiled once. UTF mode with Unicode properties, so \s and \d mean
// what they mean for the runtime's patterns; invalid UTF-8 in a text simply does not match.
const engine::Regex& Pattern() {
    static const engine::Regex pattern(Localization::SubstituteVariableRegexString,
                                       {.utf = true, .jit = true});
    return pattern;
}

// What one form is replaced by: a text, or nothing (the form is removed). `live` texts (those of
// text keys) are searched again in the next pass; values from variables and arguments, and the
// markers of unresolved forms, never are.
struct Replacement {
    std::optional<std::string> text;
    bool live = false;
    bool resolved = false;
};

// The first group that is not empty tells the kind of form: 1 is a text key, 2 a variable by GUID,
// 3 a variable by the two names in 4 and 5, 6 a global variable, and 7 the digits of an argument.
// What cannot be resolved becomes a marker in square brackets.
Replacement Resolve(const engine::RegexMatch& m, const LanguageObject* customLang,
                    const LocalizationValues& variables) {
    Replacement r;
    const std::array<std::string_view, 8> g{
        {{}, m.Group(1), m.Group(2), m.Group(3), m.Group(4), m.Group(5), m.Group(6), m.Group(7)}};
    if (!g[1].empty()) {
        const std::string_view key = g[1];
        Localization* settings = Loaded().get();
        if (settings == nullptr) {
            engine::Debug::Log("No existe un archivo de configuracion de Lexicana!!!!!");
        } else if (auto index = settings->IsConfigured() ? settings->Index()->IndexOf(key) : std::nullopt) {
            // A known key whose text is empty leaves r.text unset but still counts as resolved, so
            // its form vanishes instead of turning into a marker. The same happens when customLang
            // is null.
            const std::string* text = customLang ? customLang->GetText(*index) : nullptr;
            if (text) r.text = *text;
            r.live = true;
            r.resolved = true;
            return r;
        }
        r.text = "[%" + std::string(key) + "]";
        return r;
    }
    if (!g[2].empty()) {
        engine::Guid id;
        if (engine::Guid::TryParse(g[2], id) && SaveManager::ExistPersistentVariable(id)) {
            if (VariableBase* variable = SaveManager::GetPersistentVariableBase(id))
                r.text = variable->Value();
            r.resolved = true;
            return r;
        }
        r.text = "[$" + std::string(g[2]) + "]";
        return r;
    }
    if (!g[3].empty()) {
        if (SaveManager::ExistPersistentVariable(g[4], g[5])) {
            if (VariableBase* variable = SaveManager::GetPersistentVariableBase(g[4], g[5]))
                r.text = variable->Value();
            r.resolved = true;
            return r;
        }
        r.text = "[$" + std::string(g[3]) + "]";
        return r;
    }
    if (!g[6].empty()) {
        if (SaveManager::ExistVar(g[6])) {
            r.text = SaveManager::GetStringGlobalVar(g[6]);
            r.resolved = true;
            return r;
        }
        r.text = "[$" + std::string(g[6]) + "]";
        return r;
    }
    // The argument form. Digits beyond int range, or not ASCII ones, name no argument.
    const std::string_view digits = g[7];
    int64_t n = 0;
    // All the digits must be read: from_chars stops at a byte that fits no number and reports an
    // error on overflow, and either case leads to the marker.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    const bool parsed = error == std::errc() && end == digits.data() + digits.size();
    // Arguments count from 1: with two values {$2} takes variables[1], while {$3} and {$0} become
    // "[$3]" and "[$0]".
    if (parsed && n >= 1 && !variables.empty() && n <= static_cast<int64_t>(variables.size())) {
        r.text = variables[static_cast<size_t>(n - 1)].ToString();
        r.resolved = true;
        return r;
    }
    r.text = "[$" + std::string(digits) + "]";
    return r;
}

// A stretch of a text being filled in that came from a value or a marker: never searched again.
// An empty one still parts the live text around it.
struct Frozen {
    size_t begin, end;
};

// Adds the value at the end and records where it lies, so the list stays sorted and free of
// overlaps, as the pass loop needs. After "ab" the value "X" records 2 to 3, and a "Y" straight
// after it widens that to 2 to 4.
void AppendFrozen(std::string& text, std::vector<Frozen>& frozen, std::string_view value) {
    const size_t begin = text.size();
    text += value;
    // Touching frozen stretches read as one: no live text lies between them.
    if (!frozen.empty() && frozen.back().end == begin) {
        frozen.back().end = text.size();
    } else {
        frozen.push_back({begin, text.size()});
    }
}

const ParsedText& Parsed(int32_t position, const std::string& text) {
    auto& all = ParsedTexts();
    if (static_cast<size_t>(position) >= all.size()) all.resize(static_cast<size_t>(position) + 1);
    ParsedText& parsed = all[static_cast<size_t>(position)];
    // The closing literal is added for every text, so an empty list can only mean a slot that was
    // not parsed yet.
    if (!parsed.pieces.empty() && parsed.source == text) return parsed;
    parsed = ParsedText{text, true, {}};
    size_t cursor = 0;
    Pattern().ForEach(text, [&](const engine::RegexMatch& m) {
        const std::string_view digits = m.Group(7);
        if (digits.empty()) parsed.argumentsOnly = false;
        if (!parsed.argumentsOnly) return;
        int64_t n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        const bool named = error == std::errc() && end == digits.data() + digits.size() && n >= 1;
        parsed.pieces.push_back({cursor, m.Position(), false, 0});
        parsed.pieces.push_back({m.Position(), m.End(), true, named ? n : 0});
        cursor = m.End();
    });
    parsed.pieces.push_back({cursor, text.size(), false, 0});
    return parsed;
}

// The text filled in from the pieces, or nothing when the passes must run (forms other than
// arguments, or a result past the size cap, which the passes cut and warn about).
std::optional<std::string> FillArguments(const ParsedText& parsed, const LocalizationValues& variables) {
    if (!parsed.argumentsOnly) return std::nullopt;
    // With no argument given for any of its forms the text stays as it is, markers and all.
    const auto given = [&](const ParsedText::Piece& piece) {
        return piece.argument && piece.number >= 1 && piece.number <= static_cast<int64_t>(variables.size());
    };
    // So "{$3}" with one value comes back unchanged, whereas "{$1} of {$3}" with the value 5 gives
    // "5 of [$3]". SubstituteVariables treats its input the same way when nothing was resolved.
    if (std::none_of(parsed.pieces.begin(), parsed.pieces.end(), given)) return parsed.source;
    std::string out;
    out.reserve(parsed.source.size() + 8 * (parsed.pieces.size() / 2));
    for (const auto& piece : parsed.pieces) {
        const std::string_view stretch =
            std::string_view(parsed.source).substr(piece.begin, piece.end - piece.begin);
        if (!piece.argument) {
            out += stretch;
        } else if (piece.number >= 1 && piece.number <= static_cast<int64_t>(variables.size())) {
            variables[static_cast<size_t>(piece.number - 1)].AppendTo(out);
        } else {
            // The marker of an argument nobody gave: "{$3}" shows as "[$3]".
            out += "[$";
            // Drops the "{$" in front and the "}" behind: "{$12}" has 5 bytes, so 2 are taken from
            // offset 2, which leaves "12".
            out += stretch.substr(2, stretch.size() - 3);
            out += ']';
        }
    }
    // The same cap as in SubstituteVariables. The two must stay equal, or this way would accept a
    // text that the passes cut.
    if (out.size() > std::max(Localization::MaxSubstitutedBytes, 16 * parsed.source.size()))
        return std::nullopt;
    return out;
}

}  // namespace

// Maps each single code to its definition's place in the index. It is empty until FirstUseSetUp
// has run, so a caller needs Instance() first, as in LanguageButton::Draw.
std::unordered_map<std::string, int32_t>& Localization::languagesCodes() {
    static std::unordered_map<std::string, int32_t> codes;
    return codes;
}

// ---------------------------------------------------------------- instance

Localization* Localization::Instance() {
    if (Localization* loaded = Loaded().get()) return loaded;  // every look-up asks: keep it short
    if (!HasInstance()) {
        engine::Debug::LogError("Could not load Localization Settings from Resources");
        return nullptr;
    }
    return Loaded().get();
}

// Asking also loads: the first call that finds the asset keeps it and sets it up. A failed load is
// not remembered, so the next call tries again.
bool Localization::HasInstance() {
    if (!Loaded()) {
        auto asset = engine::Resources::Load<Localization>(AssetPath);
        if (!asset) return false;
        // Kept by us for the run: selection state lives in it.
        Loaded() = asset;
        // Runs after the instance is stored, so that code reached from the set-up which calls
        // Instance() gets this object instead of starting a second load.
        asset->FirstUseSetUp();
    }
    return Loaded() != nullptr;
}

void Localization::FirstUseSetUp() {
    auto& codes = languagesCodes();
    codes.clear();
    if (const IndexObject* index = Index()) {
        for (size_t i = 0; i < index->Language.size(); ++i) {
            // One definition may carry several codes: "es,es-ES" at place 2 maps both "es" and
            // "es-ES" to 2.
            for (auto& code : engine::text::Split(index->Language[i].languageCode, ',')) {
                if (!codes.emplace(code, static_cast<int32_t>(i)).second) {
                    // Two definitions claiming one code: the table cannot say which is meant.
                    throw engine::ArgumentException("The language code \"" + code +
                                                    "\" is defined twice in the localisation index");
                }
            }
        }
    }

    // Carries over the older preference, which names a language by enum member: "Spanish" becomes
    // "es" under preferenceKey. It replaces any value already there, and the old keys are deleted
    // so that this happens once.
    if (engine::PlayerPrefs::HasKey("currentLanguage")) {
        engine::PlayerPrefs::SetString(preferenceKey,
                                       ConvertOldLanguage(engine::PlayerPrefs::GetString("currentLanguage")));
        engine::PlayerPrefs::DeleteKey("currentLanguage");
        engine::PlayerPrefs::DeleteKey("SAVED_LANGUAGE");
    }

    int32_t chosen = fallbackLanguage;
    const std::string saved = engine::PlayerPrefs::GetString(preferenceKey);
    // A saved code wins if the index defines it, then the detected one, then the fallback.
    // Detection runs only when the saved code fails. count comes before codes[...] because
    // operator[] would insert an unknown code with the value 0.
    if (engine::PlayerPrefs::HasKey(preferenceKey) && codes.count(saved) != 0) {
        chosen = codes[saved];
    } else if (const auto detected = LanguageDetect::GetISODetected(); codes.count(detected) != 0) {
        chosen = codes[detected];
    }
    SetSelectedLanguage(chosen);

    // SetSelectedLanguage returns early when the chosen number is already selected, so the texts
    // and fonts are loaded here whichever way that call went.
    if (const auto* definition = Definition(selectedLanguage)) {
        engine::Debug::Log(definition->languageEnName);
        selectedLanguageObject = LoadLanguageObject(selectedLanguage);
        if (selectedLanguageObject) {
            engine::Debug::Log(selectedLanguageObject->language);
            CurrentTMPFont = LoadTMPFont(CurrentTMPFont, selectedLanguageObject->fontTMP);
            CurrentFontMaterial = LoadTMPMaterial(CurrentFontMaterial, selectedLanguageObject->fontTMP);
            CurrentFont = LoadFont(CurrentFont, selectedLanguageObject->fontTTF);
        } else {
            engine::Debug::LogError("Lexicana: no texts for the language \"" + definition->languageCode +
                                    "\"");
        }
    }
}

const IndexObject::LanguageDefinition* Localization::Definition(int32_t index) const {
    const IndexObject* idx = Index();
    if (idx == nullptr || index < 0 || static_cast<size_t>(index) >= idx->Language.size()) return nullptr;
    return &idx->Language[static_cast<size_t>(index)];
}

// The fallback's texts are already referenced by this object and need no load by path. For the
// others the whole code text names the asset: "es,es-ES" is appended to the prefix as it stands,
// not cut to "es". An index without a definition gives null.
std::shared_ptr<LanguageObject> Localization::LoadLanguageObject(int32_t index) const {
    if (index == fallbackLanguage) return fallbackLanguageObject.shared();
    const auto* definition = Definition(index);
    if (definition == nullptr) return nullptr;
    return engine::Resources::Load<LanguageObject>(std::string(LanguageAssetPrefix) +
                                                   definition->languageCode);
}

// ---------------------------------------------------------------- look-up

std::string Localization::Get(std::string_view key, const LocalizationValues& variables) {
    bool fallbackText = false;
    return Get(key, fallbackText, false, variables);
}

std::string Localization::Get(std::string_view key, bool onlyFalback, const LocalizationValues& variables) {
    bool fallbackText = false;
    return Get(key, fallbackText, onlyFalback, variables);
}

std::string Localization::Get(std::string_view key, bool& fallbackText, bool onlyFalback,
                              const LocalizationValues& variables) {
    IndexObject::KeyHint hint;
    return Get(key, hint, fallbackText, onlyFalback, variables);
}

// The look-up that the other Get overloads end in. A text without an opening brace is returned as
// it is, one with arguments alone is filled from its cached pieces, and the rest goes through the
// passes. Without settings, an index or the key, the answer is the key in brackets: "shop_title"
// gives "[shop_title]".
std::string Localization::Get(std::string_view key, IndexObject::KeyHint& hint, bool& fallbackText,
                              bool onlyFalback, const LocalizationValues& variables) {
    fallbackText = false;
    Localization* settings = Instance();
    const IndexObject* keys = settings != nullptr ? settings->Index() : nullptr;
    if (keys != nullptr) {
        if (const int32_t index = keys->PositionOf(key, hint); index >= 0) {
            // Read in place: the language objects outlive the look-up.
            if (const std::string* text = keys->TextAt(index, key, onlyFalback, &fallbackText)) {
                if (text->find('{') == std::string::npos) {
                    successMatch = false;
                    return *text;
                }
                if (auto filled = FillArguments(Parsed(index, *text), variables)) {
                    successMatch = false;  // as after the passes: the last one found nothing
                    return std::move(*filled);
                }
                return SubstituteVariables(*text, false, variables);
            }
            return SubstituteVariables(Bracketed(key), false, variables);
        }
    }
    return Bracketed(key);
}

std::string Localization::GetFormat(std::string_view key, const LocalizationValues& arguments) {
    bool fallbackText = false;
    return GetFormat(key, fallbackText, arguments);
}

std::string Localization::GetFormat(std::string_view key, bool& fallbackText,
                                    const LocalizationValues& arguments) {
    // The look-up gets no values, so the arguments serve only the format step below; the forms for
    // text keys and variables have been dealt with by then.
    const std::string text = Get(key, fallbackText, false, {});
    if (key.empty() || arguments.empty()) return text;
    std::vector<engine::text::FormatArgument> erased;
    erased.reserve(arguments.size());
    for (const auto& a : arguments) erased.push_back(engine::text::FormatArgument::Of(a));
    try {
        return engine::text::FormatList(text, erased);
    } catch (const engine::FormatException& e) {
        // A translator's stray brace must not take the window down with it.
        engine::Debug::LogWarning("Lexicana: the text of " + std::string(key) + " is not a valid format (" +
                                  e.what() + "); shown unformatted");
        return text;
    }
}

bool Localization::KeyExist(std::string_view key) {
    Localization* settings = Instance();
    return settings != nullptr && settings->IsConfigured() && settings->Index()->KeyExist(key);
}

std::vector<std::string> Localization::GetKeys() {
    Localization* settings = Instance();
    if (settings == nullptr || !settings->IsConfigured()) return {};
    return settings->Index()->Keys;
}

bool Localization::CommandExist(std::string_view key) {
    Localization* settings = Instance();
    return settings != nullptr && settings->IsConfigured() && settings->parametersFile &&
           settings->Index()->GetParameters(key) != nullptr;
}

std::optional<std::string> Localization::GetCommand(std::string_view key, std::string_view command) {
    Localization* settings = Instance();
    if (settings == nullptr || !settings->IsConfigured()) return std::nullopt;
    return settings->Index()->GetParameter(key, command);
}

std::string Localization::GetAllText() {
    Localization* settings = Instance();
    if (settings == nullptr || !settings->selectedLanguageObject) return {};
    return settings->selectedLanguageObject->GetAllTexts();
}

// ---------------------------------------------------------------- substitution

std::string Localization::SubstituteVariables(std::string_view input, const LocalizationValues& variables) {
    return SubstituteVariables(input, false, variables);
}

std::string Localization::SubstituteVariables(std::string_view input, bool fallbackOnly,
                                              const LocalizationValues& variables) {
    // Reads Loaded() rather than Instance(), so choosing the language here starts no load. Before
    // the settings exist lang stays null, and a text key turns into a marker such as "[%key]".
    const Localization* settings = Loaded().get();
    const LanguageObject* lang = nullptr;
    if (settings != nullptr)
        lang = fallbackOnly ? settings->FallbackLanguageObject() : settings->SelectedLanguageObject();
    return SubstituteVariables(input, lang, variables);
}

// Works in passes, since the text of a text key can hold more forms. Say a form names a key whose
// text is "Level {$1}", and the one value is 5: pass 0 puts in "Level {$1}" as live text, pass 1
// replaces {$1} with a frozen "5", and pass 2 finds nothing and ends with "Level 5". Freezing
// keeps braces inside a value from being read as forms.
std::string Localization::SubstituteVariables(std::string_view input, const LanguageObject* customLang,
                                              const LocalizationValues& variables) {
    // Most texts hold no form at all; answer them without building anything.
    if (input.find('{') == std::string_view::npos) {
        successMatch = false;
        return std::string(input);
    }
    const auto& pattern = Pattern();
    // The text after the last pass that changed it (the input itself until then), and the
    // stretches of it that are never searched again; the rest is live, each live run searched as
    // a text of its own. A pass writes the next text only from its first form on.
    std::string text, nextText;
    std::vector<Frozen> frozen, nextFrozen;
    std::vector<std::pair<std::string, Replacement>> resolved;
    bool changed = false;
    bool first = true;
    // The limit on passes alone would not keep the size small: a key whose text names itself twice
    // doubles at each pass, which makes 1024 forms after ten. The factor of 16 lets the cap grow
    // with a long input.
    const size_t maxSize = std::max(MaxSubstitutedBytes, 16 * input.size());
    bool full = false;  // the size cap was reached: nothing more is added
    for (int32_t pass = 0;; ++pass) {
        const std::string_view current = first ? input : std::string_view(text);
        bool found = false;
        resolved.clear();
        size_t position = 0;
        // n frozen stretches leave n + 1 live runs, some possibly empty; the turn with f ==
        // frozen.size() takes the run up to the end of the text.
        for (size_t f = 0; f <= frozen.size(); ++f) {
            const size_t liveEnd = f < frozen.size() ? frozen[f].begin : current.size();
            const std::string_view live = current.substr(position, liveEnd - position);
            size_t cursor = 0;
            if (live.find('{') == std::string_view::npos) {
                // No form can start here.
            } else if (pass >= MaxSubstitutionPasses) {
                // This turn only looks: found stays false, so the loop ends after it with the text
                // as the last pass left it.
                if (pattern.IsMatch(live)) {
                    engine::Debug::LogWarning("Lexicana: text keys still nest after " +
                                              std::to_string(MaxSubstitutionPasses) +
                                              " passes; the text is shown as it stands");
                }
            } else {
                pattern.ForEach(live, [&](const engine::RegexMatch& m) {
                    if (full) return;
                    if (!found) {
                        found = true;
                        // Nothing before this live run was changed in this pass, so that text and
                        // its first f frozen stretches are copied with their offsets unchanged.
                        nextText.assign(current.substr(0, position));
                        nextFrozen.assign(frozen.begin(), frozen.begin() + static_cast<std::ptrdiff_t>(f));
                    }
                    const std::string_view form = m.Value();
                    // Each distinct form is resolved once per pass; a repeat reuses the entry
                    // found here.
                    size_t at = 0;
                    while (at < resolved.size() && resolved[at].first != form) ++at;
                    if (at == resolved.size())
                        resolved.emplace_back(std::string(form), Resolve(m, customLang, variables));
                    const Replacement& r = resolved[at].second;
                    nextText.append(live.substr(cursor, m.Position() - cursor));
                    // A form without a text is removed and leaves no frozen mark, so the live text
                    // on both sides of it becomes one run for the next pass.
                    if (r.text) {
                        if (r.live) {
                            nextText += *r.text;
                        } else {
                            AppendFrozen(nextText, nextFrozen, *r.text);
                        }
                    }
                    // Markers alone do not count: if nothing is ever resolved the input goes back
                    // as it came, "{$2}" and not "[$2]".
                    changed = changed || r.resolved;
                    cursor = m.End();
                    if (nextText.size() > maxSize) {
                        full = true;
                        engine::Debug::LogWarning("Lexicana: the text of the key \"" +
                                                  std::string(m.Group(1).empty() ? m.Value() : m.Group(1)) +
                                                  "\" grows past " + std::to_string(maxSize) +
                                                  " bytes; it is shown as far as it was built");
                    }
                });
            }
            if (full) break;
            if (found) {
                // The tail of the run and the frozen stretch after it are carried over, and
                // AppendFrozen records the stretch at its new offset. Until a pass finds its first
                // form nothing is copied here, since the prefix copy above takes it along.
                nextText.append(live.substr(cursor));
                if (f < frozen.size()) {
                    const Frozen& stretch = frozen[f];
                    AppendFrozen(nextText, nextFrozen,
                                 current.substr(stretch.begin, stretch.end - stretch.begin));
                }
            }
            if (f < frozen.size()) position = frozen[f].end;
        }
        // The loop goes on until a pass finds no form, so this ends up false, except when the size
        // cap breaks off a pass.
        successMatch = found;
        if (full) {
            text = std::move(nextText);
            break;
        }
        if (!found) break;
        std::swap(text, nextText);
        std::swap(frozen, nextFrozen);
        first = false;
    }
    // Also covers an input in which the first pass matched nothing: text was never written then
    // and is still empty.
    if (!changed) return std::string(input);
    return text;
}

// A text within the limit is returned untouched. A longer one is cut into words at spaces and
// zero-width spaces, and words above the limit get zero-width spaces inside them.
std::string Localization::BreakWithInvisibleSpaces(std::string_view textToBreak, int32_t maxCharacterLength) {
    if (engine::text::Length(textToBreak) <= maxCharacterLength) return std::string(textToBreak);
    const char32_t zeroWidth = U'\u200B';
    std::vector<std::u32string> words{{}};
    for (char32_t c : engine::text::DecodeUtf8(textToBreak)) {
        if (c == U' ' || c == zeroWidth) {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    std::u32string out;
    for (size_t w = 0; w < words.size(); ++w) {
        std::u32string word = words[w];
        // A brace may belong to a substitution form, which a break put inside it would alter, so
        // such a word is not split.
        const bool holdsBraces =
            word.find(U'{') != std::u32string::npos || word.find(U'}') != std::u32string::npos;
        if (!holdsBraces) {
            const auto length = static_cast<int32_t>(word.size());
            if (maxCharacterLength > 0 && length > maxCharacterLength) {
                const int32_t parts = length / maxCharacterLength;
                if (parts >= 1) {
                    // Ten characters with a limit of 4 give 2 breaks and a step of 3. They go in
                    // at 3 and then at 7, as the break already inserted takes up a place, and the
                    // pieces are 3, 3 and 4 long.
                    const int32_t step = length / (parts + 1);
                    size_t position = static_cast<size_t>(step);
                    for (int32_t i = 0; i < parts && position <= word.size(); ++i) {
                        word.insert(position, 1, zeroWidth);
                        position += static_cast<size_t>(step) + 1;
                    }
                }
            }
            if (w > 0) word.insert(word.begin(), zeroWidth);
        }
        out += word;
    }
    std::string text;
    for (char32_t c : out) text += engine::text::EncodeUtf8(c);
    return text;
}

// ---------------------------------------------------------------- selection

void Localization::SetSelectedLanguage(int32_t value) {
    if (!IsConfigured()) {
        engine::Debug::LogWarning("Lexicana is not configurated.");
        return;
    }
    // An index past the definitions is refused like an unsupported one: there is nothing to load.
    if (!IsLanguageSupported(value) || Definition(value) == nullptr) {
        engine::Debug::LogWarning(std::to_string(value) + " is not a supported language.");
        return;
    }
    if (value == selectedLanguage) return;
    selectedLanguage = value;
    const auto& definition = *Definition(value);
    CurrentTMPFont = LoadTMPFont(CurrentTMPFont, definition.fontTMP);
    CurrentFontMaterial = LoadTMPMaterial(CurrentFontMaterial, definition.fontTMP);
    CurrentFont = LoadFont(CurrentFont, definition.fontTTF);

    // Only the first code is saved: "es,es-ES" is kept as "es", which FirstUseSetUp finds again in
    // the code table.
    const std::string code = engine::text::Split(definition.languageCode, ',').front();
    if (code.find("LANGUAGE_CODE") != std::string::npos) {
        engine::Debug::LogError("LANGUAGE_CODE is missing from localization sheet (WARNING)");
    } else {
        engine::PlayerPrefs::SetString(preferenceKey, code);
        // The choice is flushed at once, but off the frame: a disk flush is milliseconds.
        choiceSaved_ = engine::PlayerPrefs::SaveAsync();
    }
    // Releasing our hold is the unload; the fallback texts stay for the whole run.
    if (selectedLanguageObject && selectedLanguageObject != fallbackLanguageObject.shared())
        selectedLanguageObject.reset();
    selectedLanguageObject = LoadLanguageObject(value);
    // Comes last because subscribers read the new state at once: LanguageButton compares with
    // SelectedLanguage(), and LanguageDropdown asks for SelectedLanguageIndex().
    InvokeOnLocalize();
}

// An unsupported number selects the fallback here, whereas SetSelectedLanguage would refuse it and
// keep the current language.
void Localization::SelectLanguage(int32_t selected) {
    SetSelectedLanguage(IsLanguageSupported(selected) ? selected : fallbackLanguage);
}

void Localization::SelectLanguage(std::string_view code) {
    auto& codes = languagesCodes();
    auto it = codes.find(std::string(code));
    // An unknown code changes nothing and logs nothing, unlike an unsupported number in the
    // overload above.
    if (it != codes.end()) SetSelectedLanguage(it->second);
}

int32_t Localization::GetLanguageIndex(std::string_view code) const {
    auto& codes = languagesCodes();
    auto it = codes.find(std::string(code));
    return it != codes.end() ? it->second : fallbackLanguage;
}

bool Localization::IsLanguageSupported(int32_t index) const {
    return supportedLanguages.empty() ||
           std::find(supportedLanguages.begin(), supportedLanguages.end(), index) != supportedLanguages.end();
}

// Gives the place in the supported list, not in the index: with the list {4, 0, 2} and language 0
// selected it is 1. LanguageDropdown::OnValueChanged turns such a place back into a language. It
// is -1 when the selected language is not listed.
int32_t Localization::SelectedLanguageIndex() const {
    if (supportedLanguages.empty()) return selectedLanguage;
    auto it = std::find(supportedLanguages.begin(), supportedLanguages.end(), selectedLanguage);
    return it == supportedLanguages.end() ? -1 : static_cast<int32_t>(it - supportedLanguages.begin());
}

LanguageDirection Localization::GetLanguageDirection(int32_t index) const {
    const auto* definition = Definition(index);
    // Only the exact text "rtl" counts; another spelling, an empty text or an unknown index reads
    // as left to right.
    return definition != nullptr && definition->languageDirection == std::string_view("rtl")
               ? LanguageDirection::RightToLeft
               : LanguageDirection::LeftToRight;
}

std::vector<std::string> Localization::EnglishLanguageNames() const {
    return IsConfigured() ? Index()->EnglishLanguageNames(supportedLanguages) : std::vector<std::string>{};
}
std::vector<std::string> Localization::LocalizedLanguageNames() const {
    return IsConfigured() ? Index()->LocalizedLanguageNames(supportedLanguages) : std::vector<std::string>{};
}
std::vector<std::string> Localization::LanguageCodes() const {
    return IsConfigured() ? Index()->LanguageCodes(supportedLanguages) : std::vector<std::string>{};
}

std::string Localization::ConvertOldLanguage(std::string_view memberName) {
    const auto member = ParseSystemLanguage(memberName);
    if (!member) {
        engine::Debug::LogWarning("Lexicana: the saved language \"" + std::string(memberName) +
                                  "\" is no device language; English is used");
        return "en";
    }
    return ConvertOldLanguage(*member);
}

std::string Localization::ConvertOldLanguage(SystemLanguage member) {
    using L = SystemLanguage;
    // There is no default case, so a compiler that checks enum switches can point out a new member
    // without a code. Unknown leaves the switch and gives "en".
    switch (member) {
        case L::Afrikaans:
            return "af";
        case L::Arabic:
            return "ar";
        case L::Basque:
            return "eu";
        case L::Belarusian:
            return "by";
        case L::Bulgarian:
            return "bg";
        case L::Catalan:
            return "ca";
        case L::Chinese:
            return "zh";
        case L::Czech:
            return "cs";
        case L::Danish:
            return "da";
        case L::Dutch:
            return "nl";
        case L::English:
            return "en";
        case L::Estonian:
            return "et";
        case L::Faroese:
            return "fo";
        case L::Finnish:
            return "fi";
        case L::French:
            return "fr";
        case L::German:
            return "de";
        case L::Greek:
            return "el";
        // Hebrew here and Indonesian below give the older ISO codes "iw" and "in". Codes are
        // matched by exact text, so an index that lists only "he" or "id" does not match a
        // preference carried over from these members.
        case L::Hebrew:
            return "iw";
        case L::Hungarian:
            return "hu";
        case L::Icelandic:
            return "is";
        case L::Indonesian:
            return "in";
        case L::Italian:
            return "it";
        case L::Japanese:
            return "ja";
        case L::Korean:
            return "ko";
        case L::Latvian:
            return "lv";
        case L::Lithuanian:
            return "lt";
        case L::Norwegian:
            return "no";
        case L::Polish:
            return "pl";
        case L::Portuguese:
            return "pt";
        case L::Romanian:
            return "ro";
        case L::Russian:
            return "ru";
        case L::SerboCroatian:
            return "sh";
        case L::Slovak:
            return "sk";
        case L::Slovenian:
            return "sl";
        case L::Spanish:
            return "es";
        case L::Swedish:
            return "sv";
        case L::Thai:
            return "th";
        case L::Turkish:
            return "tr";
        case L::Ukrainian:
            return "uk";
        case L::Vietnamese:
            return "vi";
        case L::ChineseSimplified:
            return "zh-Hans";
        case L::ChineseTraditional:
            return "zh-Hant";
        case L::Unknown:
            break;
    }
    return "en";
}

// Subscribes and refreshes at once: OnLocalize runs before this returns, so a subscriber must be
// ready for it when it calls. LanguageDropdown::Awake therefore binds its handler and fills its
// list first.
void Localization::AddOnLocalizeEvent(ILocalize* subscriber) {
    if (subscriber == nullptr) return;
    auto it = subscribers_.find(subscriber);
    if (it != subscribers_.end() && !it->second.IsAlive()) {
        // The entry of a destroyed component whose address a new one now has: its delegate is
        // dead and would never refresh the newcomer.
        Localize -= it->second;
        subscribers_.erase(it);
        it = subscribers_.end();
    }
    if (it != subscribers_.end()) {
        // Taken out here and put back below, so a subscriber added twice is still called once per
        // event.
        Localize -= it->second;
    } else {
        // Drop the entries of destroyed components now and then, so the table does not grow.
        for (auto s = subscribers_.begin(); s != subscribers_.end();) {
            if (!s->second.IsAlive()) {
                Localize -= s->second;
                s = subscribers_.erase(s);
            } else {
                ++s;
            }
        }
        auto handler = [subscriber] { subscriber->OnLocalize(); };
        // A scene component is held weakly: once destroyed, the event skips it.
        engine::Delegate<void()> delegate;
        // The cast goes across from the interface to the component's other base, so it finds the
        // engine object behind a subscriber that is one.
        if (auto* object = dynamic_cast<engine::Object*>(subscriber)) {
            delegate = engine::Delegate<void()>::Bind(object, handler);
        } else {
            // A subscriber that is no engine object is held by raw pointer, so it must call
            // RemoveOnLocalizeEvent before it is destroyed.
            delegate = engine::Delegate<void()>(handler);
        }
        it = subscribers_.emplace(subscriber, std::move(delegate)).first;
    }
    Localize += it->second;
    subscriber->OnLocalize();
}

// Hands the event the delegate that the table kept from the subscription. An unknown subscriber,
// null included, changes nothing.
void Localization::RemoveOnLocalizeEvent(ILocalize* subscriber) {
    auto it = subscribers_.find(subscriber);
    if (it == subscribers_.end()) return;
    Localize -= it->second;
    subscribers_.erase(it);
}

void Localization::InvokeOnLocalize() { Localize.Invoke(); }

// ---------------------------------------------------------------- fonts

namespace {

// "…/Resources/<asset path>.<extension>" -> "<asset path>"; the last "." ends it.
std::optional<std::string> ResourcePathOf(std::string_view fontPath) {
    const auto at = fontPath.find("Resources/");
    if (at == std::string_view::npos) return std::nullopt;
    // 10 is the length of "Resources/": in "Assets/Resources/Fonts/Main.asset" it is found at 7,
    // so the rest starts at 17 with "Fonts/Main.asset" and ends up as "Fonts/Main".
    const std::string_view rest = fontPath.substr(at + 10);
    const auto dot = rest.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, dot));
}

// "…/Resources/<folder>/<file>.asset" -> "<folder>/"
std::optional<std::string> ResourceFolderOf(std::string_view fontPath) {
    const auto at = fontPath.find("Resources/");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = fontPath.substr(at + 10);
    const auto asset = rest.rfind(".asset");
    if (asset == std::string_view::npos) return std::nullopt;
    // A file directly in the Resources folder has no slash here and yields nothing, so
    // LoadTMPMaterial returns null for it.
    const auto slash = rest.substr(0, asset).rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, slash + 1));
}

}  // namespace

// Null is an ordinary answer, for an empty path, one without a Resources folder or one the engine
// does not accept. The callers here assign it, so a language without a font clears the former one.
std::shared_ptr<engine::ui::Font> Localization::LoadTMPFont(const std::shared_ptr<engine::ui::Font>&,
                                                            std::string_view fontPath) {
    // The font handed in is let go by the caller's assignment; fallback fonts are held by the asset.
    if (fontPath.empty()) return nullptr;
    const auto path = ResourcePathOf(fontPath);
    if (!path || !engine::Resources::IsValidPath(*path)) return nullptr;
    return FontAsset::Load(*path);
}

std::shared_ptr<FontMaterialPack> Localization::LoadTMPMaterial(const std::shared_ptr<FontMaterialPack>&,
                                                                std::string_view fontPath) {
    if (fontPath.empty()) return nullptr;
    const auto folder = ResourceFolderOf(fontPath);
    if (!folder) return nullptr;
    // The pack is looked for beside the font: "Assets/Resources/Fonts/Main.asset" leads to
    // "Fonts/MaterialPack".
    const std::string path = *folder + "MaterialPack";
    if (!engine::Resources::IsValidPath(path)) return nullptr;
    return engine::Resources::Load<FontMaterialPack>(path);
}

std::shared_ptr<engine::ui::Font> Localization::LoadFont(const std::shared_ptr<engine::ui::Font>& fontToLoad,
                                                         std::string_view fontPath) {
    return LoadTMPFont(fontToLoad, fontPath);
}

}  // namespace Lexicana
