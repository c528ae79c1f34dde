#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Texture2D;

// Encodes pictures as PNG (and writes them to files) on a worker thread of its own, so taking a
// screenshot costs the frame only the copy of its pixels. Jobs run one at a time in the order
// given. A job's completion runs on the main thread, at the frame after the job is done; a caller
// that cannot wait for frames (the end of a run, a test) waits on the job itself. A quit waits for
// every job queued, and so does the end of the process, so no picture is lost half-written.
class BackgroundPngEncoder {
    class Worker;

public:
    class Job {
    public:
        bool isDone() const;
        // Blocks until the job is done.
        void Wait() const;
        // After isDone: the PNG bytes (empty on failure), and the reason of a failure.
        const std::string& png() const;
        std::string error() const;
        bool ok() const { return isDone() && error_.empty(); }
        // The file written, or empty when only the bytes were asked for.
        const std::filesystem::path& path() const { return path_; }

    private:
        friend class BackgroundPngEncoder;
        friend class BackgroundPngEncoder::Worker;
        std::shared_ptr<const Texture2D> texture_;
        std::filesystem::path path_;
        std::function<void(const Job&)> completed_;
        std::string png_;
        std::string error_;
        mutable std::mutex mutex_;
        mutable std::condition_variable doneChanged_;
        bool done_ = false;
        uint64_t generation_ = 0;
    };
    using Completion = std::function<void(const Job&)>;

    // Queues the encode of the texture's pixels, and with a path the file's atomic write (a
    // temporary name beside it, renamed over the file once whole; missing folders are made). The
    // worker reads the texture: leave its pixels alone until the job is done (captures are handed
    // over and dropped, so nobody else holds them). `completed` runs on the main thread. Main
    // thread.
    static std::shared_ptr<Job> Encode(std::shared_ptr<const Texture2D> texture,
                                       std::filesystem::path path = {}, Completion completed = {});
    // Jobs queued or being encoded.
    static std::size_t PendingCount();
    // Returns once every job queued so far is done; their completions still wait for a frame.
    static void WaitAll();
    // Between tests: every queued job is finished (none dropped), then forgotten.
    static void ResetForTests();
};

}  // namespace engine
