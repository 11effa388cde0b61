#pragma once
// TestStation: a station made only for the pad tests. Its pad rules are
// fields, so one fixture scene can hold pads of several kinds (a lounge
// that needs to be locked for its reward, an advert-capable pad with
// shared or per-image rings). Its unlock step counts and swaps the models.
// It refers to its two models, objects of its own tree.

#include <string>
#include <string_view>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "stations/unlock_pad.h"

class TestStation : public engine::ComponentOf<TestStation, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "TestStation";

    LoungeData record;
    RVType rvType = RVType::Lounge;
    bool rewardNeedsLock = true;
    bool perImageRings = false;
    engine::SceneObject* lockedModel = nullptr;
    engine::SceneObject* unlockedModel = nullptr;
    int unlockSteps = 0;

    const PadRules& rules() const override {
        rules_.rvType = rvType;
        rules_.rewardNeedsLock = rewardNeedsLock;
        rules_.rings = perImageRings ? PadRings::PerImage : PadRings::SharedTags;
        return rules_;
    }

    static void DeclareFields(engine::Fields<TestStation>& f) {
        UnlockPad::DeclareFields(f);
        f.Field("record", &TestStation::record)
            .Enum("rvType", &TestStation::rvType,
                  {{"Lounge", RVType::Lounge}, {"Cafe", RVType::Cafe}})
            .Field("rewardNeedsLock", &TestStation::rewardNeedsLock)
            .Field("perImageRings", &TestStation::perImageRings)
            .Field("lockedModel", &TestStation::lockedModel)
            .Field("unlockedModel", &TestStation::unlockedModel);
    }

protected:
    std::string SaveKey() const override { return "TestStation" + prefsName; }
    void ReadRecord(std::string_view savedText) override { ReadUnlockRecord(savedText, record); }
    std::string WriteRecord() override { return WriteUnlockRecord(record); }
    void UnlockStep() override {
        ++unlockSteps;
        if (lockedModel) lockedModel->SetActive(false);
        if (unlockedModel) unlockedModel->SetActive(true);
    }
    std::string UnlockName() const override { return "Test_" + prefsName; }
    engine::SceneObject* UnlockedModel() const override { return unlockedModel; }
    engine::SceneObject* LockedModel() const override { return lockedModel; }

private:
    mutable PadRules rules_;
};
