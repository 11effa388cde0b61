/*
 * Hands out flying cash icons and declares the pool lists and templates as scene fields. A request
 * picks one list with its matching template and passes both to TAVRIN::Pool, which does the reuse
 * or the growth. The other pools have no accessor of their own, only their declared fields.
 */
#include "player/pool_manager.h"

#include "framework/pool.h"
#include "player/money.h"

engine::SceneObject* PoolManager::CashIcon(bool isGold, const engine::Vec3& position,
                                           const engine::Quat& rotation) {
    // List and template must be of the same kind: Pool grows the list it gets from the template it
    // gets, so a crossed pair would put ordinary icons into goldImage for later gold requests to
    // receive.
    if (isGold) return TAVRIN::Pool(goldImage, goldImageTemplate, position, rotation);
    return TAVRIN::Pool(moneyImage, moneyImageTemplate, position, rotation);
}

void PoolManager::DeclareFields(engine::Fields<PoolManager>& f) {
    Singleton<PoolManager>::DeclareFields(f);
    f.Field("checkInMoney", &PoolManager::checkInMoney)
        .Field("checkInGold", &PoolManager::checkInGold)
        .Field("money", &PoolManager::money)
        .Field("gold", &PoolManager::gold)
        .Field("moneyImage", &PoolManager::moneyImage)
        .Field("goldImage", &PoolManager::goldImage)
        .Field("lauggage", &PoolManager::lauggage)
        .Field("moneyStacks", &PoolManager::moneyStacks)
        .Field("goldStacks", &PoolManager::goldStacks)
        .Field("checkInMoneyTemplate", &PoolManager::checkInMoneyTemplate)
        .Field("checkInGoldTemplate", &PoolManager::checkInGoldTemplate)
        .Field("moneyTemplate", &PoolManager::moneyTemplate)
        .Field("goldTemplate", &PoolManager::goldTemplate)
        .Field("moneyImageTemplate", &PoolManager::moneyImageTemplate)
        .Field("goldImageTemplate", &PoolManager::goldImageTemplate)
        .Field("lauggageTemplate", &PoolManager::lauggageTemplate)
        .Field("moneyStacksTemplate", &PoolManager::moneyStacksTemplate)
        .Field("goldStacksTemplate", &PoolManager::goldStacksTemplate);
}
