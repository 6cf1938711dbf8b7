/*
 * Synthesises mono sound by summing voices into one float buffer. Tone, noise and pluck compute
 * samples and place them through add(); the drums, gong and flute are combinations of these. Sums
 * may exceed 1 until finish() scales the whole buffer, so it comes after the last voice. Noise and
 * pluck draw from one shared generator, so reordering such calls changes the result.
 */
#include "tools/assetgen/Track.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// At least one sample is allocated, which keeps the modulo in add() from dividing by zero.
Track::Track(double seconds, int rate, bool looped)
    : data_(size_t(std::max(1.0, seconds * rate)), 0.0f), rate_(rate), looped_(looped), rng_(0x5eed) {}

double Track::midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void Track::add(long i, double v) {
    long n = long(data_.size());
    // A looped track wraps: in 1000 samples, index 1005 lands on 5 and -3 on 997. Otherwise
    // samples outside the buffer are dropped.
    if (looped_) {
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    data_[size_t(i)] += float(v);
}

namespace {
// Attack and decay are tested before length, so they run in full even on a shorter note. With
// attack 0.01, decay 0.2 and sustain 0.6, the level at 0.11 s is 1 - 0.4 * 0.5 = 0.8.
double envAt(double t, double length, const Track::Envelope& e) {
    if (t < e.attack) return t / e.attack;
    if (t < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    if (t < length) return e.sustain;
    double r = (t - length) / e.release;
    return r >= 1 ? 0 : e.sustain * (1 - r);
}
} // namespace

void Track::tone(double start, double length, double f0, double f1, Wave wave, double amp, Envelope env,
                 double vibrato) {
    long s0 = long(start * rate_);
    long n = long((length + env.release) * rate_);
    // Phase is accumulated step by step, so a changing frequency bends the wave without a jump.
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / rate_;
        // The slide reaches f1 at length and stays there during the release. The small minimum
        // avoids dividing by zero.
        double f = f0 + (f1 - f0) * std::min(1.0, t / std::max(1e-6, length));
        if (vibrato > 0) f *= 1.0 + vibrato * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t * 3);
        phase += f / rate_;
        phase -= std::floor(phase);
        double v;
        switch (wave) {
        case Wave::Triangle:
            v = 4 * std::abs(phase - 0.5) - 1;
            break;
        case Wave::Square:
            v = phase < 0.5 ? 0.7 : -0.7;
            break;
        case Wave::Saw:
            v = 2 * phase - 1;
            break;
        default:
            v = std::sin(2 * M_PI * phase);
            break;
        }
        add(s0 + i, v * amp * envAt(t, length, env));
    }
}

void Track::noise(double start, double length, double amp, double cutoff, double decay, double highpass) {
    long s0 = long(start * rate_), n = long(length * rate_);
    // Coefficients of one-pole filters. A cutoff of 0 gives 1.0, which lets the noise through
    // unfiltered; 2500 Hz at rate 22050 gives about 0.51.
    double a = cutoff > 0 ? 1 - std::exp(-2 * M_PI * cutoff / rate_) : 1.0;
    double ah = highpass > 0 ? 1 - std::exp(-2 * M_PI * highpass / rate_) : 0.0;
    double lp = 0, hp = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / rate_;
        double w = rng_.range(-1, 1);
        lp += a * (w - lp);
        // hp follows the slow part of the signal, and subtracting it leaves what lies above
        // highpass.
        hp += ah * (lp - hp);
        double v = lp - (highpass > 0 ? hp : 0);
        double e = decay > 0 ? std::exp(-t / decay) : std::min({1.0, t / 0.01, (length - t) / 0.02});
        add(s0 + i, v * amp * e);
    }
}

void Track::pluck(double start, double freq, double amp, double length, double brightness) {
    // The ring length sets the pitch and must be a whole number: 440 Hz at rate 22050 needs 50.1
    // samples, gets 50 and sounds at 441 Hz.
    int period = std::max(2, int(std::lround(rate_ / freq)));
    std::vector<double> ring(static_cast<size_t>(period), 0.0);
    for (double& r : ring)
        r = rng_.range(-1, 1);
    long s0 = long(start * rate_), n = long(length * rate_);
    double damp = 0.5 + 0.49 * brightness;
    for (long i = 0; i < n; ++i) {
        size_t k = size_t(i % period), k1 = size_t((i + 1) % period);
        double v = ring[k];
        // Blending each sample with its neighbour dulls the sound a little on every pass; a higher
        // brightness blends less.
        ring[k] = damp * ring[k] + (1 - damp) * ring[k1];
        ring[k] *= 0.998;
        double fade = std::min(1.0, double(n - i) / (0.02 * rate_));
        add(s0 + i, v * amp * fade);
    }
}

void Track::kick(double start, double amp) {
    tone(start, 0.22, 150, 45, Wave::Sine, amp, {0.002, 0.2, 0.0, 0.05});
    noise(start, 0.02, amp * 0.3, 3000, 0.006);
}

void Track::snare(double start, double amp) {
    noise(start, 0.2, amp, 6000, 0.06, 800);
    tone(start, 0.06, 220, 160, Wave::Triangle, amp * 0.5, {0.001, 0.06, 0.0, 0.03});
}

void Track::hat(double start, double amp) {
    // Cutoff 0 skips the low-pass, leaving only noise above 6000 Hz.
    noise(start, 0.05, amp, 0, 0.015, 6000);
}

void Track::woodblock(double start, double freq, double amp) {
    tone(start, 0.06, freq, freq * 0.97, Wave::Sine, amp, {0.001, 0.06, 0.0, 0.02});
    // The overtone at 2.7 times the pitch is not a whole multiple, so it does not blend in as a
    // harmonic.
    tone(start, 0.04, freq * 2.7, freq * 2.6, Wave::Sine, amp * 0.3, {0.001, 0.04, 0.0, 0.01});
}

void Track::gong(double start, double freq, double amp, double length) {
    const double partials[] = {1.0, 1.47, 2.09, 2.56, 3.12};
    for (int i = 0; i < 5; ++i)
        tone(start, 0.01, freq * partials[i], freq * partials[i] * 0.995, Wave::Sine, amp / (1 + i * 0.8),
             {0.005, length * (1 - i * 0.15), 0.0, 0.1});
}

void Track::flute(double start, double length, double freq, double amp) {
    Envelope e{0.06, 0.1, 0.8, 0.12};
    tone(start, length, freq, freq, Wave::Sine, amp, e, 0.006);
    tone(start, length, freq * 2, freq * 2, Wave::Sine, amp * 0.18, e, 0.006);
    tone(start, length, freq * 3, freq * 3, Wave::Triangle, amp * 0.05, e, 0.006);
    noise(start, length, amp * 0.05, freq * 3, 0, freq);
}

void Track::finish(double peak) {
    float m = 0;
    for (float v : data_)
        m = std::max(m, std::abs(v));
    // Silence stays silent instead of being divided by zero.
    if (m <= 0) return;
    float k = float(peak / m);
    for (float& v : data_)
        v *= k;
    // One-shot sounds fade over their last 10 ms to end at exactly zero. A loop is left alone, as
    // a fade would make a dip at the seam.
    if (!looped_) {
        size_t fade = std::min(data_.size(), size_t(rate_ * 0.01));
        for (size_t i = 0; i < fade; ++i)
            data_[data_.size() - 1 - i] *= float(i) / float(fade);
    }
}

} // namespace assetgen
