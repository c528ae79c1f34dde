#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Decodes PNG bytes into textures on a worker thread of its own, so pictures from outside
// (downloads) never hold up a frame. Jobs are decoded one at a time in the order given; the main
// thread only polls a job, it never waits for one. A job nobody polls any more is still finished
// and then dropped.
class BackgroundPngDecoder {
    class Worker;

public:
    class Job {
    public:
        // Set by the worker once the texture, or the error, is there.
        bool isDone() const { return done_.load(std::memory_order_acquire); }
        // After isDone: the texture (null on failure) and the reason of a failure.
        std::shared_ptr<Texture2D> texture() const { return isDone() ? texture_ : nullptr; }
        std::string error() const { return isDone() ? error_ : std::string(); }
        // Wall-clock seconds since the job was given, queueing included.
        double secondsSinceQueued() const;

    private:
        friend class BackgroundPngDecoder;
        friend class BackgroundPngDecoder::Worker;
        std::string name_;
        std::string bytes_;
        std::chrono::steady_clock::time_point queuedAt_;
        std::shared_ptr<Texture2D> texture_;
        std::string error_;
        std::atomic<bool> done_{false};
    };

    // Queues the decode of `bytes` (Texture2D::DecodePng's checks apply). Main thread.
    static std::shared_ptr<Job> Decode(std::string name, std::string bytes);
    // Jobs queued or being decoded.
    static std::size_t PendingCount();

    // Tests: while held, the worker starts no job (a decode already running still finishes), so
    // "not finished in time" can be shown without racing a real decode.
    static void HoldForTests(bool hold);
    // Between tests: releases the hold and finishes every queued job as failed.
    static void ResetForTests();
};

}  // namespace engine
