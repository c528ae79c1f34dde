#include "engine/render/BackgroundPngDecoder.h"

#include <SDL_image.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "engine/base/ResetRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

class BackgroundPngDecoder::Worker {
public:
    static Worker& Get() {
        // Never destroyed: joined at exit instead, so no job runs into torn-down statics.
        static Worker* w = [] {
            auto* created = new Worker;
            std::atexit([] { Get().Stop(); });
            return created;
        }();
        return *w;
    }

    void Push(std::shared_ptr<Job> job) {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            Finish(*job, nullptr, "the picture decoder has stopped");
            return;
        }
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
    }

    std::size_t Pending() {
        std::lock_guard lock(mutex_);
        return queue_.size() + (busy_ ? 1 : 0);
    }

    void Hold(bool hold) {
        std::lock_guard lock(mutex_);
        hold_ = hold;
        wake_.notify_all();
    }

    // Between tests: nothing queued survives, and nobody waits on it.
    void Reset() {
        std::lock_guard lock(mutex_);
        hold_ = false;
        for (auto& job : queue_) Finish(*job, nullptr, "the picture decoder was reset");
        queue_.clear();
        wake_.notify_all();
    }

    static void Finish(Job& job, std::shared_ptr<Texture2D> texture, std::string error) {
        job.texture_ = std::move(texture);
        job.error_ = std::move(error);
        std::string().swap(job.bytes_);
        job.done_.store(true, std::memory_order_release);
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopped_ || (!hold_ && !queue_.empty()); });
                if (stopped_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                busy_ = true;
            }
            DecodeOne(*job);
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
    }

    static void DecodeOne(Job& job) {
        try {
            const auto* data = reinterpret_cast<const uint8_t*>(job.bytes_.data());
            Finish(job,
                   Texture2D::DecodePng(job.name_, "", std::span<const uint8_t>(data, job.bytes_.size())),
                   {});
        } catch (const std::exception& e) {
            Finish(job, nullptr, e.what());
        }
    }

    void Stop() {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            for (auto& job : queue_) Finish(*job, nullptr, "the picture decoder has stopped");
            queue_.clear();
            wake_.notify_all();
            thread = std::move(thread_);
        }
        if (thread.joinable()) thread.join();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::thread thread_;
    bool busy_ = false;
    bool hold_ = false;
    bool stopped_ = false;
};

namespace {
const AutoReset kReset{"engine::BackgroundPngDecoder", [] { BackgroundPngDecoder::ResetForTests(); }};
}  // namespace

double BackgroundPngDecoder::Job::secondsSinceQueued() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - queuedAt_).count();
}

std::shared_ptr<BackgroundPngDecoder::Job> BackgroundPngDecoder::Decode(std::string name, std::string bytes) {
    // The PNG loader's one-time set-up is not safe to race: it is done here, on the main thread.
    static const bool ready = (IMG_Init(IMG_INIT_PNG), true);
    (void)ready;
    auto job = std::make_shared<Job>();
    job->name_ = std::move(name);
    job->bytes_ = std::move(bytes);
    job->queuedAt_ = std::chrono::steady_clock::now();
    Worker::Get().Push(job);
    return job;
}

std::size_t BackgroundPngDecoder::PendingCount() { return Worker::Get().Pending(); }

void BackgroundPngDecoder::HoldForTests(bool hold) { Worker::Get().Hold(hold); }

void BackgroundPngDecoder::ResetForTests() { Worker::Get().Reset(); }

}  // namespace engine
