#pragma once
// ParticleSystem: a behaviour that emits, moves and draws small billboarded
// quads: confetti, tyre smoke, emoji bursts, a waiting mark, a thumbs-up.
// Particles are simulated in game time in OnUpdate whether or not anything
// draws them, so headless runs keep the same counts and isPlaying. The
// system owns its particles; ParticlePresets fills in the settings of the
// game's effects.
//
// Emission: `rateOverTime` per second plus `bursts` at times within each
// `duration`-long cycle; `loop` repeats cycles. Shapes: a point, a sphere
// (random point inside `radius`, moving outwards) or a cone opening along the
// object's up axis with half-angle `angle` from a disc of `radius`.
//
// States: Play starts a cycle (isPlaying, isEmitting). Stop ends emission;
// with clear it also removes live particles. A non-looping system stops
// emitting after `duration` and stops playing when its last particle dies.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/render/render_component.h"

namespace engine {

class Texture;

enum class ParticleShape { Point, Sphere, Cone };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;

    static void DeclareFields(Fields<ParticleBurst>& f) {
        f.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
};

class ParticleSystem : public ComponentOf<ParticleSystem, RenderComponent> {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";

    // Emission.
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = false;
    float rateOverTime = 0.f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;
    // Start values, each picked uniformly in [x, y].
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{2, 2};
    Vec2 startSize{0.3f, 0.3f};
    Vec2 startRotation{0, 0};    // degrees
    Vec2 angularVelocity{0, 0};  // degrees per second
    // Colour: one of `palette` when it is not empty, else a blend of the two.
    Color startColorA{1, 1, 1, 1};
    Color startColorB{1, 1, 1, 1};
    std::vector<Color> palette;
    // Over the lifetime: size multiplier at death, and alpha fade over the
    // last `fadeOut` fraction of life.
    float endSizeScale = 1.f;
    float fadeOut = 0.3f;
    float gravity = 0.f;  // units/s² downwards
    float drag = 0.f;     // fraction of speed lost per second
    // Shape.
    ParticleShape shape = ParticleShape::Point;
    float radius = 0.f;
    float angle = 25.f;
    // Particles stay where they were emitted (true) or move with the object.
    bool worldSpace = true;
    // Drawing: a RenderAssets texture name, blended normally or added.
    std::string texture = "SoftCircle";
    bool additive = false;

    static void DeclareFields(Fields<ParticleSystem>& f) {
        using P = ParticleSystem;
        f.Field("duration", &P::duration)
            .Field("loop", &P::loop)
            .Field("playOnAwake", &P::playOnAwake)
            .Field("rateOverTime", &P::rateOverTime)
            .Field("bursts", &P::bursts)
            .Field("maxParticles", &P::maxParticles)
            .Field("startLifetime", &P::startLifetime)
            .Field("startSpeed", &P::startSpeed)
            .Field("startSize", &P::startSize)
            .Field("startRotation", &P::startRotation)
            .Field("angularVelocity", &P::angularVelocity)
            .Field("startColorA", &P::startColorA)
            .Field("startColorB", &P::startColorB)
            .Field("palette", &P::palette)
            .Field("endSizeScale", &P::endSizeScale)
            .Field("fadeOut", &P::fadeOut)
            .Field("gravity", &P::gravity)
            .Field("drag", &P::drag)
            .Enum("shape", &P::shape,
                  {{"Point", ParticleShape::Point},
                   {"Sphere", ParticleShape::Sphere},
                   {"Cone", ParticleShape::Cone}})
            .Field("radius", &P::radius)
            .Field("angle", &P::angle)
            .Field("worldSpace", &P::worldSpace)
            .Field("texture", &P::texture)
            .Field("additive", &P::additive);
    }

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    void OnWake() override;
    void OnUpdate() override;

    // Starts (or restarts) emission; children's systems too when asked.
    void Play(bool withChildren = true);
    // Stops emitting; with `clear` the live particles go at once.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes live particles without changing whether it plays.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (OnUpdate calls it with the frame time).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    void Collect(DrawFrame& frame) const override;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size, rotation, spin;
        Color color;
    };
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn&& fn);
    void EmitOne();
    void EmitUntil(float fromTime, float toTime);

    std::vector<Particle> particles_;
    Random random_;
    float cycleTime_ = 0;
    float rateDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    mutable const Texture* texturePtr_ = nullptr;
    mutable std::string textureResolved_;
};

}  // namespace engine
