#include "travellers/taxi.h"

#include "framework/extentions.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "travellers/traveller.h"

void Taxi::GotoExit() {
    Traveller* t = sittedTraveller;
    if (!t) return;
    if (taxiModel)
        if (auto* volume = taxiModel->GetComponent<engine::BoxCollider>()) volume->SetEnabled(false);
    t->_MoneyStacker = _moneyStacker;
    StartRoutine(t->GiveMoneyStack(_moneyStacker));
    if (sitPos) {
        t->object().SetParent(sitPos->parent(), true);
        t->transform().SetLocalPose(sitPos->transform().localPosition(),
                                    sitPos->transform().localRotation());
    }
    TAVRIN::Extentions::Hide(t->lauggage);
    if (t->anim) t->anim->SetBool("Sit", true);
    t->SetEnabled(false);
    if (t->agent) t->agent->SetEnabled(false);
}
