/*
 * Moves the player's values between the store in memory and the preferences, and finds, changes
 * and lists variables on top of that store. The first call that needs the store starts it: the
 * definition asset is copied, its lookups are built, the saved table is read into it and a save in
 * the previous format is imported. Changes go into the store as text, and Serialize hands the
 * whole table to the preferences. A damaged table is copied aside before it is replaced; if that
 * fails, Serialize stays locked. The state of the run sits in S().
 */
#include "core/save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/save/DamagedSaveCopies.h"
#include "core/save/OldSave.h"
#include "core/save/OldSaveParser.h"
#include "core/save/SaveController.h"
#include "core/save/SaveTableText.h"
#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace DuvorOvudoreva {

namespace {

using TypeData = PersistentTypeData::TypeData;
using engine::PlayerPrefs;

struct State {
    // Also true when the definition asset could not be loaded, so it does not promise a store:
    // `held` has to be tested as well.
    bool initialized = false;
    // Owns the store. The raw pointers handed out by SaveScritableFile and the variable lookups
    // point into it and end with it.
    std::shared_ptr<SaveController> held;
    // One copy of a damaged save per run: a later copy would only hold our own rewrite.
    bool damagedKept = false;
    // A damaged table that could not be kept aside is never written over.
    bool tableLocked = false;
    // Records read in part, by the hash of the text reported: every read parses the text anew,
    // and the same damage is reported once.
    std::map<engine::Guid, size_t> partlyReadReported;
};

// Built at the first call, so its users do not depend on the order in which static objects are set
// up.
State& S() {
    static State s;
    return s;
}

// Puts the static state back to its start. The timers stop before the state is replaced: a write
// coming due afterwards would call Serialize, which starts the store again. The events are static
// too and would otherwise keep their old listeners.
const engine::AutoReset kReset{engine::QualifiedTypeName<DuvorOvudoreva::SaveManager>(), [] {
                                   SaveController::SaveTimer().Stop();
                                   SaveController::MaxWaitTimer().Stop();
                                   SaveController::dirty = false;
                                   S() = State{};
                                   SaveManager::OnNewSaveFileCreated.Clear();
                                   SaveManager::OnNewVariableAdded.Clear();
                                   SaveManager::OnNewVariablesAdded.Clear();
                                   SaveManager::OnSaveFileReInitialized.Clear();
                                   SaveManager::OnVariablesEdited.Clear();
                               }};

// Pause, focus loss and quit may be the last moment the game runs: pending values are written
// now and the preferences file is saved right after, whatever order the listeners run in.
void Flush() {
    // The test of `initialized` comes first because Serialize starts the store when needed; an
    // application that quits without having used the save should not load it just to write
    // nothing.
    if (!S().initialized || !SaveController::dirty) return;
    SaveManager::Serialize();
    PlayerPrefs::Save();
}
void FlushWhenPaused(bool paused) {
    if (paused) Flush();
}
// The flag has the opposite sense of the pause flag: here false means the player is leaving.
void FlushWhenUnfocused(bool focused) {
    if (!focused) Flush();
}
void FlushWhenQuitting() { Flush(); }

// Each handler is removed before it is added, so RestartCollection, which comes through here
// again, leaves one subscription per event and not a growing number of them.
void HookApplication() {
    engine::Application::pauseChanged -= &FlushWhenPaused;
    engine::Application::pauseChanged += &FlushWhenPaused;
    engine::Application::focusChanged -= &FlushWhenUnfocused;
    engine::Application::focusChanged += &FlushWhenUnfocused;
    engine::Application::quitting -= &FlushWhenQuitting;
    engine::Application::quitting += &FlushWhenQuitting;
}

// Saved texts can be huge; an error line shows their start.
std::string Excerpt(std::string_view text) {
    constexpr size_t kMax = 120;
    // A text of 500 bytes is shown as its first 120 bytes followed by "... (500 bytes)"; one of
    // 120 bytes or fewer is shown whole.
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// A stored text that does not read as its variable's own type would answer the default at every
// read and stay in the save for ever. It is named now, whether or not anything reads it during
// this run, and cleared, so the variable reads its default and the next save is clean; the
// caller keeps the damaged table aside first. Answers whether any was cleared.
bool ClearUnreadableValues(SaveController& store) {
    bool cleared = false;
    for (UserVariableBase& entry : store.UserValuesCollection) {
        engine::Guid id;
        // Entries without a text have nothing to check, and an id that is no GUID cannot lead to a
        // variable.
        if (!entry.value || !engine::Guid::TryParse(entry.idVariable, id)) continue;
        const VariableBase* variable = store.GetVariable(id);
        // A value whose variable is not defined has no type to be checked against; it stays in the
        // table untouched.
        if (variable == nullptr || SaveFormats::IsValidText(*entry.value, variable->IdType())) continue;
        const std::string type = PersistentTypeData::Name(variable->IdType());
        engine::Debug::LogError("SaveManager: the saved value of " + variable->FullPath() + " (" + type +
                                ") cannot be read: it is no " + type + " text; text \"" +
                                Excerpt(*entry.value) + "\"; the default is used");
        // The text goes but the entry stays: UserValuesCollectionID holds positions in this
        // vector, and erasing an element would shift the ones behind it.
        entry.value.reset();
        cleared = true;
    }
    return cleared;
}

// The flag is set after the copy has succeeded, so a failed attempt leaves a later report free to
// try again. Deserialize takes the answer as its permission to write over the table.
bool KeepDamaged(std::string_view text) {
    if (!DamagedSaveCopies::Keep(text)) return false;
    S().damagedKept = true;
    return true;
}

// Earlier versions kept one damaged copy inside the preferences; it becomes a file like the
// others, so the preferences file does not carry it for ever.
void MoveOldDamagedCopy() {
    if (!PlayerPrefs::HasKey(SaveManager::DamagedSavePlayerPref)) return;
    // The key is deleted once the file copy exists; when keeping it fails, the text stays in the
    // preferences for the next start.
    if (DamagedSaveCopies::Keep(PlayerPrefs::GetString(SaveManager::DamagedSavePlayerPref)))
        PlayerPrefs::DeleteKey(SaveManager::DamagedSavePlayerPref);
}

std::string OperationName(SaveManager::VarOperations op) {
    switch (op) {
        case SaveManager::VarOperations::Default:
            return "Default";
        case SaveManager::VarOperations::Assign:
            return "Assign";
        case SaveManager::VarOperations::Negate:
            return "Negate";
        case SaveManager::VarOperations::Add:
            return "Add";
        case SaveManager::VarOperations::Subtract:
            return "Subtract";
        case SaveManager::VarOperations::Multiply:
            return "Multiply";
        case SaveManager::VarOperations::Divide:
            return "Divide";
        case SaveManager::VarOperations::Module:
            return "Module";
    }
    // A value that is none of the enumerators is logged as its number.
    return std::to_string(static_cast<int32_t>(op));
}

bool IsNumber(TypeData type) {
    return type == TypeData::Int || type == TypeData::Float || type == TypeData::Double;
}

// Writes a numeric result in the variable's own text form. An Int holds whole numbers: a finite
// result beyond its range becomes the nearest bound (negating the minimum stores 2147483647).
// An infinite or NaN result is refused and the value kept: stored as a bound or as 0 it would
// silently turn 3 / 0 into -2147483648 coins.
bool WriteNumber(VariableBase& variable, double result) {
    // Callers let numeric types through and nothing else, so the default branch below stands for
    // Double. Answers false when the variable keeps its old value.
    switch (variable.IdType()) {
        case TypeData::Int: {
            // The fraction is cut, not rounded as SaveFormats::ToInt32 does: 7 / 2 gives 3.5 and
            // stores 3, and -3.5 stores -3.
            const double whole = std::trunc(result);
            if (!std::isfinite(whole)) {
                engine::Debug::LogError("The result " + engine::Convert::ToString(result) +
                                        " does not fit the Int " + variable.FullPath() + "; it keeps " +
                                        variable.Value());
                return false;
            }
            // Bounded while still a double, because casting a double outside the int range is
            // undefined. 2147483647 + 1 arrives as 2147483648.0 and is stored as 2147483647.
            const double bounded = std::clamp(whole, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                              static_cast<double>(std::numeric_limits<int32_t>::max()));
            variable.SetValueText(SaveFormats::ToText(static_cast<int32_t>(bounded)));
            return true;
        }
        // Narrowed first, so the text is the short form of a float: 0.1 + 0.2 is
        // 0.30000000000000004 as a double and is stored as "0.3" here.
        case TypeData::Float:
            variable.SetValueText(SaveFormats::ToText(static_cast<float>(result)));
            return true;
        default:
            variable.SetValueText(SaveFormats::ToText(result));
            return true;
    }
}

// Without a type filter all variables match.
bool OfType(const VariableBase& variable, const std::optional<std::type_index>& type) {
    return !type || variable.DataType() == type;
}

// The factor 2 leaves room for escaping to double the table, and 8 << 20 bytes (8 MiB) are set
// aside for the other preferences. Raising kMaxTableBytes beyond that stops the build here instead
// of producing a file that is too large.
static_assert(2 * SaveManager::kMaxTableBytes + (size_t{8} << 20) <= PlayerPrefs::kMaxFileBytes,
              "the preferences file must hold the largest table, escaped, and the other preferences");

}  // namespace

// ---- start-up and persistence ----

bool SaveManager::Initialized() { return S().initialized; }

// Cheap enough to stand at the head of the other methods. Calls made while the store is still
// loading return at once, because the flag is already set by then.
void SaveManager::Initialize() {
    if (!S().initialized) StartCollections();
}

// Builds the store and its lookups, then loads the values. A store that is already held is used
// again and just indexed anew; RestartCollection drops it first to get a fresh copy.
void SaveManager::StartCollections() {
    // The culture comes first, before a definition or a saved text is read.
    SaveFormats::Install();
    HookApplication();
    if (!S().held) {
        if (auto asset = GetSaveFileDefinition()) {
            // Our own copy: the asset store shares its instance, and the player's values must
            // not live in a cached asset.
            S().held = std::make_shared<SaveController>(*asset);
        }
    }
    SaveController* store = S().held.get();
    if (store == nullptr) {
        // Without definitions nothing can be read or written; the save on disk stays untouched.
        engine::Debug::LogError("SaveManager: the definition asset \"" + std::string(DefinitionAssetPath) +
                                "\" is missing; no persistent variable can be read or saved");
        // Counted as started all the same; otherwise each later call would look for the asset and
        // log the error again.
        S().initialized = true;
        return;
    }
    // The lookups are derived from the authored lists and rebuilt from empty, so no position from
    // an earlier indexing survives.
    store->Collections.CollectionsNames.clear();
    store->VariablesId.clear();
    store->VariablesStringId.clear();
    // Collections are indexed before the variables, because the next loop looks up the collection
    // each variable belongs to.
    for (size_t i = 0; i < store->Collections.Collections.size(); ++i)
        store->Collections.ReindexColection(store->Collections.Collections[i], static_cast<int32_t>(i));
    for (size_t i = 0; i < store->Variables.size(); ++i) {
        VariableBase& variable = store->Variables[i];
        // The zero GUID means "not found" in GetVariableID, so it must not become a key. Such a
        // variable can still be found by its authored id text.
        if (variable.IdVariable().IsEmpty()) {
            engine::Debug::LogError("SaveManager: the variable " + variable.FullPath() +
                                    " has no valid GUID (\"" + variable.StringIdVariable() + "\")");
        } else {
            // When two variables share a GUID, the later one in authored order takes the key.
            store->VariablesId.insert_or_assign(variable.IdVariable(), i);
        }
        store->VariablesStringId.insert_or_assign(variable.StringIdVariable(), i);
        // A variable that names an unknown collection is added to none here; the searches below
        // walk the collections, not this list.
        if (Collection* collection = store->Collections.GetCollection(variable.NameCollection()))
            collection->AddVarID(variable);
    }
    // Set before the values are read: Deserialize begins with Initialize, and with the flag still
    // false the two would call each other without end.
    S().initialized = true;
    Deserialize();
}

// Takes a fresh copy of the definitions and reads the values back from the preferences. Nothing is
// serialized first, so values still waiting for the debounce are dropped, and pointers into the
// former store must not be used afterwards.
void SaveManager::RestartCollection() {
    S().held.reset();
    S().initialized = false;
    StartCollections();
}

// Replaces the values in memory by those in the preferences. The old table is emptied first, so a
// missing or unreadable save leaves no values of the previous load behind.
void SaveManager::Deserialize() {
    Initialize();
    SaveController* store = S().held.get();
    if (store == nullptr) return;
    store->UserValuesCollection.clear();
    store->UserValuesCollectionID.clear();
    // The lock and the list of reported records belong to the text read before. `damagedKept` is
    // left alone because it counts for the whole run.
    S().tableLocked = false;
    S().partlyReadReported.clear();
    MoveOldDamagedCopy();
    if (PlayerPrefs::HasKey(CollectionPlayerPref)) {
        const std::string text = PlayerPrefs::GetString(CollectionPlayerPref);
        // A text over the limit is not handed to the parser at all; it gets an empty result and an
        // error text of its own.
        auto result = text.size() > kMaxTableBytes ? SaveTableText::ReadResult{} : SaveTableText::Read(text);
        if (text.size() > kMaxTableBytes)
            result.error = "it is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                           std::to_string(kMaxTableBytes);
        // Two grades of damage: here the text as a whole could not be read, while in the other
        // branch single problems are listed and the entries that were read are used.
        if (!result.parsed) {
            engine::Debug::LogError("SaveManager: \"CollectionN\" could not be read (" + result.error + ")");
        } else {
            for (const auto& problem : result.problems)
                engine::Debug::LogError("SaveManager: \"CollectionN\" " + problem);
        }
        // The entries and their index move together, since the index holds positions in exactly
        // this vector.
        store->UserValuesCollection = std::move(result.entries);
        store->UserValuesCollectionID = std::move(result.index);
        // Runs on the store, hence after the move, and before the damage is judged, because a
        // cleared value counts as damage too: its text is about to vanish from the table.
        const bool cleared = ClearUnreadableValues(*store);
        const bool damaged = !result.parsed || !result.problems.empty() || cleared;
        // The copy is made inside the condition, so the rewrite below is reached after it exists.
        // An undamaged table stops at the first operand and no copy is attempted.
        if (damaged && KeepDamaged(text)) {
            // Start from what could be read and write that, so the next start is clean.
            engine::Debug::LogError(std::string("SaveManager: the damaged \"CollectionN\" is kept beside the "
                                                "preferences; the game starts from ") +
                                    (result.parsed ? "the entries that could be read" : "an empty save"));
            // Written and saved to the file at once, without waiting for the debounce or the next
            // pause.
            Serialize();
            PlayerPrefs::Save();
        } else if (damaged) {
            // Never written over while no copy exists: nothing is saved this run.
            engine::Debug::LogError(
                "SaveManager: \"CollectionN\" is left as it is; nothing is saved this run");
            // From here Serialize returns without writing until Deserialize runs again; values
            // changed meanwhile live in memory.
            S().tableLocked = true;
        }
    } else {
        // No table yet, as at a first start: an empty one is written so that the key exists.
        Serialize();
    }
    // Comes last because the import serializes the whole table, which must hold the loaded values
    // by then.
    OldSave();
}

// Hands the whole table to the preferences as one text. Writing the file is a separate step:
// callers that need it at once follow with PlayerPrefs::Save. All the ways out that have a store
// stop the debounce and clear `dirty`, even when nothing was written, so a refused table is not
// tried again until the next change.
void SaveManager::Serialize() {
    Initialize();
    SaveController* store = S().held.get();
    if (store == nullptr) return;
    if (S().tableLocked) {
        SaveController::StopSaveTimer();
        return;
    }
    std::string text = SaveTableText::Write(store->UserValuesCollection);
    // The same limit as in Deserialize and RestoreBackup; the three have to agree, or a table
    // could be written that the next start refuses.
    if (text.size() > kMaxTableBytes) {
        // A table this large would not be read back; the last one handed over stays.
        engine::Debug::LogError("SaveManager: the table is " + std::to_string(text.size()) +
                                " bytes, more than the limit of " + std::to_string(kMaxTableBytes) +
                                "; it is not saved");
        SaveController::StopSaveTimer();
        return;
    }
    PlayerPrefs::SetString(CollectionPlayerPref, std::move(text));
    SaveController::StopSaveTimer();
}

// Unlike Serialize it does not start the store: without one there is nothing to write, and the
// call does nothing.
void SaveManager::SerializeIfStarted() {
    if (S().initialized && S().held) Serialize();
}

// The result is the instance shared through the asset store, so it must not be changed;
// StartCollections copies it before use.
std::shared_ptr<SaveController> SaveManager::GetSaveFileDefinition() {
    return engine::Resources::Load<SaveController>(DefinitionAssetPath);
}

// The way into the store for the lookups and searches. The first call starts it, and the result is
// null when the definition asset could not be loaded. The store stays the property of `held`, so
// do not delete the pointer or keep it across RestartCollection.
SaveController* SaveManager::SaveScritableFile() {
    Initialize();
    return S().held.get();
}

bool SaveManager::ExistCollection(std::string_view name) {
    SaveController* store = SaveScritableFile();
    return store != nullptr && store->Collections.CollectionExist(name);
}

void SaveManager::ReportUnreadable(const VariableBase& variable, const std::string& why, bool asOwnType) {
    if (!asOwnType) {
        // The caller's mistake, not damage: the saved text is fine for the variable's own type.
        engine::Debug::LogError("SaveManager: " + variable.FullPath() + " (" +
                                PersistentTypeData::Name(variable.IdType()) +
                                ") is read as another type: " + why + "; the default is used");
        return;
    }
    engine::Debug::LogError("SaveManager: the saved value of " + variable.FullPath() + " (" +
                            PersistentTypeData::Name(variable.IdType()) + ") cannot be read: " + why +
                            "; text \"" + Excerpt(variable.Value()) + "\"; the default is used");
    // The copy is taken from the preferences, not from the table in memory, and just while this
    // run has kept none. If keeping it fails, the next report tries again.
    if (!S().damagedKept && PlayerPrefs::HasKey(CollectionPlayerPref) &&
        KeepDamaged(PlayerPrefs::GetString(CollectionPlayerPref)))
        engine::Debug::LogError(
            "SaveManager: the whole text of \"CollectionN\" is kept beside the preferences");
}

void SaveManager::ReportPartlyRead(const VariableBase& variable, const std::vector<std::string>& unread) {
    const size_t hash = std::hash<std::string>{}(variable.Value());
    // The first report of a variable inserts its hash and goes on. The same text read again finds
    // an equal hash and returns; a changed text has another hash, is reported and replaces the
    // stored one.
    auto [reported, fresh] = S().partlyReadReported.try_emplace(variable.IdVariable(), hash);
    if (!fresh && reported->second == hash) return;
    reported->second = hash;
    for (const std::string& why : unread)
        engine::Debug::LogError("SaveManager: a member of the saved value of " + variable.FullPath() +
                                " cannot be read: " + why + "; it keeps its default, the rest is read");
    if (!S().damagedKept && PlayerPrefs::HasKey(CollectionPlayerPref) &&
        KeepDamaged(PlayerPrefs::GetString(CollectionPlayerPref)))
        engine::Debug::LogError(
            "SaveManager: the whole text of \"CollectionN\" is kept beside the preferences");
}

void SaveManager::ReportUndefinedWrite(const std::string& address) {
    engine::Debug::LogWarning("SaveManager: no variable is defined for \"" + Excerpt(address) +
                              "\"; the value was not saved");
}

// ---- definitions ----

VariableBase* SaveManager::GetPersistentVariableBase(const engine::Guid& id) {
    SaveController* store = SaveScritableFile();
    return store == nullptr ? nullptr : store->GetVariable(id);
}

VariableBase* SaveManager::GetPersistentVariableBase(std::string_view collection, std::string_view name) {
    SaveController* store = SaveScritableFile();
    if (store == nullptr) return nullptr;
    // Two steps, from the names to the GUID and from the GUID to the variable; the zero GUID says
    // that the first step found nothing.
    const engine::Guid id = store->GetVariableID(collection, name);
    return id.IsEmpty() ? nullptr : store->GetVariable(id);
}

// Accepts "collection:name" or the GUID text as authored; a colon decides which one it is.
VariableBase* SaveManager::GetPersistentVariableBase(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        std::string_view name = text.substr(colon + 1);
        // Whatever follows a second colon is ignored: "Shop:coins:x" looks for "coins" in "Shop".
        name = name.substr(0, name.find(':'));
        return GetPersistentVariableBase(text.substr(0, colon), name);
    }
    SaveController* store = SaveScritableFile();
    return store == nullptr ? nullptr : store->GetVariable(text);
}

bool SaveManager::ExistPersistentVariable(const engine::Guid& id) {
    SaveController* store = SaveScritableFile();
    return store != nullptr && store->ExistVariable(id);
}

bool SaveManager::ExistPersistentVariable(std::string_view collection, std::string_view name) {
    SaveController* store = SaveScritableFile();
    return store != nullptr && !store->GetVariableID(collection, name).IsEmpty();
}

bool SaveManager::ExistPersistentVariable(std::string_view text) {
    // Goes through the lookup above, so the same splitting of the address applies and both give
    // the same answer.
    if (text.find(':') != std::string_view::npos) return GetPersistentVariableBase(text) != nullptr;
    SaveController* store = SaveScritableFile();
    return store != nullptr && store->ExistVariable(text);
}

// ---- global values ----

std::map<std::string, SaveManager::GlobalVar, std::less<>>& SaveManager::GlobalVars() {
    static std::map<std::string, GlobalVar, std::less<>> vars;
    // Registered together with the map at its first use. The reset empties the map and does not
    // replace it, so references to the map itself stay valid.
    static const engine::AutoReset reset{engine::QualifiedTypeName<SaveManager>() + "::GlobalVars",
                                         [] { vars.clear(); }};
    return vars;
}

std::optional<std::string> SaveManager::GetStringGlobalVar(std::string_view name) {
    Initialize();
    auto it = GlobalVars().find(name);
    // A name that is unknown and a name that holds no value give the same answer; ExistVar tells
    // them apart, as it asks for the name alone.
    if (it == GlobalVars().end() || !it->second.value.has_value()) return std::nullopt;
    return it->second.text();
}

std::optional<std::type_index> SaveManager::GetGlobalType(std::string_view name) {
    Initialize();
    auto it = GlobalVars().find(name);
    if (it == GlobalVars().end() || !it->second.value.has_value()) return std::nullopt;
    return std::type_index(it->second.value.type());
}

bool SaveManager::ExistVar(std::string_view name) {
    Initialize();
    return GlobalVars().find(name) != GlobalVars().end();
}

void SaveManager::VariablesFromCodeUpdated() {
    Initialize();
    OnNewVariablesAdded.Invoke(VarOwner::SaveManagerCode);
}

// ---- backups ----

std::string SaveManager::MakeBackup() {
    Initialize();
    // Values still waiting for the debounce are handed over first, so the text is up to date. If
    // Serialize refuses the table, the backup is the text handed over last.
    if (SaveController::dirty) Serialize();
    return PlayerPrefs::GetString(CollectionPlayerPref);
}

std::string SaveManager::ExportSave() { return MakeBackup(); }

// Replaces the current save by the given table, then loads the first scene and asks the
// application to quit. On false, the save and the values in memory are as they were.
bool SaveManager::RestoreBackup(std::string_view text) {
    Initialize();
    // This reading is a check; its entries are thrown away and Deserialize reads the text again
    // from the preferences.
    auto check = text.size() > kMaxTableBytes ? SaveTableText::ReadResult{} : SaveTableText::Read(text);
    if (text.size() > kMaxTableBytes)
        check.error = "it is larger than the limit of " + std::to_string(kMaxTableBytes) + " bytes";
    // A text that cannot be read as a table is refused. One with single damaged entries is taken,
    // and Deserialize then reports them and keeps the copy.
    if (!check.parsed) {
        engine::Debug::LogError("SaveManager: the backup is not a saved table (" + check.error +
                                "); the current save is kept");
        return false;
    }
    PlayerPrefs::SetString(CollectionPlayerPref, text);
    PlayerPrefs::Save();
    // The values in memory have to follow before the quit below: the flush at quitting writes the
    // table in memory when it is dirty, and that would put the old values over the restored ones.
    Deserialize();
    engine::SceneManager::LoadScene(0);
    engine::Application::Quit();
    return true;
}

// ---- previous format ----

bool SaveManager::CheckCollection() {
    Initialize();
    return PlayerPrefs::HasKey(OldSavePlayerPref);
}

// Imports a save in the previous format if its key is present. Without the old definition asset it
// leaves everything as it is, and the key is found again at the next start.
void SaveManager::OldSave() {
    Initialize();
    if (!PlayerPrefs::HasKey(OldSavePlayerPref)) return;
    engine::Debug::Log("Exist");
    // Inside this class the plain name OldSave is the method; the leading :: picks the type.
    auto definition = engine::Resources::Load<::OldSave>(OldDefinitionAssetPath);
    engine::Debug::Log("Scriptble: " +
                       (definition ? engine::JsonUtility::ToJson(*definition) : std::string()));
    if (!definition) return;
    const std::string text = PlayerPrefs::GetString(OldSavePlayerPref);
    if (!OldSaveParser::OnParse(text, *definition)) {
        // Nothing could be read: the text stays where it is, and a copy goes beside it.
        PlayerPrefs::SetString(OldSaveBackup, text);
        engine::Debug::LogWarning("The old save \"Collection\" is kept where it is; a copy is in \"" +
                                  std::string(OldSaveBackup) + "\"");
        PlayerPrefs::Save();
        return;
    }
    engine::Debug::Log("Reading");
    Serialize();
    // The text is stored under the backup key before its own key is deleted, so RestoreOldSave can
    // bring it back. The single Save at the end takes the new table, the copy and the deletion to
    // the file together.
    PlayerPrefs::SetString(OldSaveBackup, text);
    engine::Debug::Log("Set : " + text);
    PlayerPrefs::DeleteKey(OldSavePlayerPref);
    engine::Debug::Log("Delete");
    PlayerPrefs::Save();
}

// Undoes the move of the old text, not the import: the values stay as they are. With the old key
// back in place, the next Deserialize imports the text again.
void SaveManager::RestoreOldSave() {
    Initialize();
    if (!PlayerPrefs::HasKey(OldSaveBackup)) return;
    PlayerPrefs::SetString(OldSavePlayerPref, PlayerPrefs::GetString(OldSaveBackup));
    PlayerPrefs::DeleteKey(OldSaveBackup);
    PlayerPrefs::Save();
}

// ---- variable operations ----

bool SaveManager::ApplyOperation(VariableBase& variable, const OperationOnVariable& operation) {
    // Answers false when the operation does not suit the type or the value is refused. A text that
    // does not parse as a number or boolean throws instead, before anything is written;
    // VariablesAssimilation catches that.
    const TypeData type = variable.IdType();
    const std::string current = variable.Value();
    engine::Debug::Log(OperationName(operation.operation) + " " + PersistentTypeData::Name(type) + " " +
                       current);
    const auto op = operation.operation;
    const auto invalid = [] {
        engine::Debug::LogWarning("Invalid operation for variable type");
        return false;
    };

    // Negate, Assign and Default come before the arithmetic because they also suit types that are
    // not numbers, and they do not need both operands.
    if (op == VarOperations::Negate) {
        if (type == TypeData::Bool) {
            variable.SetValueText(SaveFormats::ToText(!engine::Convert::ParseBool(current)));
            return true;
        }
        if (IsNumber(type)) return WriteNumber(variable, -engine::Convert::ParseDouble(current));
        return invalid();
    }
    if (op == VarOperations::Assign) {
        // Checked before it is stored, so an assignment cannot leave a text that the next start
        // would clear as unreadable. A record takes an empty text or a JSON object.
        if (!SaveFormats::IsValidText(operation.value, type)) {
            engine::Debug::LogError("Assign: \"" + Excerpt(operation.value) + "\" is not a " +
                                    PersistentTypeData::Name(type) + " value for " + variable.FullPath() +
                                    "; it keeps " + Excerpt(current));
            return false;
        }
        variable.SetValueText(operation.value);
        return true;
    }
    // Stores the authored default as an ordinary value.
    if (op == VarOperations::Default) {
        variable.SetValueText(variable.DefaultValue());
        return true;
    }
    // The rest is arithmetic: an Add on a String, Bool, DateTime or record ends here with the
    // warning.
    if (static_cast<int32_t>(op) < 2 || !IsNumber(type)) return invalid();

    // Ints are calculated as doubles as well. A double holds each int32 exactly, so a sum beyond
    // the range keeps its true value until WriteNumber bounds it, where int arithmetic would
    // overflow.
    const double x = engine::Convert::ParseDouble(current);
    const double y = engine::Convert::ParseDouble(operation.value);
    double result = x;
    switch (op) {
        case VarOperations::Add:
            result = x + y;
            break;
        case VarOperations::Subtract:
            result = x - y;
            break;
        case VarOperations::Multiply:
            result = x * y;
            break;
        case VarOperations::Divide:
            // Dividing by zero does not trap on doubles: 3 / 0 is infinite and 0 / 0 is NaN, and
            // WriteNumber refuses both for an Int.
            result = x / y;
            break;
        case VarOperations::Module:
            // The result takes the sign of the first operand, so -7 and 3 give -1; a second
            // operand of 0 gives NaN.
            result = std::fmod(x, y);
            break;
        default:
            break;
    }
    return WriteNumber(variable, result);
}

// Applies the operations in order, so a later one sees what an earlier one wrote. A failure is
// logged and the rest still runs; nothing is rolled back, and false means at least one did not
// take effect. An empty list gives true.
bool SaveManager::VariablesAssimilation(const std::vector<OperationOnVariable>& operations) {
    Initialize();
    bool all = true;
    for (const auto& operation : operations) {
        engine::Guid id;
        if (!engine::Guid::TryParse(operation.idVariable, id)) {
            engine::Debug::LogWarning("Operation skipped: \"" + Excerpt(operation.idVariable) +
                                      "\" is not a GUID");
            all = false;
            continue;
        }
        VariableBase* variable = GetPersistentVariableBase(id);
        if (variable == nullptr) {
            engine::Debug::LogWarning("Operation skipped: no variable has the GUID " + id.ToString());
            all = false;
            continue;
        }
        // Caught per operation, so one unreadable operand, such as "abc" in an Add, does not keep
        // the following operations from running.
        try {
            if (!ApplyOperation(*variable, operation)) all = false;
        } catch (const std::exception& e) {
            engine::Debug::LogError("Operation on " + variable->FullPath() + " failed: " + e.what());
            all = false;
        }
    }
    return all;
}

bool SaveManager::JSONAssimilation(std::string_view text) {
    Initialize();
    OperationsOnVariables operations;
    std::string error;
    // The whole text is read before the first operation runs, so malformed JSON changes no
    // variable.
    if (!engine::JsonUtility::TryFromJson(text, operations, &error)) {
        engine::Debug::LogError("The variable operations could not be read (" + error + "); nothing changed");
        return false;
    }
    return VariablesAssimilation(operations.Variables);
}

// ---- search ----

std::vector<std::string> SaveManager::GetPersistentVariableMatchWith(std::string_view key,
                                                                     bool CoincideOnlyAtStart,
                                                                     std::optional<std::type_index> type) {
    std::vector<std::string> found;
    SaveController* store = SaveScritableFile();
    if (store == nullptr) return found;
    const std::string lowered = engine::text::ToLowerInvariant(key);
    const auto matches = [CoincideOnlyAtStart](const std::string& name, std::string_view part) {
        const std::string lower = engine::text::ToLowerInvariant(name);
        return CoincideOnlyAtStart ? lower.starts_with(part) : lower.find(part) != std::string::npos;
    };
    // Remembers variables by address, so one that is reached through more than one collection is
    // listed once, at its first place.
    std::set<const VariableBase*> listed;
    const auto add = [&](const VariableBase* variable) {
        if (listed.insert(variable).second) found.push_back(variable->FullPath());
    };

    // "^([^:]+):([^:]*)$": one colon with at least one character before it.
    const size_t colon = lowered.find(':');
    // "shop:co" and "shop:" are scoped; ":co" and "a:b:c" are not, and are then matched as plain
    // text, colons included.
    const bool scoped =
        colon != std::string::npos && colon > 0 && lowered.find(':', colon + 1) == std::string::npos;
    for (const Collection& collection : store->Collections.Collections) {
        const std::vector<VariableBase*> variables = collection.GetListVariables();
        if (scoped) {
            const std::string_view collectionPart = std::string_view(lowered).substr(0, colon);
            const std::string_view variablePart = std::string_view(lowered).substr(colon + 1);
            // The collection part has to be the full name, upper and lower case aside, even when
            // partial matches are allowed: "shop:co" finds Shop:coins but not Workshop:coins. With
            // nothing after the colon, all variables of the collection match.
            if (engine::text::ToLowerInvariant(collection.nameCollection) != collectionPart) continue;
            for (const VariableBase* variable : variables)
                if (OfType(*variable, type) &&
                    (variablePart.empty() || matches(variable->NameVariable(), variablePart)))
                    add(variable);
        } else if (matches(collection.nameCollection, lowered)) {
            // A key that matches the collection's own name brings in all its variables of the
            // wanted type, whatever they are called; otherwise the variables are matched one by
            // one.
            for (const VariableBase* variable : variables)
                if (OfType(*variable, type)) add(variable);
        } else {
            for (const VariableBase* variable : variables)
                if (OfType(*variable, type) && matches(variable->NameVariable(), lowered)) add(variable);
        }
    }
    return found;
}

// Pairs of full path and GUID text, in the order of the collections. The GUID is written from its
// parsed form, which may differ from the authored text, and unlike the search above nothing is
// filtered for repeats.
std::vector<std::pair<std::string, std::string>> SaveManager::GetAllVariablesKeys(
    std::optional<std::type_index> type) {
    std::vector<std::pair<std::string, std::string>> keys;
    SaveController* store = SaveScritableFile();
    if (store == nullptr) return keys;
    for (const Collection& collection : store->Collections.Collections)
        for (const VariableBase* variable : collection.GetListVariables())
            if (OfType(*variable, type))
                keys.emplace_back(variable->FullPath(), variable->IdVariable().ToString());
    return keys;
}

}  // namespace DuvorOvudoreva
