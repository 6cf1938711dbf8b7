#pragma once

#include "tools/assetgen/Rng.h"

#include <string>
#include <vector>

namespace assetgen {

// A mono sample buffer being synthesised. When `looped`, anything written past the end wraps
// to the beginning, so a piece of music rendered into it loops without a seam.
class Track {
public:
    Track(double seconds, int rate, bool looped = false);

    enum class Wave { Sine, Triangle, Square, Saw };
    struct Envelope {
        double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.1;
    };

    // A tone from `start` lasting `length` seconds (plus its release), gliding from f0 to f1 Hz.
    void tone(double start, double length, double f0, double f1, Wave wave, double amp, Envelope env,
              double vibrato = 0);
    // Noise through a one-pole low-pass (cutoff in Hz; 0 = unfiltered) with an exponential decay
    // of `decay` seconds, or a flat envelope with short fades when decay is 0.
    void noise(double start, double length, double amp, double cutoff, double decay, double highpass = 0);
    // A plucked string (Karplus-Strong).
    void pluck(double start, double freq, double amp, double length, double brightness = 0.5);
    // Percussion.
    void kick(double start, double amp);
    void snare(double start, double amp);
    void hat(double start, double amp);
    void woodblock(double start, double freq, double amp);
    void gong(double start, double freq, double amp, double length);
    // A breathy flute note.
    void flute(double start, double length, double freq, double amp);

    // Scales to the given peak and, for one-shot effects, fades the last milliseconds out.
    void finish(double peak = 0.85);
    const std::vector<float>& samples() const { return data_; }
    int rate() const { return rate_; }

    static double midi(double note);

private:
    void add(long index, double v);
    std::vector<float> data_;
    int rate_;
    bool looped_;
    Rng rng_;
};

} // namespace assetgen
