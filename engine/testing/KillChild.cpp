/*
 * Starts this executable again as a child running one gtest case, reads fixed-size progress
 * records from it over a pipe, and ends it with SIGKILL. The descriptor number travels in an
 * environment variable, which the child reads back to find its end of the pipe.
 */
#include "engine/testing/KillChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace engine::testing {

namespace {
constexpr const char* kPipeVar = "SUNNYACRE_KILL_PIPE";
}

int64_t MonotonicMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

KilledChild::KilledChild(const std::string& testName, const std::vector<std::string>& environment) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Everything the child needs is made before fork: between fork and exec only
    // async-signal-safe calls are allowed in a process with threads.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env = environment;
    // A descriptor from plain pipe() stays open across exec under the same number, so passing that
    // number as text is enough.
    env.push_back(std::string(kPipeVar) + "=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=" + testName;
    std::string exeArg = exe;
    char* argv[] = {exeArg.data(), filter.data(), nullptr};
    const int quiet = ::open("/dev/null", O_WRONLY);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        if (quiet >= 0) {
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
        }
        ::execve(exe.c_str(), argv, envp.data());
        ::_exit(127);
    }
    // The parent must drop its copy of the write end, or Next would block instead of seeing end of
    // file once the child is gone.
    if (quiet >= 0) ::close(quiet);
    ::close(fds[1]);
    read_ = fds[0];
}

KilledChild::~KilledChild() {
    Kill();
    if (read_ >= 0) ::close(read_);
}

bool KilledChild::Next(ChildReport& report) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&report);
    while (got < sizeof report) {
        // A pipe read may return part of a record, so the loop continues until all its bytes are
        // in.
        const ssize_t n = ::read(read_, bytes + got, sizeof report - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool KilledChild::Kill() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
    // Forgetting the pid makes a second Kill, such as the destructor's, do nothing.
    pid_ = -1;
    return reaped && WIFSIGNALED(status);
}

int ChildReportPipe() {
    const char* pipe = std::getenv(kPipeVar);
    return pipe == nullptr ? -1 : std::atoi(pipe);
}

void ReportToParent(int pipe, int64_t step, int64_t micros) {
    const ChildReport r{step, micros};
    if (::write(pipe, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(0);
}

}  // namespace engine::testing
