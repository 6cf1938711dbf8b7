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

// The hero cannot be hurt (the tutorial, whose pointers also hold the stick and the buttons at
// times): it walks straight up to the nearest foe, within a short reach, and strikes; it goes no
// further right than x 680 while foes are about.
constexpr float kPlainReach = 140.f;
constexpr float kPlainLine = 680.f;

BattleTactics::Move plainFight(const BattleTactics::Fight& f, const AutoplayPolicy& p) {
    BattleTactics::Move m;
    const BattleTactics::Foe* target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& foe : f.foes) {
        const float dx = foe.at.x - f.hero.x, dy = foe.at.y - f.hero.y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            target = &foe;
        }
    }
    const float dx = target->at.x - f.hero.x, dy = target->at.y - f.hero.y;
    m.front = dx >= 0.f ? 1 : -1;
    m.inReach = 1;
    m.sprintFits = true;
    const bool pastLine = dx > 0.f && f.hero.x >= kPlainLine;
    if (pastLine && std::abs(dy) > p.engageReachY) {
        m.stick = engine::Vec2(0.f, sign(dy));
        return m;
    }
    if (!pastLine && (std::abs(dx) > kPlainReach || std::abs(dy) > p.engageReachY)) {
        m.stick = engine::Vec2(std::abs(dx) > kPlainReach * 0.5f ? sign(dx) : 0.f,
                               std::abs(dy) > p.engageReachY * 0.5f ? sign(dy) : 0.f);
        return m;
    }
    if ((dx > 0.f) != f.facingRight && std::abs(dx) > 8.f) {
        m.stick = engine::Vec2(sign(dx), 0.f);
        return m;
    }
    m.strike = true;
    return m;
}
} // namespace

BattleTactics::Move BattleTactics::decide(const Fight& f, const AutoplayPolicy& p) {
    Move m;
    if (f.foes.empty()) return m;
    if (f.unhurt) return plainFight(f, p);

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
    int front = right > left ? 1 : (left > right ? -1 : (nearest->at.x >= f.hero.x ? 1 : -1));
    auto dashLandsInside = [&](int side) {
        const float landX = f.hero.x + static_cast<float>(side) * p.sprintLength;
        return landX >= p.fieldLeftX + p.sprintMargin && landX <= p.fieldRightX - p.sprintMargin;
    };

    // The foe to strike: the nearest one ahead, those in line first. Foes close behind the hero
    // block its way back. Caught between foes on both sides with no room to dash ahead, the hero
    // turns to the side it can dash through (near the field's edge, the one behind it).
    const Foe* target = nullptr;
    bool blockedBehind = false;
    for (int pass = 0; pass < 2; ++pass) {
        target = nullptr;
        blockedBehind = false;
        m.inReach = 0;
        float best = std::numeric_limits<float>::max();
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
        if (pass > 0 || !blockedBehind || dashLandsInside(front) || !dashLandsInside(-front)) break;
        front = -front;
    }
    m.front = front;
    if (!target) target = nearest; // cannot happen: the front always has the nearest or more
    const float ahead = (target->at.x - f.hero.x) * static_cast<float>(front);
    const float dy = target->at.y - f.hero.y;
    const bool facingFront = f.facingRight == (front > 0);
    const float backX = f.hero.x - static_cast<float>(front) * kStep;
    const bool room = backX >= p.fieldLeftX && backX <= p.fieldRightX;
    const bool pinned = !room || blockedBehind;
    m.sprintFits = dashLandsInside(front);
    m.cornered = pinned && ahead < p.keepAwayX && m.sprintFits && facingFront;

    // Mid-swing the hero cannot walk: it turns to the front if it must, and strikes on while no
    // foe touches it (or it has nowhere to go).
    if (f.striking) {
        if (!facingFront) m.stick = engine::Vec2(static_cast<float>(front), 0.f);
        m.strike = facingFront && m.inReach > 0 && (ahead >= p.keepAwayX || pinned);
        return m;
    }
    // Too close, or the swings' lunges have carried the hero past the line toward the edge the
    // foes come from: step back, keeping in line with the target.
    const bool pastLine =
        front > 0 ? f.hero.x > p.chaseRightX + p.lineSlack : f.hero.x < p.chaseLeftX - p.lineSlack;
    if ((ahead < p.keepAwayX || (pastLine && ahead < p.engageReachX)) && !pinned) {
        m.backingOff = true;
        m.stick =
            engine::Vec2(-static_cast<float>(front), std::abs(dy) > p.engageReachY ? 0.5f * sign(dy) : 0.f);
        return m;
    }
    // Out of reach or out of line: walk up to the edge of the swing, but not past the lines
    // short of the edges (the foes come to the hero; chasing them there gets it cornered).
    if (ahead > p.engageReachX || std::abs(dy) > p.engageReachY) {
        const bool atLine = front > 0 ? f.hero.x >= p.chaseRightX : f.hero.x <= p.chaseLeftX;
        m.stick = engine::Vec2(ahead > p.engageReachX && !atLine ? static_cast<float>(front) : 0.f,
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
