/*
 * Tests the sound and vibration manager on a headless host, with a real preference store in a
 * temporary folder. Build creates a world, loads the manager from its template and wires up the
 * switch buttons; calling it again replaces the world but keeps the store, which is how the tests
 * imitate a relaunch. Checks then read the results from the mixer, the audio sources, the haptics
 * service and the saved values. Audio time moves only as the tests step the host.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/save_store.h"
#include "framework/audio_manager.h"
#include "framework/sound_constants.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/data/component_registry.h"
#include "platform/data/pref_store.h"
#include "platform/data/scene_loader.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"

namespace {

using TAVRIN::SoundConstants;

// The sound list from its template on a saved store, with the services
// (haptics) and two overlay-less button pairs.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the test, so tests run side by side do not share a store. A folder left by
        // an interrupted run is removed first, since old switch settings would spoil the
        // first-start test.
        dir = std::filesystem::temp_directory_path() /
              (std::string("audio_manager_test_") + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = std::make_unique<engine::PrefStore>(dir / "prefs.db");
        // SaveStore receives a plain pointer, so the store has to outlive its use.
        SaveStore::Install(store.get(), nullptr);
        engine::RegisterAudioComponents(registry);
        registry.Register<AudioManager>();
    }
    void TearDown() override {
        // The order matters: the world goes first while saving still works, then SaveStore lets go
        // of the store, then the store closes its file, and only then is the folder deleted.
        host.reset();
        SaveStore::Uninstall();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // A fresh level on the same store, as a relaunch is.
    void Build(const std::vector<std::string>& themes = {"Theme"}) {
        MakeWorld();
        AddManager(themes);
    }
    void MakeWorld() {
        // Replacing the host destroys the previous world, so the pointers to services, buttons and
        // manager go stale until MakeWorld and AddManager set them again.
        host = std::make_unique<engine::HeadlessHost>();
        // The world owns the services; this is just a borrowed pointer.
        services = &world().AddSubsystem(std::make_unique<engine::Services>(dir, false));
    }
    void AddManager(const std::vector<std::string>& themes) {
        auto button = [&](const char* name) {
            auto& o = world().CreateObject(name);
            o.AddComponent<engine::Button>();
            return &o;
        };
        soundOn = button("SoundOn");
        soundOff = button("SoundOff");
        vibrationOn = button("VibrationOn");
        vibrationOff = button("VibrationOff");

        engine::SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
        auto tree = loader.LoadTemplate("templates/audio_manager.json");
        // Taken before the tree is moved into the world. Adopt keeps the same objects, so the
        // pointer stays good, as the check against Instance confirms.
        auto* manager = tree->GetComponent<AudioManager>();
        // Themes and buttons are set before Adopt, because the manager reads them when it starts
        // up in the world.
        manager->themes = themes;
        manager->soundButtons = {soundOn, soundOff};
        manager->vibrationButtons = {vibrationOn, vibrationOff};
        world().Adopt(std::move(tree));
        audio = AudioManager::Instance();
        ASSERT_EQ(audio, manager);
    }

    engine::World& world() { return host->world(); }
    engine::Audio& mixer() { return engine::Audio::Of(world()); }
    // Dereferences the lookup directly, so the name must be in the sound list.
    engine::AudioSource& source(const char* name) { return *audio->Find(name)->source; }
    // The count belongs to the current services and starts again from zero after each Build.
    int haptics() { return services->deviceHaptics().count(engine::HapticKind::Selection); }

    std::filesystem::path dir;
    std::unique_ptr<engine::PrefStore> store;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Services* services = nullptr;
    AudioManager* audio = nullptr;
    engine::SceneObject *soundOn = nullptr, *soundOff = nullptr;
    engine::SceneObject *vibrationOn = nullptr, *vibrationOff = nullptr;
};

TEST_F(AudioManagerTest, TheSoundListHoldsEveryNameWithTheEngineAtIndexThree) {
    Build();
    ASSERT_GT(audio->sounds.size(), AudioManager::kEngineIndex);
    EXPECT_EQ(audio->sounds[AudioManager::kEngineIndex].name, SoundConstants::Clip_Engine);
    const char* names[] = {SoundConstants::Clip_Theme,
                           SoundConstants::Clip_Unlock,
                           SoundConstants::Clip_DashUp,
                           SoundConstants::Clip_Stack,
                           SoundConstants::Clip_Horn,
                           SoundConstants::Clip_Airplane,
                           SoundConstants::Clip_AirplaneLanding,
                           SoundConstants::Clip_AirplaneTire,
                           SoundConstants::Clip_Confetti,
                           SoundConstants::Clip_Engine,
                           "LevelComplete"};
    // Holds pointers, so two sounds sharing a source would leave fewer entries than the eleven
    // names.
    std::set<const engine::AudioSource*> sources;
    for (const char* name : names) {
        const Sound* sound = audio->Find(name);
        ASSERT_NE(sound, nullptr) << name;
        ASSERT_NE(sound->source, nullptr) << name;
        EXPECT_NE(sound->source->clip(), nullptr) << name << " has a synthesized clip";
        // The loop setting of the list has to be carried over to the source that plays it.
        EXPECT_EQ(sound->source->loop(), sound->loop) << name;
        sources.insert(sound->source);
    }
    EXPECT_EQ(sources.size(), std::size(names)) << "one source per sound";
}

// Nothing is stored yet, so this covers the defaults used when both keys are missing.
TEST_F(AudioManagerTest, AFirstStartHasSoundAndVibrationOnAndPlaysTheTheme) {
    Build();
    host->StepFrame();
    EXPECT_FALSE(mixer().paused());
    EXPECT_TRUE(services->haptics().active());
    EXPECT_TRUE(soundOn->activeSelf());
    EXPECT_FALSE(soundOff->activeSelf());
    EXPECT_TRUE(vibrationOn->activeSelf());
    EXPECT_FALSE(vibrationOff->activeSelf());
    EXPECT_TRUE(source("Theme").isPlaying());
}

TEST_F(AudioManagerTest, TheSoundSwitchPausesEverythingAndPersists) {
    Build();
    host->StepFrame();
    // The visible button shows the present state, so clicking the "on" button switches the sound
    // off.
    soundOn->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(mixer().paused());
    // The fallback is the opposite of the expected value, so the check passes only if false was
    // really written.
    EXPECT_FALSE(SaveStore::GetBool(AudioManager::kMusicKey, true));
    EXPECT_FALSE(soundOn->activeSelf());
    EXPECT_TRUE(soundOff->activeSelf());

    // Relaunch: still off; a sound started now waits silently for the switch.
    Build();
    host->StepFrame();
    EXPECT_TRUE(mixer().paused());
    EXPECT_TRUE(soundOff->activeSelf());
    audio->Play(SoundConstants::Clip_Airplane);
    // A paused mixer still accepts the sound: it counts as playing, but its time stands at 0 until
    // the switch is turned on.
    EXPECT_TRUE(source("Airplane").isPlaying());
    host->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(source("Airplane").time(), 0.f) << "frozen while paused";
    soundOff->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(mixer().paused());
    EXPECT_TRUE(SaveStore::GetBool(AudioManager::kMusicKey, false));
    host->StepSeconds(0.5f);
    // Half a second has been stepped; the lower bound leaves room for a late start or coarse audio
    // blocks.
    EXPECT_GT(source("Airplane").time(), 0.3f);
}

TEST_F(AudioManagerTest, PlayingANameAgainRestartsItsOneSource) {
    // An empty theme list keeps the theme silent, so it adds no voice to the counts below.
    Build({});
    host->StepFrame();
    EXPECT_FALSE(source("Theme").isPlaying()) << "no themes, no theme at start";
    audio->Play(SoundConstants::Clip_Stack);
    host->StepSeconds(0.1f);
    const float first = source("Stack").time();
    EXPECT_GT(first, 0.05f);
    const int voices = mixer().mixer().playingCount();
    audio->Play(SoundConstants::Clip_Stack);
    // After 0.1 seconds the position is past 0.05; a restart puts it back below that. The
    // unchanged voice count shows that the first play was replaced and not layered.
    EXPECT_LT(source("Stack").time(), first);
    EXPECT_EQ(mixer().mixer().playingCount(), voices) << "the two plays never overlap";
    audio->Stop(SoundConstants::Clip_Stack);
    EXPECT_FALSE(source("Stack").isPlaying());
}

TEST_F(AudioManagerTest, ThemePicksARandomTrackEveryTime) {
    MakeWorld();
    engine::Synth hum(engine::ClipLibrary::kStandardSampleRate, 1.f);
    hum.Add({.start = 0, .duration = 0.9f, .frequency = 220});
    // The second track must be in the clip library before the manager is added, which is why this
    // test does not use Build.
    ASSERT_NE(mixer().clips().Add(hum.Build("ThemeB")), nullptr);
    AddManager({"Theme", "ThemeB"});

    std::set<std::string> heard;
    // With two equally likely tracks, twenty plays miss one of them about once in 524,288 runs.
    for (int i = 0; i < 20; ++i) {
        audio->Play(SoundConstants::Clip_Theme);
        // The theme keeps its one source and swaps the clip on it, so the clip's name tells which
        // track was picked.
        heard.insert(source("Theme").clip()->name());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Theme", "ThemeB"}));
}

TEST_F(AudioManagerTest, EngineSetsThePitchOfEntryThreeWhateverItsName) {
    Build();
    // The rename shows that the entry is found by index. Every other source must keep the pitch
    // from its own list entry.
    audio->sounds[AudioManager::kEngineIndex].name = "Motor";
    audio->Enigine(1.6f);
    for (size_t i = 0; i < audio->sounds.size(); ++i) {
        const float expected = i == AudioManager::kEngineIndex ? 1.6f : audio->sounds[i].pitch;
        EXPECT_FLOAT_EQ(audio->sounds[i].source->pitch(), expected) << audio->sounds[i].name;
    }
}

TEST_F(AudioManagerTest, TheVibrationSwitchGatesHapticsAndPersists) {
    Build();
    host->StepFrame();
    audio->OnVibrate(engine::HapticKind::Selection);
    EXPECT_EQ(haptics(), 1);

    vibrationOn->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(services->haptics().active());
    EXPECT_FALSE(vibrationOn->activeSelf());
    EXPECT_TRUE(vibrationOff->activeSelf());
    // The request is dropped silently: the count stays at 1 and the caller needs no check of its
    // own.
    audio->OnVibrate(engine::HapticKind::Selection);
    EXPECT_EQ(haptics(), 1) << "nothing while vibration is off";
    EXPECT_FALSE(mixer().paused()) << "the sound switch is its own";

    Build();
    // No frame has been stepped since Build, so the saved switch is applied while the manager is
    // being added.
    EXPECT_FALSE(services->haptics().active()) << "the switch is read back at start";
    EXPECT_TRUE(vibrationOff->activeSelf());
    audio->VibrateToggle(true);
    audio->OnVibrate(engine::HapticKind::Selection);
    // One again and not two, because the rebuilt services count from zero: this is the first pulse
    // since the relaunch.
    EXPECT_EQ(haptics(), 1);
    EXPECT_TRUE(SaveStore::GetBool(AudioManager::kVibrationKey, false));
}

}  // namespace
