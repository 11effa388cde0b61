/*
 * Writes the settings of each effect into a ParticleSystem. Every preset starts with Reset, so
 * nothing optional carries over from a preset applied earlier, and then sets its own values. Apply
 * chooses a preset by its exact name.
 */
#include "platform/render/particle_presets.h"

#include <string>

#include "platform/render/particle_system.h"

namespace engine {

namespace {
// Duration, loop, maxParticles, lifetime, speed, size, shape, angle and texture are not touched
// here, so a new preset has to set the ones it uses.
void Reset(ParticleSystem& p) {
    p.rateOverTime = 0;
    p.bursts.clear();
    p.palette.clear();
    p.startColorA = p.startColorB = {1, 1, 1, 1};
    p.startRotation = p.angularVelocity = {0, 0};
    p.gravity = p.drag = 0;
    p.radius = 0;
    p.endSizeScale = 1;
    p.fadeOut = 0.3f;
    p.additive = false;
    p.worldSpace = true;
}
}  // namespace

void ParticlePresets::Confetti(ParticleSystem& p) {
    Reset(p);
    p.duration = 0.2f;
    p.loop = false;
    // Both bursts make 130 pieces, below the cap of 200. The second must fall within the 0.2 s
    // duration or it would never fire.
    p.bursts = {{0.f, 90}, {0.1f, 40}};
    p.maxParticles = 200;
    p.startLifetime = {1.6f, 2.6f};
    p.startSpeed = {6.f, 11.f};
    p.startSize = {0.18f, 0.3f};
    p.startRotation = {0, 360};
    p.angularVelocity = {-540, 540};
    p.palette = {{1.f, 0.27f, 0.33f, 1}, {1.f, 0.78f, 0.15f, 1},   {0.2f, 0.75f, 0.35f, 1},
                 {0.22f, 0.55f, 1.f, 1}, {0.75f, 0.35f, 0.95f, 1}, {1.f, 0.55f, 0.15f, 1}};
    p.gravity = 9.f;
    // Drag limits the fall to roughly 9 / 1.2 = 7.5 units a second.
    p.drag = 1.2f;
    p.fadeOut = 0.25f;
    p.shape = ParticleShape::Cone;
    p.angle = 35;
    p.radius = 0.5f;
    p.texture = "Confetti";
}

void ParticlePresets::TyreSmoke(ParticleSystem& p) {
    Reset(p);
    p.duration = 1.f;
    p.loop = true;
    p.rateOverTime = 18;
    // At 18 a second and at most 1.4 s of life, about 25 puffs are alive at once.
    p.maxParticles = 80;
    p.startLifetime = {0.8f, 1.4f};
    p.startSpeed = {0.4f, 1.2f};
    p.startSize = {0.5f, 0.9f};
    p.startRotation = {0, 360};
    p.angularVelocity = {-40, 40};
    p.startColorA = {0.82f, 0.82f, 0.85f, 0.8f};
    p.startColorB = {0.62f, 0.62f, 0.66f, 0.7f};
    p.endSizeScale = 2.6f;
    p.fadeOut = 0.7f;
    p.gravity = -0.6f;  // smoke rises
    p.drag = 0.8f;
    p.shape = ParticleShape::Sphere;
    p.radius = 0.3f;
    p.texture = "Smoke";
}

void ParticlePresets::EmojiBurst(ParticleSystem& p, std::string_view emojiTexture) {
    Reset(p);
    p.duration = 0.5f;
    p.loop = false;
    p.bursts = {{0.f, 4}};
    p.maxParticles = 12;
    p.startLifetime = {1.2f, 1.6f};
    p.startSpeed = {2.f, 3.5f};
    p.startSize = {0.9f, 1.2f};
    p.startRotation = {-15, 15};
    p.endSizeScale = 1.3f;
    p.fadeOut = 0.35f;
    p.gravity = 0.5f;
    p.drag = 1.5f;
    p.shape = ParticleShape::Cone;
    p.angle = 30;
    p.texture = std::string(emojiTexture);
}

void ParticlePresets::WaitingMark(ParticleSystem& p) {
    Reset(p);
    p.duration = 1.f;
    p.loop = true;
    p.bursts = {{0.f, 1}};
    // Lifetime equals duration, so each mark expires about when the next cycle emits its
    // successor. The new one can come a step before the old one goes, and a cap of 1 would then
    // drop it.
    p.maxParticles = 2;
    p.startLifetime = {1.f, 1.f};
    p.startSpeed = {0.25f, 0.25f};
    p.startSize = {0.8f, 0.8f};
    p.fadeOut = 0.15f;
    p.shape = ParticleShape::Cone;
    p.angle = 0;
    p.worldSpace = false;  // follows the traveller along the queue
    p.texture = "Waiting";
}

void ParticlePresets::ThumbsUp(ParticleSystem& p) {
    Reset(p);
    p.duration = 0.3f;
    p.loop = false;
    p.bursts = {{0.f, 1}};
    p.maxParticles = 2;
    p.startLifetime = {1.1f, 1.1f};
    p.startSpeed = {1.2f, 1.2f};
    p.startSize = {0.9f, 0.9f};
    p.endSizeScale = 1.4f;
    p.fadeOut = 0.4f;
    // Slows the rise: 1.2 units a second over 1.1 s climbs about 0.5 units instead of 1.3.
    p.drag = 2.f;
    p.shape = ParticleShape::Cone;
    p.angle = 0;
    p.worldSpace = false;
    p.texture = "ThumbsUp";
}

// An unknown name returns before any setting is changed.
bool ParticlePresets::Apply(ParticleSystem& p, std::string_view preset) {
    if (preset == "Confetti")
        Confetti(p);
    else if (preset == "TyreSmoke")
        TyreSmoke(p);
    else if (preset == "EmojiBurst")
        EmojiBurst(p);
    else if (preset == "WaitingMark")
        WaitingMark(p);
    else if (preset == "ThumbsUp")
        ThumbsUp(p);
    else
        return false;
    return true;
}

}  // namespace engine
