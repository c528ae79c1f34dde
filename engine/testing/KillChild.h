#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Kill tests: a child process (this test program again, running one test of its own) does the
// work and reports its progress through a pipe; the parent kills it with SIGKILL at moments it
// picks from those reports, so what a kill can have reached is known exactly. Whether a kill
// lands inside a write still depends on timing: record such figures, never assert them.
namespace engine::testing {

// What the child reports after each step: which step, and a time in microseconds (which clock
// is the test's choice: MonotonicMicros is the same in parent and child).
struct ChildReport {
    int64_t step = 0;
    int64_t micros = 0;
};

int64_t MonotonicMicros();

// A running child; killed and reaped by Kill() or on destruction.
class KilledChild {
public:
    // Runs this program's test `testName` ("Suite.Case") with the given extra environment
    // ("NAME=value" entries) and the report pipe. Its output goes nowhere.
    KilledChild(const std::string& testName, const std::vector<std::string>& environment);
    ~KilledChild();
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool started() const { return pid_ > 0 && read_ >= 0; }
    // The next report; false when the child ended.
    bool Next(ChildReport& report);
    // Returns whether the child died of the kill.
    bool Kill();

private:
    pid_t pid_ = -1;
    int read_ = -1;
};

// The child's side. The report pipe, or -1 when this process is not a kill test's child (the
// child test then skips).
int ChildReportPipe();
// Writes one report; ends the child quietly when the parent is gone.
void ReportToParent(int pipe, int64_t step, int64_t micros);

}  // namespace engine::testing
