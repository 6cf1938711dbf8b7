// Every sound of the game, synthesised: short effects (0.1-1.5 s) and music loops (10-30 s)
// that loop without a seam, encoded as mono Ogg Vorbis under sounds/ogg/.
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/OggWriter.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Track.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// Samples per second for every track here. Nothing above half of it, 11025 Hz, can be represented.
constexpr int kRate = 22050;
constexpr float kQuality = 0.3f;
using W = Track::Wave;
using E = Track::Envelope;
// Turns a note number into Hz so that the tables can be written in notes: m(69) is 440, and 12
// more doubles it.
double m(double note) {
    return Track::midi(note);
}

// --- effects --------------------------------------------------------------------------------

void whoosh(Track& t, double start, double len, double amp, double cutoff) {
    // Six overlapping noise bursts start len / 8 apart and last len / 3 each, so the last ends at
    // about 0.96 of len. Loudness swells from 0.29 of amp at the ends to 0.86 in the middle, while
    // the cutoff climbs from 0.6 to 1.35 times the given one.
    for (int i = 0; i < 6; ++i)
        t.noise(start + i * len / 8, len / 3, amp * (1 - std::abs(i - 2.5) / 3.5), cutoff * (0.6 + i * 0.15),
                len / 5, 300);
}

// Plays the notes one after another, step seconds apart. With hold longer than step, neighbouring
// notes overlap.
void arpeggio(Track& t, double start, const std::vector<double>& notes, double step, double amp, W wave,
              double hold = 0.12) {
    for (size_t i = 0; i < notes.size(); ++i)
        t.tone(start + i * step, hold, m(notes[i]), m(notes[i]), wave, amp, {0.004, 0.08, 0.5, 0.15});
}

// The path is relative to sounds/ogg/. The length in seconds is final: the track is not looped, so
// whatever make places beyond it is dropped by Track::add.
struct Effect {
    const char* path;
    double seconds;
    std::function<void(Track&)> make;
};

// Times inside each function are seconds from the start of the effect, and pitches are either
// plain Hz or notes passed through m().
std::vector<Effect> effects() {
    return {
        {"RoleAttack/sound_panda_attack_1.ogg", 0.35, [](Track& t) { whoosh(t, 0, 0.3, 0.8, 2500); }},
        {"RoleAttack/sound_panda_attack_2.ogg", 0.4,
         [](Track& t) {
             whoosh(t, 0, 0.32, 0.8, 3200);
             t.tone(0.05, 0.1, 300, 180, W::Sine, 0.3, {0.002, 0.1, 0, 0.05});
         }},
        {"RoleAttack/sound_panda_attack_3.ogg", 0.5,
         [](Track& t) {
             whoosh(t, 0, 0.36, 0.9, 4000);
             t.kick(0.18, 0.7);
         }},
        {"RoleAttack/sound_panda_skill1.ogg", 0.9,
         [](Track& t) {
             // The sweeps start at 0, 0.16, 0.32 and 0.48 s, each 500 Hz brighter than the one
             // before, over a tone that climbs one octave.
             for (int i = 0; i < 4; ++i)
                 whoosh(t, i * 0.16, 0.22, 0.7, 2500 + i * 500);
             t.tone(0, 0.7, m(60), m(72), W::Triangle, 0.25, {0.02, 0.2, 0.6, 0.1});
         }},
        {"RoleAttack/sound_panda_skill2.ogg", 0.8,
         [](Track& t) {
             t.noise(0, 0.5, 0.8, 1800, 0.25, 200);
             t.tone(0, 0.45, 200, 90, W::Saw, 0.25, {0.01, 0.2, 0.5, 0.1});
             // Lands at 0.45 s, exactly where the falling saw tone reaches its lowest pitch.
             t.kick(0.45, 0.8);
         }},
        {"RoleAttack/sound_panda_skill3.ogg", 1.2,
         [](Track& t) {
             // The rising tone is over at 0.25 s, shortly before kick, noise and low tone strike
             // together at 0.3 s. Those three starts need to move together.
             t.tone(0, 0.25, m(55), m(79), W::Triangle, 0.3, {0.01, 0.1, 0.8, 0.05});
             t.kick(0.3, 1.0);
             t.noise(0.3, 0.8, 0.9, 700, 0.3);
             t.tone(0.3, 0.6, 70, 40, W::Sine, 0.6, {0.005, 0.4, 0.2, 0.2});
         }},
        {"RoleAttack/sound_panda_skill4.ogg", 1.5,
         [](Track& t) {
             // Eight strikes alternate between 500 and 620 Hz. The last one starts at 0.63 s,
             // ahead of the gong and noise at 0.75 s.
             for (int i = 0; i < 8; ++i)
                 t.woodblock(i * 0.09, 500 + (i % 2) * 120, 0.35);
             arpeggio(t, 0.2, {60, 64, 67, 72, 76, 79}, 0.08, 0.3, W::Square, 0.1);
             t.gong(0.75, 180, 0.6, 0.7);
             t.noise(0.75, 0.7, 0.5, 2500, 0.3);
         }},
        {"CommonAttack/hit_0.ogg", 0.25,
         [](Track& t) {
             t.noise(0, 0.12, 0.9, 4000, 0.03);
             t.tone(0, 0.1, 180, 70, W::Sine, 0.8, {0.001, 0.1, 0, 0.05});
         }},
        {"CommonAttack/sound_addhp.ogg", 0.8,
         [](Track& t) {
             arpeggio(t, 0, {72, 76, 79, 84, 88}, 0.08, 0.35, W::Sine, 0.2);
             t.noise(0.1, 0.5, 0.1, 8000, 0.2, 4000);
         }},
        {"CommonAttack/HitMob.ogg", 0.2,
         [](Track& t) {
             t.noise(0, 0.1, 1.0, 5000, 0.02, 400);
             t.tone(0, 0.06, 240, 120, W::Triangle, 0.5, {0.001, 0.06, 0, 0.03});
         }},
        {"Common/sound_battle_buygold.ogg", 0.7,
         [](Track& t) {
             arpeggio(t, 0, {88, 91}, 0.07, 0.3, W::Sine, 0.15);
             t.tone(0.2, 0.25, m(84), m(84), W::Square, 0.15, {0.002, 0.1, 0.3, 0.2});
             t.woodblock(0.18, 1400, 0.3);
         }},
        {"Common/sound_battle_getgold.ogg", 0.3,
         [](Track& t) {
             t.tone(0, 0.05, m(93), m(93), W::Sine, 0.4, {0.001, 0.06, 0.2, 0.1});
             t.tone(0.06, 0.08, m(98), m(98), W::Sine, 0.4, {0.001, 0.06, 0.2, 0.12});
         }},
        {"Common/sound_changescene.ogg", 0.6,
         [](Track& t) {
             // A decay of 0 selects the flat shape in Track::noise, with a short fade at each end
             // instead of an exponential fall.
             t.noise(0, 0.55, 0.6, 1200, 0, 200);
             t.tone(0, 0.5, 300, 900, W::Sine, 0.15, {0.1, 0.2, 0.6, 0.1});
         }},
        {"Common/sound_chengjiu.ogg", 1.3,
         [](Track& t) {
             arpeggio(t, 0, {67, 72, 76, 79}, 0.1, 0.3, W::Square, 0.12);
             // The chord enters at 0.45 s, after the last arpeggio note has started at 0.3 s.
             for (double n : {72.0, 76.0, 79.0, 84.0})
                 t.tone(0.45, 0.6, m(n), m(n), W::Triangle, 0.2, {0.01, 0.2, 0.6, 0.3});
             t.gong(0.45, 520, 0.2, 0.6);
         }},
        {"Common/sound_click.ogg", 0.1, [](Track& t) { t.woodblock(0, 1100, 0.8); }},
        {"Common/sound_click_levelup.ogg", 0.3,
         [](Track& t) {
             t.woodblock(0, 1100, 0.6);
             t.tone(0.04, 0.15, m(76), m(88), W::Sine, 0.4, {0.002, 0.1, 0.4, 0.08});
         }},
        {"Common/sound_Fight.ogg", 1.2,
         [](Track& t) {
             t.kick(0, 1.0);
             t.snare(0.0, 0.4);
             t.gong(0.02, 110, 0.7, 1.0);
             for (double n : {55.0, 62.0, 67.0})
                 t.tone(0.15, 0.5, m(n), m(n), W::Saw, 0.12, {0.02, 0.2, 0.6, 0.3});
         }},
        {"Common/sound_getmon.ogg", 1.2,
         [](Track& t) {
             arpeggio(t, 0, {72, 74, 76, 79, 81, 84}, 0.09, 0.3, W::Triangle, 0.14);
             // The last argument is vibrato: the pitch swings by up to 1 percent either way.
             t.tone(0.55, 0.5, m(84), m(84), W::Sine, 0.3, {0.01, 0.2, 0.6, 0.2}, 0.01);
         }},
        {"Common/sound_revive.ogg", 1.3,
         [](Track& t) {
             t.tone(0, 1.0, m(48), m(72), W::Triangle, 0.3, {0.1, 0.3, 0.7, 0.2});
             t.noise(0, 1.1, 0.15, 6000, 0, 2000);
             arpeggio(t, 0.6, {79, 84, 88, 91}, 0.07, 0.2, W::Sine, 0.2);
         }},
        {"Common/sound_battle_gettreasure.ogg", 0.9,
         [](Track& t) {
             t.woodblock(0, 300, 0.6);
             t.noise(0, 0.1, 0.4, 1500, 0.05);
             arpeggio(t, 0.12, {84, 88, 91, 96}, 0.06, 0.25, W::Sine, 0.18);
         }},
        {"Common/sound_levelup_success.ogg", 1.3,
         [](Track& t) {
             arpeggio(t, 0, {60, 64, 67, 72, 76, 79}, 0.07, 0.28, W::Square, 0.1);
             for (double n : {72.0, 79.0, 84.0})
                 t.tone(0.45, 0.6, m(n), m(n), W::Triangle, 0.22, {0.01, 0.2, 0.6, 0.3});
         }},
        {"Common/sound_lose.ogg", 1.5,
         [](Track& t) {
             // Three steps down by a semitone and then a drop of three. The last note is held for
             // 0.6 s instead of 0.24 s and sinks to 0.97 of its pitch.
             const double notes[] = {67, 66, 65, 62};
             for (int i = 0; i < 4; ++i)
                 t.tone(i * 0.28, i == 3 ? 0.6 : 0.24, m(notes[i]), m(notes[i]) * (i == 3 ? 0.97 : 1.0),
                        W::Triangle, 0.35, {0.01, 0.1, 0.6, 0.2}, 0.008);
         }},
        {"Common/sound_release_skill.ogg", 0.6,
         [](Track& t) {
             t.tone(0, 0.4, 400, 1600, W::Saw, 0.18, {0.005, 0.2, 0.5, 0.1});
             t.noise(0, 0.45, 0.4, 5000, 0.15, 1500);
         }},
        {"Common/sound_sell_equip.ogg", 0.8,
         [](Track& t) {
             // The fixed seed gives the same seven pitches on every run. Each tone starts 0 to 7
             // semitones above note 88 and slides down to it.
             Rng r("sell");
             for (int i = 0; i < 7; ++i)
                 t.tone(i * 0.07, 0.05, m(88 + r.irange(0, 7)), m(88), W::Sine, 0.28,
                        {0.001, 0.05, 0.2, 0.12});
         }},
        {"Common/sound_skill_up.ogg", 0.9,
         [](Track& t) {
             // The tone climbs two octaves to note 84, the note on which the arpeggio below
             // begins.
             t.tone(0, 0.6, m(60), m(84), W::Square, 0.14, {0.01, 0.2, 0.7, 0.15});
             arpeggio(t, 0.3, {84, 88, 91}, 0.08, 0.25, W::Sine, 0.2);
         }},
        {"Common/sound_start_game.ogg", 1.4,
         [](Track& t) {
             t.gong(0, 220, 0.6, 1.2);
             arpeggio(t, 0.1, {67, 72, 74, 79}, 0.1, 0.2, W::Triangle, 0.25);
         }},
        {"Common/sound_wear_equip.ogg", 0.4,
         [](Track& t) {
             t.noise(0, 0.12, 0.5, 3000, 0.04, 500);
             t.tone(0.08, 0.1, m(81), m(81), W::Square, 0.15, {0.001, 0.08, 0.2, 0.15});
             t.tone(0.08, 0.1, m(88), m(88), W::Sine, 0.2, {0.001, 0.08, 0.2, 0.15});
         }},
        {"Common/sound_win.ogg", 1.5,
         [](Track& t) {
             // Three repeats and a step up start at 0, 0.12, 0.24 and 0.36 s, leading into the
             // chord, kick and gong at 0.5 s.
             arpeggio(t, 0, {67, 67, 67, 72}, 0.12, 0.3, W::Square, 0.1);
             for (double n : {72.0, 76.0, 79.0, 84.0})
                 t.tone(0.5, 0.7, m(n), m(n), W::Triangle, 0.2, {0.01, 0.2, 0.7, 0.25}, 0.006);
             t.kick(0.5, 0.6);
             t.gong(0.5, 330, 0.25, 0.8);
         }},
    };
}

// --- music ------------------------------------------------------------------------------------

struct Song {
    // Also seeds the melody and the stream serial number, so renaming a song changes its tune.
    const char* path;
    // Quarter notes per minute, with four to a bar: 12 bars at 132 last 12 * 4 * 60 / 132 = 21.8
    // s.
    double bpm;
    // Best kept even, since the melody is laid out in pairs of bars and skips an unpaired last
    // one.
    int bars;
    int root;                // MIDI note of the key
    std::vector<int> scale;  // semitone steps of the scale used by the melody
    std::vector<int> chords; // scale degree of the chord root, one per bar
    int drums;               // 0 calm, 1 battle, 2 driving, 3 ominous
    int lead;                // 0 pluck, 1 flute, 2 square
    double leadDensity;      // chance that an eighth starts a note
};

// Maps a scale degree to a MIDI note, moving by octaves when the degree lies outside the scale.
// With root 67 and steps {0, 2, 4, 7, 9}, degree 7 is one octave up at index 2: 67 + 12 + 4 = 83.
// The scale must not be empty.
int degreeNote(const Song& s, int degree) {
    int n = int(s.scale.size());
    // Negative degrees have to round down, while integer division rounds toward zero. With five
    // steps, degree -1 gives octave -1 and index 4, not a negative index.
    int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    int idx = degree - oct * n;
    return s.root + 12 * oct + s.scale[size_t(idx)];
}

// Mixes chords, bass, melody and drums into one looped track, then sets the level. Notes that ring
// past the end wrap round to the start, which is what hides the seam.
std::vector<float> renderSong(const Song& s) {
    const double beat = 60.0 / s.bpm, bar = beat * 4;
    Track t(bar * s.bars, kRate, true);
    Rng rng(s.path);
    // pad chords: root, third and fifth of the bar's scale degree
    for (int b = 0; b < s.bars; ++b) {
        // A chord list shorter than the song simply repeats.
        int d = s.chords[size_t(b) % s.chords.size()];
        // The offsets count steps of the song's scale, not semitones: on the five-step major
        // scale, degree 0 gives 0, 4 and 9 semitones. The pad sits an octave below the degree's
        // own note.
        for (int k : {0, 2, 4})
            t.tone(b * bar, bar * 0.95, m(degreeNote(s, d + k) - 12), m(degreeNote(s, d + k) - 12),
                   s.drums == 3 ? W::Saw : W::Triangle, s.drums == 3 ? 0.035 : 0.05,
                   {bar * 0.15, bar * 0.3, 0.8, bar * 0.2});
        // bass
        int bassNote = degreeNote(s, d) - 24;
        // Calm songs play the bass on the first and third beats only. The others play all four and
        // lift the last by 7 semitones, which leads into the next bar.
        for (int q = 0; q < 4; ++q) {
            if (s.drums == 0 && (q % 2)) continue;
            t.tone(b * bar + q * beat, beat * 0.8, m(bassNote + (q == 3 && s.drums ? 7 : 0)),
                   m(bassNote + (q == 3 && s.drums ? 7 : 0)), W::Triangle, 0.22, {0.005, 0.1, 0.6, 0.05});
        }
    }
    // melody: a two-bar phrase A and a variation B, played A A B A' over each 8 bars
    auto phrase = [&](Rng& r) {
        std::vector<std::pair<int, int>> notes; // (eighth index, degree); degree -100 = rest
        int deg = 7;
        for (int e = 0; e < 16; ++e) {
            // The first eighth always gets a note, so a phrase is never empty. The draw stands
            // first in the test so that it is used up for every eighth; swapping the two sides
            // would change every melody.
            if (r.unit() < s.leadDensity || e == 0) {
                deg += r.irange(-2, 2);
                // Keeps the wandering line between degrees 3 and 12, however the random steps add
                // up.
                deg = std::max(3, std::min(12, deg));
                notes.push_back({e, deg});
            }
        }
        return notes;
    };
    // Each phrase has a generator of its own, so the number of draws made for A cannot alter B.
    Rng ra(rng.next()), rb(rng.next());
    auto A = phrase(ra), B = phrase(rb);
    // Two bars per pass. A 12 bar song has six passes, so it plays A A B A' and then A A again.
    for (int b = 0; b + 1 < s.bars; b += 2) {
        int slot = (b / 2) % 4;
        auto& p = slot == 2 ? B : A;
        // The fourth pass repeats A two scale degrees higher.
        int shift = slot == 3 ? 2 : 0;
        double t0 = b * bar;
        for (size_t i = 0; i < p.size(); ++i) {
            int e = p[i].first;
            // A note lasts until the next one starts, or until the phrase ends at eighth 16. The
            // factor 0.9 below leaves a small gap: from eighth 4 to 7 at 120 bpm that is 3 * 0.25
            // * 0.9 = 0.675 s.
            int next = i + 1 < p.size() ? p[i + 1].first : 16;
            double len = (next - e) * beat / 2 * 0.9;
            // the last note of the phrase lands on the chord root
            int deg = (slot == 3 && i + 1 == p.size()) ? s.chords[size_t(b + 1) % s.chords.size()] + 7
                                                       : p[i].second + shift;
            double f = m(degreeNote(s, deg));
            double start = t0 + e * beat / 2;
            // Plucked notes ring for 1.5 times their length and at least 0.3 s, so they run into
            // each other; the other two leads keep to len.
            if (s.lead == 0)
                t.pluck(start, f, 0.35, std::max(0.3, len * 1.5), 0.6);
            else if (s.lead == 1)
                t.flute(start, len, f, 0.2);
            else
                t.tone(start, len, f, f, W::Square, 0.09, {0.005, 0.08, 0.6, 0.06}, 0.004);
        }
    }
    // percussion
    for (int b = 0; b < s.bars; ++b)
        for (int e = 0; e < 8; ++e) {
            double at = b * bar + e * beat / 2;
            // Eighths count from 0, so 0, 2, 4 and 6 are the four beats. Bars count from 0 too, so
            // b % 2 picks the second bar of each pair.
            switch (s.drums) {
            case 0:
                if (e == 2 || e == 6) t.woodblock(at, 800, 0.12);
                if (e % 2 == 1) t.hat(at, 0.04);
                break;
            case 1:
                // Kicks fall on the first and third beats, with an extra one just after the third
                // in every second bar.
                if (e == 0 || e == 4 || (e == 5 && b % 2)) t.kick(at, 0.5);
                if (e == 2 || e == 6) t.snare(at, 0.3);
                t.hat(at, 0.07);
                break;
            case 2:
                if (e % 2 == 0) t.kick(at, 0.5);
                if (e == 2 || e == 6) t.snare(at, 0.35);
                t.hat(at, 0.08);
                // A single knock on the last eighth of every fourth bar marks the turn to the next
                // group.
                if (e == 7 && b % 4 == 3) t.woodblock(at, 600, 0.2);
                break;
            default:
                if (e == 0 || e == 3) t.kick(at, 0.6);
                if (e == 4 && b % 2) t.gong(at, 90, 0.2, 0.8);
                if (e == 6) t.snare(at, 0.2);
                break;
            }
        }
    // Has to follow the last note, because it scales by the loudest sample of the whole mix. The
    // peak is slightly below the 0.85 used for effects.
    t.finish(0.8);
    return t.samples();
}

std::vector<Song> songs() {
    // Both scales have five steps, so chord degree 5 in the lists below is the root again, an
    // octave higher. Each list holds one chord per bar.
    const std::vector<int> major = {0, 2, 4, 7, 9}, minor = {0, 3, 5, 7, 10};
    return {
        {"Scene/music_cinma.ogg", 72, 8, 62, major, {0, 3, 5, 4, 0, 3, 4, 0}, 0, 1, 0.35},
        {"Scene/music_scene.ogg", 100, 12, 67, major, {0, 3, 0, 4, 5, 3, 0, 4, 0, 3, 4, 0}, 0, 0, 0.55},
        {"Scene/music_battle1_2.ogg", 132, 12, 64, major, {0, 0, 3, 4, 5, 3, 4, 0, 0, 3, 4, 0}, 1, 0, 0.6},
        {"Scene/music_battle3_4.ogg", 140, 12, 62, minor, {0, 3, 4, 0, 0, 3, 1, 4, 0, 3, 4, 0}, 1, 2, 0.55},
        {"Scene/music_battle5.ogg",
         150,
         16,
         57,
         minor,
         {0, 0, 3, 4, 0, 0, 1, 4, 0, 3, 4, 0, 3, 3, 4, 4},
         2,
         2,
         0.6},
        {"Scene/sound_showboss.ogg", 96, 4, 52, minor, {0, 0, 1, 4}, 3, 2, 0.3},
        {"Scene/music_3battle1.ogg", 126, 12, 69, major, {0, 4, 5, 3, 0, 4, 3, 4, 0, 4, 5, 0}, 1, 1, 0.45},
        {"Scene/music_3battle2.ogg", 144, 12, 60, minor, {0, 4, 3, 4, 0, 1, 3, 4, 0, 4, 3, 0}, 2, 0, 0.6},
        {"Scene/music_3battle3.ogg", 112, 12, 55, minor, {0, 3, 4, 0, 1, 3, 4, 4, 0, 3, 4, 0}, 3, 1, 0.4},
    };
}

} // namespace

void addSoundJobs(JobList& jobs) {
    for (const Effect& e : effects()) {
        // The job runs after this table is gone, so it keeps its own copy.
        Effect copy = e;
        std::string path = std::string("sounds/ogg/") + e.path;
        // Each job builds its own Track and shares no state with others. The serial number comes
        // from the path, masked to 31 bits so that it fits a non-negative int, which keeps the
        // bytes the same from run to run.
        jobs.add(path, [copy, path] {
            Track t(copy.seconds, kRate);
            copy.make(t);
            t.finish(0.85);
            return std::vector<JobList::Output>{
                {path, OggWriter::encode(t.samples(), kRate, kQuality, int(Rng::hash(path) & 0x7fffffff))}};
        });
    }
    for (const Song& s : songs()) {
        Song copy = s;
        std::string path = std::string("sounds/ogg/") + s.path;
        jobs.add(path, [copy, path] {
            // Rendering happens inside the job, so merely listing the songs stays cheap.
            return std::vector<JobList::Output>{{path, OggWriter::encode(renderSong(copy), kRate, kQuality,
                                                                         int(Rng::hash(path) & 0x7fffffff))}};
        });
    }
}

} // namespace assetgen
