#pragma once
// A small particle emitter read from our particle file (JSON, whatever the file's extension:
// the game names "Coin_01.plist", which is assets/Coin_01.plist holding our JSON; see
// docs/formats.md, "Particles"). Particles live in the emitter's own space, start at its origin
// (spread by the position variance), fly at a speed and angle, fall with gravity, and run from a
// start size and colour to an end size and colour over their life. Draws come from the shared
// random engine, so a seeded run repeats exactly. A missing or broken file is logged and gives
// an emitter that shows nothing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace engine::ui {

class ParticleSystem : public Node {
public:
    static constexpr int kMaxParticles = 5000;

    struct Config {
        std::string picture;
        int maxParticles = 50;
        float duration = -1.f;    // seconds of emission; -1 = for ever
        float emissionRate = 0.f; // per second; 0 = maxParticles / life
        float life = 1.f;
        float lifeVariance = 0.f;
        float speed = 100.f;
        float speedVariance = 0.f;
        float angle = 90.f; // degrees, 0 = right, 90 = up
        float angleVariance = 0.f;
        Vec2 gravity;
        Vec2 positionVariance;
        float startSize = 16.f;
        float startSizeVariance = 0.f;
        float endSize = -1.f; // -1 = the start size
        float endSizeVariance = 0.f;
        Color4F startColor = Color4F::WHITE;
        Color4F endColor = Color4F::WHITE;
        bool autoRemoveOnFinish = false;
    };
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.f;
        float life = 1.f;
        float startSize = 0.f;
        float endSize = 0.f;
        Color4F startColor;
        Color4F endColor;
        [[nodiscard]] float progress() const { return life > 0.f ? age / life : 1.f; }
    };

    // The emitter for a particle file (asset path); cached per path.
    [[nodiscard]] static ParticleSystem* create(const std::string& file);
    [[nodiscard]] static ParticleSystem* createWithConfig(const Config& config);
    // Reads a particle file's text; nothing (and a log line naming nameForLog) when broken.
    [[nodiscard]] static std::optional<Config> parseConfig(std::string_view text,
                                                           const std::string& nameForLog);
    static void clearCache();

    // Starts emitting again from the beginning (particles alive are dropped).
    void resetSystem();
    // Stops emitting; live particles run out.
    void stopSystem();
    // Emitting, or particles still alive.
    [[nodiscard]] bool isActive() const { return _emitting || !_particles.empty(); }
    [[nodiscard]] bool isEmitting() const { return _emitting; }
    [[nodiscard]] size_t getParticleCount() const { return _particles.size(); }
    [[nodiscard]] const std::vector<Particle>& getParticles() const { return _particles; }
    [[nodiscard]] const Config& getConfig() const { return _config; }
    [[nodiscard]] const std::string& getFile() const { return _file; }
    void setAutoRemoveOnFinish(bool remove) { _config.autoRemoveOnFinish = remove; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] std::string getDescription() const override;

protected:
    ParticleSystem() = default;
    void emitOne();

    Config _config;
    std::string _file;
    std::vector<Particle> _particles;
    float _elapsed = 0.f;
    float _emitCarry = 0.f;
    bool _emitting = false;
    bool _valid = false;
};

} // namespace engine::ui
