#include "game/autoplay/BattleTactics.h"

#include <cmath>
#include <limits>

#include "game/autoplay/AutoplayPolicy.h"

namespace {
// A foe this far up or down of the hero is still inside its swing (the swing reaches 80).
constexpr float kSwingHeight = 70.f;
// A foe this far up or down of the hero touches it when it is near enough across.
constexpr float kTouchHeight = 60.f;
// How far a single back-off step needs to be free (the hero walks 6 units a frame).
constexpr float kStep = 10.f;

float sign(float v) {
    return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f);
}
} // namespace

BattleTactics::Move BattleTactics::decide(const Fight& f, const AutoplayPolicy& p) {
    Move m;
    if (f.foes.empty()) return m;

    // The side to fight: the one with more enemies near; on a tie, the nearest enemy's.
    int left = 0, right = 0;
    const Foe* nearest = nullptr;
    float nearestD = std::numeric_limits<float>::max();
    for (const Foe& foe : f.foes) {
        const float dx = foe.at.x - f.hero.x, dy = foe.at.y - f.hero.y;
        const float d = dx * dx + dy * dy;
        if (d < nearestD) {
            nearestD = d;
            nearest = &foe;
        }
        if (std::abs(dx) <= p.crowdRadius && std::abs(dy) <= p.crowdRadius) ++(dx >= 0.f ? right : left);
    }
    const int front = right > left ? 1 : (left > right ? -1 : (nearest->at.x >= f.hero.x ? 1 : -1));
    m.front = front;

    // The foe to strike: the nearest one ahead, those in line first. Foes close behind the hero
    // block its way back.
    const Foe* target = nullptr;
    float best = std::numeric_limits<float>::max();
    bool blockedBehind = false;
    for (const Foe& foe : f.foes) {
        const float ahead = (foe.at.x - f.hero.x) * static_cast<float>(front);
        const float dy = std::abs(foe.at.y - f.hero.y);
        if (ahead < -kStep) {
            if (-ahead < p.keepAwayX && dy < kTouchHeight) blockedBehind = true;
            continue;
        }
        if (ahead <= p.engageReachX && dy <= kSwingHeight) ++m.inReach;
        const float score = std::max(ahead, 0.f) + 2.f * dy;
        if (score < best) {
            best = score;
            target = &foe;
        }
    }
    if (!target) target = nearest; // cannot happen: the front always has the nearest or more
    const float ahead = (target->at.x - f.hero.x) * static_cast<float>(front);
    const float dy = target->at.y - f.hero.y;
    const bool facingFront = f.facingRight == (front > 0);
    const float backX = f.hero.x - static_cast<float>(front) * kStep;
    const bool room = backX >= p.fieldLeftX && backX <= p.fieldRightX;
    const bool pinned = !room || blockedBehind;

    // Mid-swing the hero cannot walk: it turns to the front if it must, and strikes on while no
    // foe touches it (or it has nowhere to go).
    if (f.striking) {
        if (!facingFront) m.stick = engine::Vec2(static_cast<float>(front), 0.f);
        m.strike = facingFront && m.inReach > 0 && (ahead >= p.keepAwayX || pinned);
        return m;
    }
    // Too close: step back out of its touch, keeping in line with it.
    if (ahead < p.keepAwayX && !pinned) {
        m.backingOff = true;
        m.stick =
            engine::Vec2(-static_cast<float>(front), std::abs(dy) > p.engageReachY ? 0.5f * sign(dy) : 0.f);
        return m;
    }
    // Out of reach or out of line: walk up to the edge of the swing.
    if (ahead > p.engageReachX || std::abs(dy) > p.engageReachY) {
        m.stick = engine::Vec2(ahead > p.engageReachX ? static_cast<float>(front) : 0.f,
                               std::abs(dy) > p.engageReachY * 0.5f ? sign(dy) : 0.f);
        return m;
    }
    // In reach: face it (a nudge of the stick) and strike.
    if (!facingFront) {
        m.stick = engine::Vec2(static_cast<float>(front), 0.f);
        return m;
    }
    m.strike = true;
    return m;
}
