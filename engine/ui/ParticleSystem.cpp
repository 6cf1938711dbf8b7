/*
 * Reads particle settings from JSON and runs the emitters they describe. A path is parsed on first
 * use and its result kept, and each emitter then works on its own copy of the settings. Every
 * update ages and moves the live particles, drops the finished ones and only then emits, so freed
 * places can be filled in the same step. Drawing changes nothing: it works out size and colour
 * from each particle's age. An emitter can take itself out of its parent once emission has stopped
 * and the last particle is gone.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include <rapidjson/document.h>

#include "engine/core/FileUtils.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

namespace {
// An empty optional is a stored result too: it marks a path that could not be read or parsed, so
// the file is not tried or logged again until clearCache.
std::map<std::string, std::optional<ParticleSystem::Config>>& cache() {
    static std::map<std::string, std::optional<ParticleSystem::Config>> c;
    return c;
}

Color4F readColor(const rapidjson::Value& doc, const char* name, Color4F def) {
    auto c = JsonText::getColor(doc, name);
    return c ? Color4F(*c) : def;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A value spread by up to ±variance.
float spread(float value, float variance) {
    // Returns before drawing a random number, so the number of draws per particle depends on which
    // variances are non-zero. Drawing here regardless would change what a seeded run produces.
    if (variance == 0.f) return value;
    return value + variance * Random::randomReal(-1.f, 1.f);
}

// The finite test comes first because std::clamp lets NaN through. Infinity also gives def, not
// the nearer limit.
float clampFinite(float v, float lo, float hi, float def) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : def;
}
} // namespace

std::optional<ParticleSystem::Config> ParticleSystem::parseConfig(std::string_view text,
                                                                  const std::string& nameForLog) {
    rapidjson::Document doc;
    std::string err;
    if (!JsonText::parse(text, doc, &err)) {
        log("ParticleSystem: %s: %s", nameForLog.c_str(), err.c_str());
        return std::nullopt;
    }
    if (!doc.IsObject()) {
        log("ParticleSystem: %s: the file is not a JSON object", nameForLog.c_str());
        return std::nullopt;
    }
    Config c;
    c.picture = JsonText::getString(doc, "picture");
    c.maxParticles = std::clamp(JsonText::getInt(doc, "maxParticles", c.maxParticles), 0, kMaxParticles);
    c.duration = JsonText::getFloat(doc, "duration", c.duration);
    // Every negative duration becomes -1, and update ends emission by time only when the duration
    // is 0 or more.
    if (c.duration < 0.f) c.duration = -1.f;
    // The lower limit of 0.01 also keeps maxParticles / life finite in update, where life is a
    // divisor.
    c.life = clampFinite(JsonText::getFloat(doc, "life", c.life), 0.01f, 60.f, 1.f);
    c.lifeVariance = clampFinite(JsonText::getFloat(doc, "lifeVariance", 0.f), 0.f, 60.f, 0.f);
    c.emissionRate = clampFinite(JsonText::getFloat(doc, "emissionRate", 0.f), 0.f, 100000.f, 0.f);
    c.speed = JsonText::getFloat(doc, "speed", c.speed);
    c.speedVariance = JsonText::getFloat(doc, "speedVariance", 0.f);
    c.angle = JsonText::getFloat(doc, "angle", c.angle);
    c.angleVariance = JsonText::getFloat(doc, "angleVariance", 0.f);
    c.gravity = JsonText::getVec2(doc, "gravity").value_or(Vec2::ZERO);
    c.positionVariance = JsonText::getVec2(doc, "positionVariance").value_or(Vec2::ZERO);
    c.startSize = std::max(0.f, JsonText::getFloat(doc, "startSize", c.startSize));
    c.startSizeVariance = std::max(0.f, JsonText::getFloat(doc, "startSizeVariance", 0.f));
    // Left negative on purpose when absent: emitOne reads a negative end size as "same as this
    // particle's start size".
    c.endSize = JsonText::getFloat(doc, "endSize", -1.f);
    c.endSizeVariance = std::max(0.f, JsonText::getFloat(doc, "endSizeVariance", 0.f));
    c.startColor = readColor(doc, "startColor", Color4F::WHITE);
    // Must follow startColor, which is its default: a file that gives only a start colour keeps
    // that colour for the whole life.
    c.endColor = readColor(doc, "endColor", c.startColor);
    c.autoRemoveOnFinish = JsonText::getBool(doc, "autoRemoveOnFinish", false);
    if (c.picture.empty())
        log("ParticleSystem: %s: no \"picture\"; particles will not show", nameForLog.c_str());
    return c;
}

void ParticleSystem::clearCache() {
    cache().clear();
}

// _valid records that there are real settings, and resetSystem restarts emission only when it is
// set. The config is copied, so setAutoRemoveOnFinish on one emitter leaves the cached one alone.
ParticleSystem* ParticleSystem::createWithConfig(const Config& config) {
    auto* p = new ParticleSystem();
    p->init();
    p->_config = config;
    p->_valid = true;
    p->_emitting = true;
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto& c = cache();
    auto it = c.find(file);
    if (it == c.end()) {
        std::optional<Config> cfg;
        if (auto text = FileUtils::getInstance()->readFile(file, JsonText::kMaxBytes)) {
            cfg = parseConfig(*text, file);
        } else {
            logWarning("ParticleSystem: particle file '%s' is missing or too large; the effect is empty",
                file.c_str());
        }
        // Failures are stored as well as successes, which is why this stands outside the branches
        // above.
        it = c.emplace(file, cfg).first;
    }
    ParticleSystem* p = nullptr;
    if (it->second) {
        p = createWithConfig(*it->second);
    } else {
        // The empty emitter keeps _valid and _emitting false, so it is inactive from the start and
        // resetSystem cannot wake it. The caller still gets a usable node, not null.
        p = new ParticleSystem();
        p->init();
        p->autorelease();
    }
    p->_file = file;
    return p;
}

void ParticleSystem::resetSystem() {
    _particles.clear();
    _elapsed = 0.f;
    _emitCarry = 0.f;
    _emitting = _valid;
}

void ParticleSystem::stopSystem() {
    _emitting = false;
}

// Scheduling on every entry also restores the update that the automatic removal at the end of
// update cancels, so a removed emitter can be reset and added again.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Velocity comes from the spread angle and speed: 90 degrees at speed 100 gives about (0, 100),
// straight up.
void ParticleSystem::emitOne() {
    const Config& c = _config;
    Particle p;
    p.position = Vec2(spread(0.f, c.positionVariance.x), spread(0.f, c.positionVariance.y));
    float angle = spread(c.angle, c.angleVariance) * std::numbers::pi_v<float> / 180.f;
    float speed = spread(c.speed, c.speedVariance);
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // A variance larger than the life could give zero or less, so the result is held at 0.01 or
    // above.
    p.life = std::max(0.01f, spread(c.life, c.lifeVariance));
    p.startSize = std::max(0.f, spread(c.startSize, c.startSizeVariance));
    // Copies the size already spread for this particle, so it keeps its size instead of drifting
    // towards the configured average.
    p.endSize = c.endSize < 0.f ? p.startSize : std::max(0.f, spread(c.endSize, c.endSizeVariance));
    p.startColor = c.startColor;
    p.endColor = c.endColor;
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (!std::isfinite(dt) || dt <= 0.f) return;
    const Config& c = _config;
    // Age and move the live ones; drop the finished.
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so gravity acts within the same step. From rest with
        // gravity y -100 and dt 0.1, velocity becomes -10 and the particle moves by -1.
        p.velocity += c.gravity * dt;
        p.position += p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     _particles.end());
    if (_emitting) {
        // With no rate given, the default is the one that keeps about maxParticles alive: 50
        // particles with a life of 1 second means 50 per second.
        float rate = c.emissionRate > 0.f ? c.emissionRate : static_cast<float>(c.maxParticles) / c.life;
        // The carry holds fractions of a particle between frames. At 50 per second and dt 0.05 it
        // grows by 2.5: two are emitted and 0.5 waits for the next update.
        _emitCarry += rate * dt;
        while (_emitCarry >= 1.f) {
            // Spent even when the emitter is full, so no backlog builds up to burst out when
            // places become free.
            _emitCarry -= 1.f;
            if (_particles.size() < static_cast<size_t>(c.maxParticles)) emitOne();
        }
        _elapsed += dt;
        // Tested after emitting, so a duration of 0 still gives one update's worth of particles.
        if (c.duration >= 0.f && _elapsed >= c.duration) _emitting = false;
    }
    // Kept last because leaving the parent may drop the last reference to this node; no member may
    // be used after it.
    if (!isActive() && c.autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_particles.empty() || _config.picture.empty()) return;
    if (!TextureCache::getInstance()->hasPicture(_config.picture)) return;
    Color4B tint = getDisplayedColor4B();
    for (const Particle& p : _particles) {
        // A particle of life 2 at age 0.5 has t = 0.25, so a size running from 16 to 0 is 12 here.
        float t = std::clamp(p.progress(), 0.f, 1.f);
        float size = lerp(p.startSize, p.endSize, t);
        if (size <= 0.f) continue;
        // Tint channels run 0..255, so dividing by 255 turns them into factors on the particle's
        // own 0..1 colour.
        Color4F col(lerp(p.startColor.r, p.endColor.r, t) * tint.r / 255.f,
                    lerp(p.startColor.g, p.endColor.g, t) * tint.g / 255.f,
                    lerp(p.startColor.b, p.endColor.b, t) * tint.b / 255.f,
                    lerp(p.startColor.a, p.endColor.a, t) * tint.a / 255.f);
        // Half the size is taken off to centre the picture on the particle. The offset is applied
        // before nodeToWorld, so live particles move, turn and scale with the emitter.
        renderer.drawImage(_config.picture, Rect::ZERO, Size(size, size),
                           nodeToWorld *
                               AffineTransform::translation(p.position.x - size / 2, p.position.y - size / 2),
                           Color4B(col), false, false);
    }
}

std::string ParticleSystem::getDescription() const {
    return "ParticleSystem '" + _file + "' " + std::to_string(_particles.size()) + " particles " +
           Node::getDescription();
}

} // namespace engine::ui
