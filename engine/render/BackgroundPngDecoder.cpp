/*
 * Decodes PNG bytes off the main thread and hands the result back through a shared job that the
 * caller polls. Decode fills in a job and queues it, the serial worker runs DecodeOne, and Finish
 * publishes the outcome through an atomic flag instead of a lock. Success, a decode error and a
 * job dropped from the queue all end in Finish.
 */
#include "engine/render/BackgroundPngDecoder.h"

#include <SDL_image.h>

#include <cstdlib>
#include <exception>
#include <span>
#include <utility>

#include "engine/base/ResetRegistry.h"
#include "engine/base/SerialWorker.h"
#include "engine/render/Texture.h"

namespace engine {

class BackgroundPngDecoder::Worker {
public:
    static SerialWorker& Get() {
        // Never destroyed: stopped at exit instead, so no job runs into torn-down statics.
        static SerialWorker* w = [] {
            auto* created = new SerialWorker("the picture decoder has stopped");
            std::atexit([] { Get().Stop(false); });
            return created;
        }();
        return *w;
    }

    static void Push(const std::shared_ptr<Job>& job) {
        // Both callbacks hold the shared pointer, so the job outlives a caller that lets go of it.
        // The second one finishes a job that will not be run, with the reason.
        Get().Push([job] { DecodeOne(*job); }, [job](const std::string& why) { Finish(*job, nullptr, why); });
    }

private:
    static void Finish(Job& job, std::shared_ptr<Texture2D> texture, std::string error) {
        job.texture_ = std::move(texture);
        job.error_ = std::move(error);
        // Swapping with a temporary releases the buffer, so a job the caller keeps does not hold
        // on to the PNG data.
        std::string().swap(job.bytes_);
        // Must stay last: this release store pairs with the acquire in isDone, which is what makes
        // the texture and error visible to the polling thread.
        job.done_.store(true, std::memory_order_release);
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
};

namespace {
const AutoReset kReset{engine::QualifiedTypeName<engine::BackgroundPngDecoder>(),
                       [] { BackgroundPngDecoder::ResetForTests(); }};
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
    // The job has to be complete before this, as the worker may start on it immediately.
    Worker::Push(job);
    return job;
}

std::size_t BackgroundPngDecoder::PendingCount() { return Worker::Get().Pending(); }

void BackgroundPngDecoder::HoldForTests(bool hold) { Worker::Get().Hold(hold); }

void BackgroundPngDecoder::ResetForTests() {
    // Between tests: nothing queued survives, and nobody waits on it.
    Worker::Get().DropQueued("the picture decoder was reset");
    // Released only after the queue is dropped, or the worker could start a held job first.
    Worker::Get().Hold(false);
}

}  // namespace engine
