#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Vector3.h"

// One amount of a payout, paced by flying particles: min(amount, 6) particles, each crediting
// amount / count as it lands (or as it takes off, for the payouts that credit at the start) and
// the last one the remainder. A payout cut short (the game paused or closed, the payer gone, no
// particles to fly) is settled whole. The credit goes through the payout ledger, which holds
// what is still owed, so whatever happens to the particles a share is credited exactly once.
class ParticlePayout {
public:
    using Credit = std::function<void(int32_t)>;
    using Feedback = std::function<void()>;

    enum class CreditAt { Arrival, Start };

    static constexpr int32_t kMaxParticles = 6;

    ParticlePayout(int32_t amount, std::string particleKey, Credit credit, Feedback feedback,
                   CreditAt at = CreditAt::Arrival);

    // Shares the payout with the particles' callbacks: keep it in a shared_ptr.
    static void Launch(const std::shared_ptr<ParticlePayout>& payout, engine::Vector3 from);
    // Credits whatever is still owed, once; later arrivals credit nothing.
    void Settle();

    int32_t amount() const { return amount_; }
    int32_t count() const { return count_; }
    int32_t started() const { return started_; }
    int32_t arrived() const { return arrived_; }
    int32_t remainder() const { return remainder_; }
    bool AllStarted() const { return settled_ || started_ >= count_; }
    bool AllArrived() const { return settled_ || arrived_ >= count_; }
    bool settled() const { return settled_; }

private:
    void Start();
    void Arrive();
    void Pay(int32_t step);

    int32_t amount_;
    int32_t count_;
    int32_t share_;
    int32_t remainder_;
    int32_t started_ = 0;
    int32_t arrived_ = 0;
    bool settled_ = false;
    std::string particleKey_;
    Credit credit_;
    Feedback feedback_;
    CreditAt at_;
};
