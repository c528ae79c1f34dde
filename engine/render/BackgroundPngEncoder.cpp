#include "engine/render/BackgroundPngEncoder.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {
// Bumped by each reset between tests: a completion of an earlier test's job is not run in the
// next one.
std::atomic<uint64_t> generation{0};
}  // namespace

class BackgroundPngEncoder::Worker {
public:
    static Worker& Get() {
        // Never destroyed: at exit the queue is finished and the thread joined instead, so no
        // picture is cut off and no job runs into torn-down statics.
        static Worker* w = [] {
            auto* created = new Worker;
            std::atexit([] { Get().Stop(); });
            return created;
        }();
        return *w;
    }

    void Push(std::shared_ptr<Job> job) {
        {
            std::lock_guard lock(mutex_);
            if (!stopped_) {
                queue_.push_back(std::move(job));
                if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
                wake_.notify_all();
                return;
            }
        }
        Finish(job, {}, "the picture encoder has stopped");
    }

    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return queue_.size() + (busy_ ? 1 : 0);
    }

    void WaitAll() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    // At exit: what is queued is still encoded and written, then the thread ends.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    static void Finish(const std::shared_ptr<Job>& job, std::string png, std::string error) {
        Completion completed;
        {
            std::lock_guard lock(job->mutex_);
            job->png_ = std::move(png);
            job->error_ = std::move(error);
            job->texture_.reset();
            completed = std::move(job->completed_);
            job->done_ = true;
        }
        job->doneChanged_.notify_all();
        if (completed) Complete(job, std::move(completed));
    }

public:
    static void Complete(const std::shared_ptr<Job>& job, Completion completed) {
        MainThread::Post([job, completed = std::move(completed)] {
            if (job->generation_ == generation.load()) completed(*job);
        });
    }

private:
    static void RunJob(const std::shared_ptr<Job>& job) {
        std::string png;
        std::string error;
        try {
            png = job->texture_->EncodeToPNG();
            if (png.empty()) {
                error = "the picture could not be encoded";
            } else if (!job->path_.empty()) {
                Files::WriteAllTextAtomic(job->path_, png);
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!error.empty()) {
            png.clear();
            Debug::LogError(
                "Screenshot: " + (job->path_.empty() ? std::string() : job->path_.string() + ": ") + error);
        }
        Finish(job, std::move(png), std::move(error));
    }

    void Run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopped_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopped, and nothing left to finish
                job = std::move(queue_.front());
                queue_.pop_front();
                busy_ = true;
            }
            RunJob(job);
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::thread thread_;
    bool busy_ = false;
    bool stopped_ = false;
};

namespace {

void WaitWhenQuitting() { BackgroundPngEncoder::WaitAll(); }

const AutoReset kReset{"engine::BackgroundPngEncoder", [] { BackgroundPngEncoder::ResetForTests(); }};

}  // namespace

bool BackgroundPngEncoder::Job::isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

void BackgroundPngEncoder::Job::Wait() const {
    std::unique_lock lock(mutex_);
    doneChanged_.wait(lock, [this] { return done_; });
}

const std::string& BackgroundPngEncoder::Job::png() const {
    static const std::string kNone;
    return isDone() ? png_ : kNone;
}

std::string BackgroundPngEncoder::Job::error() const {
    std::lock_guard lock(mutex_);
    return done_ ? error_ : std::string();
}

std::shared_ptr<BackgroundPngEncoder::Job> BackgroundPngEncoder::Encode(
    std::shared_ptr<const Texture2D> texture, std::filesystem::path path, Completion completed) {
    // The quit waits for the pictures still being made. An engine reset clears the event, so
    // the subscription is checked at each use.
    if (!Application::quitting.Contains(&WaitWhenQuitting)) Application::quitting += &WaitWhenQuitting;
    auto job = std::make_shared<Job>();
    job->generation_ = generation.load();
    job->texture_ = std::move(texture);
    job->path_ = std::move(path);
    job->completed_ = std::move(completed);
    if (!job->texture_) {
        job->error_ = "no picture";
        job->done_ = true;
        if (job->completed_) Worker::Complete(job, std::move(job->completed_));
        return job;
    }
    Worker::Get().Push(job);
    return job;
}

std::size_t BackgroundPngEncoder::PendingCount() { return Worker::Get().Pending(); }

void BackgroundPngEncoder::WaitAll() { Worker::Get().WaitAll(); }

void BackgroundPngEncoder::ResetForTests() {
    Worker::Get().WaitAll();
    ++generation;
}

}  // namespace engine
