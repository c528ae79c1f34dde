#include "engine/render/BackgroundPngEncoder.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/SerialWorker.h"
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
    static SerialWorker& Get() {
        // Never destroyed: at exit the queue is finished and the thread joined instead, so no
        // picture is cut off and no job runs into torn-down statics.
        static SerialWorker* w = [] {
            auto* created = new SerialWorker("the picture encoder has stopped");
            std::atexit([] { Get().Stop(true); });
            return created;
        }();
        return *w;
    }

    static void Push(const std::shared_ptr<Job>& job) {
        Get().Push([job] { RunJob(job); }, [job](const std::string& why) { Finish(job, {}, why); });
    }

    static void Complete(const std::shared_ptr<Job>& job, Completion completed) {
        MainThread::Post([job, completed = std::move(completed)] {
            if (job->generation_ == generation.load()) completed(*job);
        });
    }

private:
    static void Finish(const std::shared_ptr<Job>& job, std::string png, std::string error) {
        {
            std::lock_guard lock(job->mutex_);
            job->png_ = std::move(png);
            job->error_ = std::move(error);
            job->texture_.reset();
            job->done_ = true;
            // Posted before a waiter can see the job done, so the frame after its Wait runs it.
            if (job->completed_) Complete(job, std::move(job->completed_));
        }
        job->doneChanged_.notify_all();
    }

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
};

namespace {

void WaitWhenQuitting() { BackgroundPngEncoder::WaitAll(); }

const AutoReset kReset{engine::QualifiedTypeName<engine::BackgroundPngEncoder>(),
                       [] { BackgroundPngEncoder::ResetForTests(); }};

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
    Worker::Push(job);
    return job;
}

std::size_t BackgroundPngEncoder::PendingCount() { return Worker::Get().Pending(); }

void BackgroundPngEncoder::WaitAll() { Worker::Get().WaitIdle(); }

void BackgroundPngEncoder::ResetForTests() {
    Worker::Get().WaitIdle();
    ++generation;
}

}  // namespace engine
