/*
 * Emits, moves and draws short-lived particles. Play starts a cycle and fires the bursts due at
 * time zero, OnUpdate steps Simulate by the world clock, and Collect turns the living particles
 * into one batch. playing_ covers the whole effect and emitting_ only the stretch that makes new
 * particles, so a one-shot effect counts as playing until its last particle dies. Particle
 * positions are in world or object space according to worldSpace, which both EmitOne and Collect
 * read, so it should not change while particles are alive.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/draw_frame.h"
#include "platform/render/render_assets.h"

namespace engine {

namespace {
// Effects draw their own random numbers so that showing or hiding one never
// shifts the game's random sequence; the seeds still repeat run to run.
uint64_t NextEffectSeed() {
    static uint64_t counter = 0x9e3779b97f4a7c15ull;
    return ++counter;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(NextEffectSeed()) {}

// Copies the settings but not the live particles or the play state, and takes a new seed so that
// copies of one template do not move in step. A new setting must be added to this list or copies
// lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      maxParticles(other.maxParticles),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startRotation(other.startRotation),
      angularVelocity(other.angularVelocity),
      startColorA(other.startColorA),
      startColorB(other.startColorB),
      palette(other.palette),
      endSizeScale(other.endSizeScale),
      fadeOut(other.fadeOut),
      gravity(other.gravity),
      drag(other.drag),
      shape(other.shape),
      radius(other.radius),
      angle(other.angle),
      worldSpace(other.worldSpace),
      texture(other.texture),
      additive(other.additive),
      random_(NextEffectSeed()) {}

void ParticleSystem::OnWake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnUpdate() {
    if (World* w = world()) Simulate(w->clock().deltaTime());
}

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    object().GetComponentsInChildren(all, true);
    for (ParticleSystem* p : all) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    // Living particles stay and count against the cap: with 130 alive and a cap of 200, a burst of
    // 90 gives only 70.
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Playing again restarts the cycle, so a moved confetti bursts anew.
        p.playing_ = p.emitting_ = true;
        p.cycleTime_ = 0;
        p.rateDebt_ = 0;
        // EmitUntil leaves out the start of its range, so bursts at time zero have to be fired
        // here.
        for (const ParticleBurst& b : p.bursts)
            if (b.time <= 0.f) p.Emit(b.count);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
        // Without clear, the particles already out go on moving and fading, as Simulate does not
        // depend on playing_.
        p.playing_ = p.emitting_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Particles over the cap are dropped, not emitted later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Vec3 pos{0}, dir{0, 1, 0};
    auto randomDirection = [this] {
        // Uniform on the sphere: height and angle around the axis.
        float z = random_.Range(-1.f, 1.f), a = random_.Range(0.f, glm::two_pi<float>());
        float r = std::sqrt(std::max(0.f, 1 - z * z));
        return Vec3(r * std::cos(a), z, r * std::sin(a));
    };
    switch (shape) {
        case ParticleShape::Point:
            dir = randomDirection();
            break;
        case ParticleShape::Sphere:
            dir = randomDirection();
            // Volume grows with the cube of the radius, so the cube root spreads points evenly: a
            // draw of 0.125 lands at half the radius, which encloses an eighth of the volume.
            pos = dir * (radius * std::cbrt(random_.Value()));
            break;
        case ParticleShape::Cone: {
            float around = random_.Range(0.f, glm::two_pi<float>());
            // The square root does the same for a disc, keeping particles from crowding the axis.
            // A draw of 0.25 with an angle of 35 leans 17.5 degrees. Position and direction share
            // `around`, so particles fly outwards from where they start.
            float spread = glm::radians(angle) * std::sqrt(random_.Value());
            float r = radius * std::sqrt(random_.Value());
            pos = {std::cos(around) * r, 0, std::sin(around) * r};
            dir = {std::sin(spread) * std::cos(around), std::cos(spread),
                   std::sin(spread) * std::sin(around)};
            break;
        }
    }
    Particle p;
    float speed = random_.Range(startSpeed.x, startSpeed.y);
    if (worldSpace && object().world()) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.age = 0;
    // The floor keeps Collect from dividing by a zero lifetime.
    p.lifetime = std::max(0.01f, random_.Range(startLifetime.x, startLifetime.y));
    p.size = random_.Range(startSize.x, startSize.y);
    p.rotation = random_.Range(startRotation.x, startRotation.y);
    p.spin = random_.Range(angularVelocity.x, angularVelocity.y);
    if (!palette.empty())
        p.color = palette[size_t(random_.Range(0, int(palette.size())))];
    else
        p.color = Color::Lerp(startColorA, startColorB, random_.Value());
    particles_.push_back(p);
}

void ParticleSystem::EmitUntil(float from, float to) {
    // Bursts whose time falls in (from, to] of the current cycle.
    for (const ParticleBurst& b : bursts)
        if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Clamped because a long step would otherwise reverse the motion: drag 1.2 over 1 s gives
    // -0.2.
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before new ones are emitted, which frees room under the cap.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float end = cycleTime_ + dt;
        // Carries the fraction over between steps: 18 a second at 1/60 s adds 0.3 each time, so
        // the fourth step reaches 1.2, emits one and keeps 0.2.
        rateDebt_ += rateOverTime * dt;
        int n = int(rateDebt_);
        rateDebt_ -= float(n);
        Emit(n);
        // Consecutive ranges meet without overlapping, so a burst exactly on a step boundary fires
        // once.
        EmitUntil(cycleTime_, std::min(end, duration));
        if (end >= duration) {
            // A zero duration cannot wrap, so such a system ends like a one-shot even when
            // looping.
            if (loop && duration > 0) {
                // Keeps the overshoot: with duration 1, an end of 2.3 becomes 0.3. Whole cycles
                // skipped by one long step are not replayed, and their bursts fire once.
                end = std::fmod(end - duration, duration);
                for (const ParticleBurst& b : bursts)
                    if (b.time <= 0.f) Emit(b.count);
                EmitUntil(0, end);
            } else {
                end = duration;
                emitting_ = false;
            }
        }
        cycleTime_ = end;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Collect(DrawFrame& frame) const {
    if (particles_.empty()) return;
    // Looks the texture up again only when its name changes or no pointer is held yet.
    if (textureResolved_ != texture || !texturePtr_) {
        texturePtr_ = RenderAssets::Instance().FindTexture(texture);
        textureResolved_ = texture;
    }
    const FrameView& v = frame.view;
    const Mat4* toWorld = worldSpace ? nullptr : &transform().localToWorld();
    Vec3 centre = transform().position();
    // The whole batch gets a single depth, taken from the object's position even if its particles
    // have drifted away.
    ParticleBatch& batch = frame.AddParticles(texturePtr_, additive,
                                              glm::dot(centre - v.cameraPosition, v.cameraForward));
    batch.particles.reserve(particles_.size());
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float alpha = 1.f;
        // With fadeOut 0.25, a particle at 0.9 of its life has alpha 0.1 / 0.25 = 0.4.
        if (fadeOut > 0 && t > 1.f - fadeOut) alpha = (1.f - t) / fadeOut;
        Vec3 pos = toWorld ? Vec3(*toWorld * Vec4(p.position, 1)) : p.position;
        Vec4 c = p.color.ToVec4();
        c.w *= alpha;
        // Size runs linearly from 1 to endSizeScale times the start size; the object's own scale
        // does not affect it.
        batch.particles.push_back({pos, p.size * glm::mix(1.f, endSizeScale, t), c, p.rotation});
    }
}

}  // namespace engine
