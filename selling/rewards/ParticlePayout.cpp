/*
 * Splits one amount into shares and hands them to the credit callback as particles start or
 * arrive. Launch ties Start and Arrive to the spawned particles, or runs them in a loop when none
 * can fly. Both end in Pay, and settled_ is the shared stop flag: once set, later callbacks and
 * Settle do nothing.
 */
#include "selling/rewards/ParticlePayout.h"

#include <algorithm>

#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolManager.h"

// For 20, count_ is 6 and share_ is 20 / 6 = 3, so five steps pay 3 and the last pays the
// remaining 5. For 4, count_ is 4 and share_ 1. share_ reads count_, so count_ must stay declared
// before it.
ParticlePayout::ParticlePayout(int32_t amount, std::string particleKey, Credit credit, Feedback feedback,
                               CreditAt at)
    : amount_(std::max(0, amount)),
      count_(std::min(std::max(0, amount), kMaxParticles)),
      share_(count_ > 0 ? std::max(0, amount) / count_ : 0),
      remainder_(std::max(0, amount)),
      particleKey_(std::move(particleKey)),
      credit_(std::move(credit)),
      feedback_(std::move(feedback)),
      at_(at) {
    if (count_ == 0) settled_ = true;
}

void ParticlePayout::Launch(const std::shared_ptr<ParticlePayout>& payout, engine::Vector3 from) {
    if (!payout || payout->settled_) return;
    ParticleManager* particles = ParticleManager::instance();
    if (particles == nullptr || !PoolManager::Instance()->Pools.Contains(payout->particleKey_)) {
        // Nothing to fly: every particle starts and arrives at once.
        for (int32_t i = 0; i < payout->count_ && !payout->settled_; ++i) {
            payout->Start();
            payout->Arrive();
        }
        return;
    }
    // The particles own the payout until they have all arrived: its payer may be gone by then.
    particles->SpawnBunchOfUIParticles(payout->count_, payout->particleKey_, from,
                                       ParticleManager::Action([payout] { payout->Start(); }),
                                       ParticleManager::Action([payout] { payout->Arrive(); }));
}

void ParticlePayout::Start() {
    if (settled_ || started_ >= count_) return;
    ++started_;
    if (at_ == CreditAt::Start) Pay(started_);
}

void ParticlePayout::Arrive() {
    if (settled_ || arrived_ >= count_) return;
    ++arrived_;
    if (at_ == CreditAt::Arrival) Pay(arrived_);
}

void ParticlePayout::Pay(int32_t step) {
    const int32_t pay = step < count_ ? share_ : remainder_;
    remainder_ -= pay;
    // Set before the callbacks run, so a Settle called from inside the last one finds nothing left
    // to do.
    if (step >= count_) settled_ = true;
    if (credit_) credit_(pay);
    if (feedback_) feedback_();
}

void ParticlePayout::Settle() {
    if (settled_) return;
    settled_ = true;
    started_ = count_;
    arrived_ = count_;
    const int32_t pay = remainder_;
    remainder_ = 0;
    if (pay > 0 && credit_) credit_(pay);
    if (feedback_) feedback_();
}
