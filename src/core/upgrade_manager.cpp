#include "core/upgrade_manager.h"

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "framework/extentions.h"
#include "platform/core/tweens.h"

using TAVRIN::Extentions;

void UpgradeManager::DeclareFields(engine::Fields<UpgradeManager>& f) {
    Singleton<UpgradeManager>::DeclareFields(f);
    f.Field("_LevelPositions", &UpgradeManager::_LevelPositions)
        .Field("upgradeBox", &UpgradeManager::upgradeBox)
        .Field("confetti", &UpgradeManager::confetti)
        .Field("_BoxCollider", &UpgradeManager::_BoxCollider)
        .Field("_Upgrades", &UpgradeManager::_Upgrades)
        .Field("lockImage", &UpgradeManager::lockImage)
        .Field("Arrow", &UpgradeManager::Arrow)
        .Field("TutorialThumb", &UpgradeManager::TutorialThumb);
}

void UpgradeManager::OnStart() {
    const GameManager* gm = GameManager::Instance();
    LevelPositions::Place(transform(), _LevelPositions, gm ? gm->level : 0);
    isLock = SaveStore::GetInt(PrefsKey::UpgradeLock, 1) == 1;
    ShowState();
}

void UpgradeManager::ShowState() {
    if (_BoxCollider) _BoxCollider->SetEnabled(!isLock);
    if (upgradeBox) upgradeBox->SetActive(!isLock);
    for (engine::SceneObject* o : lockImage)
        if (o) o->SetActive(isLock);
}

void UpgradeManager::UnlockUpgrade(bool tweenCamera) {
    if (!isLock) return;
    isLock = false;
    SaveStore::SetBool(PrefsKey::UpgradeLock, false);
    MainCamera* camera = MainCamera::Instance();
    if (!tweenCamera || !camera || !upgradeBox) {
        Reveal();
        return;
    }
    engine::Transform& cam = camera->transform();
    engine::Tweens::LookAt(cam, upgradeBox->transform().position(), 1.f,
                           engine::AxisConstraint::X | engine::AxisConstraint::Z)
        .OnStart([] {
            if (MainCamera* c = MainCamera::Instance()) c->BeginAnimate();
        })
        .OnComplete([this, &cam] {
            Reveal();
            const engine::Vec3 rest = MainCamera::Instance()
                                          ? MainCamera::Instance()->currentRotation
                                          : cam.eulerAngles();
            engine::Tweens::Rotate(cam, rest, 1.f)
                .SetEase(engine::Ease::Linear)
                .SetDelay(2.f)
                .OnStart([] {
                    if (MainCamera* c = MainCamera::Instance()) c->EndAnimate();
                });
        });
}

void UpgradeManager::Reveal() {
    if (confetti) confetti->Play();
    if (_BoxCollider) _BoxCollider->SetEnabled(true);
    for (engine::SceneObject* o : lockImage) Extentions::Hide(o);
    if (upgradeBox) {
        Extentions::Show(upgradeBox);
        upgradeBox->transform().SetLocalScale(engine::Vec3(0));
        engine::Tweens::Scale(upgradeBox->transform(), 1.f, 0.75f).SetEase(engine::Ease::OutBack);
    }
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->level == 0) {
        Extentions::Show(Arrow);
        Extentions::Show(TutorialThumb);
    }
}
