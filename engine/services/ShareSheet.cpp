/*
 * Writes a request's files to disk one by one, records the request, then queues a single answer
 * through ServiceQueue. The first failure ends the writing and turns the scripted result into
 * NotShared with an empty target. Script and record share one static state, which Reset replaces
 * whole.
 */
#include "engine/services/ShareSheet.h"

#include <filesystem>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/services/ServiceQueue.h"
#include "engine/storage/Files.h"

namespace engine::services {

namespace {

struct State {
    ShareSheet::TestMode testMode;
    std::vector<ShareSheet::Opened> opened;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::ShareSheet>(),
                               [] { ShareSheet::Reset(); }};

}  // namespace

ShareSheet::TestMode& ShareSheet::testMode() { return S().testMode; }

void ShareSheet::Share(ShareRequest request, Callback callback) {
    Opened opened{request, {}};
    // A scripted failure is set before the loop, so no file is written, and even a request without
    // files is answered NotShared.
    bool ok = !S().testMode.failWrite;
    const std::filesystem::path folder = std::filesystem::path(Files::PersistentDataPath()) / FolderName;
    for (const auto& [name, bytes] : request.files) {
        if (!ok) break;
        if (!Files::IsPlainName(name)) {
            Debug::LogError("Share refused: \"" + name + "\" is not a plain file name");
            ok = false;
            break;
        }
        try {
            Files::CreateDirectory(folder);
            Files::WriteAllTextAtomic(folder / name, bytes);
            opened.paths.push_back((folder / name).string());
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Share failed: ") + e.what());
            ok = false;
        }
    }
    // Failed requests are recorded too, with the paths written so far: if the second of three
    // files fails, paths holds one entry.
    S().opened.push_back(std::move(opened));
    // Result and target are fixed here, so changing testMode before the answer runs does not alter
    // it.
    const ShareResult result = ok ? S().testMode.result : ShareResult::NotShared;
    const std::string target = ok ? S().testMode.target : std::string();
    ServiceQueue::After(0.0f, [callback = std::move(callback), result, target] {
        if (callback) callback(result, target);
    });
}

const std::vector<ShareSheet::Opened>& ShareSheet::opened() { return S().opened; }

void ShareSheet::Reset() { S() = State{}; }

}  // namespace engine::services
