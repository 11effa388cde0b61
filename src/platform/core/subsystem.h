#pragma once
// An engine service that takes part in the frame: physics, navigation,
// drawing, audio. The World owns its subsystems and calls them in the order
// of DESIGN.md's frame, in the order they were added.

namespace engine {

class World;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // After the behaviours' physics step: move bodies, then report triggers.
    virtual void OnPhysicsStep(World&, float /*dt*/) {}
    // After tweens: move navigation agents and write their transforms.
    virtual void OnNavigationUpdate(World&, float /*dt*/) {}
    // After late steps: gather what the picture needs. No drawing calls here;
    // they wait for OnRender.
    virtual void OnDraw(World&) {}
    // True when what OnDraw gathered differs from what was last rendered, so
    // the screen must be drawn again. A subsystem that cannot tell says true.
    virtual bool HasNewPicture() const { return false; }
    // Issues the drawing calls for the frame gathered last (the host calls
    // World::Render between a frame and its presentation).
    virtual void OnRender(World&) {}
    // Before the active scene's objects are destroyed by a scene change.
    virtual void OnSceneUnloading(World&) {}
    // After a new active scene's objects are attached and awake, before its
    // first frame: build what is derived from the scene (the navigation mesh).
    virtual void OnSceneLoaded(World&) {}
    // Before the world tears down all its objects: no more notifications to
    // game code from here on (their disable hooks still run).
    virtual void OnWorldClosing(World&) {}
    // After the end-of-frame destruction, outside every phase: the safe
    // point for replacing the active scene.
    virtual void OnFrameEnd(World&) {}
};

}  // namespace engine
