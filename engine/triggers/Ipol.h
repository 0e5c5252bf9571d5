#pragma once
// Value interpolators: each writes into a value it points at, advanced by its
// owner once per frame with the frame time in seconds. They are held by
// value in their owners.
#include <cmath>
#include <utility>

namespace vorl {

template <class T>
class Ipol {
public:
    Ipol(T* target, T from, T to, double duration) : target_(target), from_(from), to_(to), duration_(duration) {}

    virtual void update(double dt) = 0;
    double getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }

protected:
    ~Ipol() = default;
    Ipol(const Ipol&) = default;
    Ipol& operator=(const Ipol&) = default;

    T* target_;
    T from_;
    T to_;
    double duration_;
    double elapsed_ = 0.0;
};

// From one end to the other over the duration, then back, without end. At
// each end the target gets that end exactly and the time beyond it is
// dropped. A duration of 0 or less jumps to the far end at every update.
template <class T>
class LinearIpol : public Ipol<T> {
public:
    LinearIpol(T* target, T from, T to, double duration) : Ipol<T>(target, from, to, duration) { *target = from; }

    void update(double dt) override
    {
        this->elapsed_ += dt;
        if (this->elapsed_ >= this->duration_) {
            *this->target_ = this->to_;
            std::swap(this->from_, this->to_);
            this->elapsed_ = 0.0;
        } else {
            *this->target_ =
                static_cast<T>(this->from_ + (this->elapsed_ / this->duration_) * (this->to_ - this->from_));
        }
    }

    // New ends and duration. With keepProgress the same share of the way is
    // kept, else the way starts anew. The target changes at the next update.
    void reset(T from, T to, double duration, bool keepProgress)
    {
        this->from_ = from;
        this->to_ = to;
        if (keepProgress && this->duration_ > 0.0) {
            this->elapsed_ = duration * (this->elapsed_ / this->duration_);
        } else {
            this->elapsed_ = 0.0;
        }
        this->duration_ = duration;
    }
};

// base + amplitude * cos(elapsed * 2 pi / period + phase), the base being the
// target's value at construction. A period of 0 or less holds the value at
// the phase.
template <class T>
class HarmonicIpol : public Ipol<T> {
public:
    HarmonicIpol(T* target, T amplitude, double period, double phase)
        : Ipol<T>(target, *target, amplitude, period), phase_(phase)
    {
    }

    void update(double dt) override
    {
        this->elapsed_ += dt;
        const double angle = this->duration_ > 0.0 ? this->elapsed_ * (kTwoPi / this->duration_) + phase_ : phase_;
        *this->target_ = static_cast<T>(this->from_ + this->to_ * std::cos(angle));
    }

    double getPhase() const { return phase_; }

private:
    static constexpr float kTwoPi = 6.2831855f;
    double phase_;
};

}  // namespace vorl
