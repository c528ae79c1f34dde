/*
 * Keeps channels and scheduled notifications in one JSON file and holds nothing in memory between
 * calls. Each query reads the whole file; each change reads it, edits that copy and writes the
 * whole file back. Two changes must therefore not overlap, or the later write would drop the
 * earlier one's edit. Schedule depends on RegisterChannel having stored the channel first.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Files.h"

namespace engine::services {

namespace {

// Channels live with the device too; the file keeps both.
struct Store {
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;
};

std::filesystem::path FilePath() {
    return std::filesystem::path(Files::PersistentDataPath()) / LocalNotifications::FileName;
}

// Falls back to an empty store when the file is missing, cannot be read or is not a JSON object;
// the last two also log an error. Entries that are not objects are skipped, and a field absent
// from an entry takes an empty text or 0.
Store Read() {
    Store store;
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(FilePath());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Scheduled notifications unreadable: ") + e.what());
        return store;
    }
    if (!text) return store;
    // The false turns parse exceptions off: broken text yields a discarded value, which the
    // is_object test rejects just as it does an array or a number.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        Debug::LogError("Scheduled notifications unreadable: not an object");
        return store;
    }
    for (const auto& c : doc.value("channels", nlohmann::json::array()))
        if (c.is_object())
            store.channels.push_back({c.value("id", ""), c.value("name", ""), c.value("description", "")});
    for (const auto& n : doc.value("scheduled", nlohmann::json::array())) {
        if (!n.is_object()) continue;
        LocalNotification note;
        note.id = n.value("id", "");
        note.channel = n.value("channel", "");
        note.title = n.value("title", "");
        note.text = n.value("text", "");
        note.smallIcon = n.value("smallIcon", "");
        // Times are stored as tick counts without their kind, so every fire time comes back as
        // local. A missing repeatTicks gives 0, which stands for firing once.
        note.fireTime = DateTime(n.value("fireTicks", int64_t{0}), DateTimeKind::Local);
        note.repeatInterval = TimeSpan(n.value("repeatTicks", int64_t{0}));
        store.scheduled.push_back(std::move(note));
    }
    return store;
}

void Write(const Store& store) {
    nlohmann::json doc{{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
    for (const auto& c : store.channels)
        doc["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    for (const auto& n : store.scheduled)
        doc["scheduled"].push_back({{"id", n.id},
                                    {"channel", n.channel},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"smallIcon", n.smallIcon},
                                    {"fireTicks", n.fireTime.Ticks()},
                                    {"repeatTicks", n.repeatInterval.Ticks()}});
    Files::WriteAllTextAtomic(FilePath(), doc.dump());
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    Store store = Read();
    // Drops the old entry before appending, so registering an id again updates its name and
    // description and moves it to the end of the list.
    std::erase_if(store.channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    store.channels.push_back(channel);
    Write(store);
}

bool LocalNotifications::HasChannel(std::string_view id) {
    const Store store = Read();
    return std::any_of(store.channels.begin(), store.channels.end(),
                       [&](const NotificationChannel& c) { return c.id == id; });
}

std::vector<NotificationChannel> LocalNotifications::channels() { return Read().channels; }

bool LocalNotifications::Schedule(const LocalNotification& notification) {
    Store store = Read();
    const bool known =
        std::any_of(store.channels.begin(), store.channels.end(),
                    [&](const NotificationChannel& c) { return c.id == notification.channel; });
    if (!known) {
        Debug::LogWarning("Notification dropped: channel \"" + notification.channel + "\" is not registered");
        return false;
    }
    // Appending keeps the list in the order of scheduling, which is the order scheduled() returns.
    store.scheduled.push_back(notification);
    Write(store);
    return true;
}

void LocalNotifications::Cancel(std::string_view id) {
    Store store = Read();
    const auto before = store.scheduled.size();
    // Removes every entry with this id, since several may share it; the size comparison then
    // spares a write when none matched.
    std::erase_if(store.scheduled, [&](const LocalNotification& n) { return n.id == id; });
    if (store.scheduled.size() != before) Write(store);
}

void LocalNotifications::CancelAll() {
    Store store = Read();
    if (store.scheduled.empty()) return;
    store.scheduled.clear();
    Write(store);
}

std::vector<LocalNotification> LocalNotifications::scheduled() { return Read().scheduled; }

void LocalNotifications::Reset() {
    // Nothing kept in memory: the file is the device's and outlives the run.
}

}  // namespace engine::services
