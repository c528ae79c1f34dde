/*
 * Reads, writes, lists and deletes files on Linux, and works out where player data and authored
 * assets live. System calls are used where flushing, open flags or birth times matter;
 * std::filesystem does the rest. The two Fail helpers turn an errno or an error_code into an
 * IOException with the path and the reason. The resolved player data folder is the state shared
 * under the mutex, and it stays until ResetForTests clears it.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

#ifndef SUNNYACRE_ASSET_ROOT
#define SUNNYACRE_ASSET_ROOT "data"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> dataPath;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Files>(), [] { Files::ResetForTests(); }};

// An unset variable and one set to nothing both give the empty string, so callers need to test
// just for empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string() : std::string(v);
}

[[noreturn]] void Fail(std::string_view what, const fs::path& path, int err) {
    throw IOException(std::string(what) + " '" + path.string() + "': " + std::strerror(err), err);
}

[[noreturn]] void Fail(std::string_view what, const fs::path& path, const std::error_code& ec) {
    throw IOException(std::string(what) + " '" + path.string() + "': " + ec.message(), ec.value());
}

// Closes on every path out, including exceptions.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// One write may take less than it was given: of 10 bytes it may take 4, then p moves on by 4 and
// left is 6. An empty text makes no call.
void WriteFully(int fd, std::string_view text, const fs::path& path) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// A rename changes the folder's own data, so the folder is flushed too; otherwise a power cut
// could bring the old entry back.
void FsyncFolder(const fs::path& folder) {
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) Fail("cannot open folder", folder, errno);
    // Some file systems cannot sync a folder; the rename is still atomic there.
    if (::fsync(dir.fd) != 0 && errno != EINVAL && errno != EROFS) Fail("cannot flush folder", folder, errno);
}

}  // namespace

std::string Files::PersistentDataPath() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.dataPath) {
        fs::path path;
        if (std::string dir = Env("SUNNYACRE_DATA_DIR"); !dir.empty()) {
            path = dir;
        } else if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
            // A relative XDG_DATA_HOME is invalid and must be ignored.
            path = fs::path(xdg) / "sunnyacre";
        } else if (std::string home = Env("HOME"); !home.empty()) {
            path = fs::path(home) / ".local" / "share" / "sunnyacre";
        } else {
            throw IOException("no player data folder: set SUNNYACRE_DATA_DIR or HOME");
        }
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec) Fail("cannot create the player data folder", path, ec);
        // Stored once the folder exists, so a call that failed leaves nothing cached and the next
        // one tries again.
        s.dataPath = path.string();
    }
    return *s.dataPath;
}

std::string Files::AssetRoot() {
    // Worked out once, while the environment variable is read again on each call. If the link
    // cannot be read the path is empty, and FindAssetRoot skips the folder beside the executable.
    static const fs::path executableDir = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : exe.parent_path();
    }();
    return FindAssetRoot(Env("SUNNYACRE_ASSET_DIR"), executableDir);
}

std::string Files::FindAssetRoot(std::string_view environmentDir, const fs::path& executableDir) {
    if (!environmentDir.empty()) return std::string(environmentDir);
    // An installed or moved build carries its assets beside the program.
    if (!executableDir.empty()) {
        std::error_code ec;
        const fs::path beside = executableDir / "data";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    // The source tree the program was built from: a fallback for a build run in place.
    return SUNNYACRE_ASSET_ROOT;
}

void Files::WriteAllTextAtomic(const fs::path& path, std::string_view text) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    CreateDirectory(folder);

    // Made beside the target because rename cannot cross file systems. mkostemp fills in the X's
    // in place and gives the file mode 0600. PlayerPrefs finds leftovers by the ".tmp-" part, so
    // the two must stay in step.
    std::string tmpl = path.string() + ".tmp-XXXXXX";
    Fd file{::mkostemp(tmpl.data(), O_CLOEXEC)};
    if (file.fd < 0) Fail("cannot create a temporary file for", path, errno);
    const fs::path tmp = tmpl;
    try {
        WriteFully(file.fd, text, tmp);
        // The content must be on disk before the rename; otherwise a crash could leave the final
        // name on empty or partial data.
        if (::fsync(file.fd) != 0) Fail("cannot flush", tmp, errno);
        // Released first, so that the destructor does not close the number again after another
        // thread may have been given it.
        if (::close(file.Release()) != 0) Fail("cannot close", tmp, errno);
        if (::rename(tmp.c_str(), path.c_str()) != 0) Fail("cannot replace", path, errno);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    // The new content is already in place here, so an exception from this step does not mean the
    // old file was kept.
    FsyncFolder(folder);
}

std::optional<std::string> Files::ReadAllText(const fs::path& path, size_t maxBytes) {
    // Non-blocking, so that opening a FIFO does not wait for a writer; only the kind is looked
    // at before the flag is dropped again.
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("cannot open", path, errno);
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the answer is about the file that is then
    // read even if the name is replaced meanwhile.
    if (::fstat(file.fd, &st) != 0) Fail("cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) Fail("cannot read", path, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw IOException("cannot read '" + path.string() + "': it is not a regular file", EINVAL);
    const auto tooLarge = [&] {
        throw IOException("cannot read '" + path.string() + "': it is larger than the limit of " +
                              std::to_string(maxBytes) + " bytes",
                          EFBIG);
    };
    // A file of exactly maxBytes passes: with a limit of 10, 10 bytes are read and 11 are refused.
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) tooLarge();
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string text;
    if (st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    while (true) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > maxBytes) tooLarge();
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::Delete(const fs::path& path) {
    std::error_code ec;
    bool removed = fs::remove(path, ec);
    if (ec) Fail("cannot delete", path, ec);
    return removed;
}

bool Files::DeleteDirectory(const fs::path& path) {
    std::error_code ec;
    // This looks at a link itself, so a link whose target is gone still counts as present and is
    // removed.
    const auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return false;
    const auto removed = fs::remove_all(path, ec);
    if (ec) Fail("cannot delete folder", path, ec);
    return removed > 0;
}

std::optional<DateTime> Files::CreationTime(const fs::path& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("cannot read the times of", path, errno);
    }
    // Asking for a birth time is no promise of one; the returned mask says whether the file system
    // supplied it.
    const statx_timestamp& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    // Ticks are 100 ns long, so 500,000,000 ns become 5,000,000 ticks. The sum counts from 1970
    // and is moved to DateTime's own origin below.
    const int64_t unixTicks =
        static_cast<int64_t>(stamp.tv_sec) * TimeSpan::TicksPerSecond + stamp.tv_nsec / 100;
    const DateTime utc(DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).Ticks() + unixTicks,
                       DateTimeKind::Utc);
    return utc.ToLocalTime();
}

void Files::CreateDirectory(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Fail("cannot create folder", path, ec);
}

std::vector<std::string> Files::ListFiles(const fs::path& folder, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // This may set ec, for a link with a missing target say. The continue still runs
        // increment, which clears it on success, so the entry is skipped and the listing goes on.
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (!extension.empty() &&
            (name.size() < extension.size() ||
             name.compare(name.size() - extension.size(), extension.size(), extension) != 0))
            continue;
        names.push_back(std::move(name));
    }
    if (ec) Fail("cannot list", folder, ec);
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    if (name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; without it the view would stop before it. A
    // name such as "a..b" passes, since dots are refused just as the whole names above.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

void Files::ResetForTests() {
    std::lock_guard lock(S().mutex);
    S().dataPath.reset();
}

}  // namespace engine
