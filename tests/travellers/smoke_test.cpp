/*
 * Lets the small departure level run and prints where its travellers and stations have got to;
 * only a load without errors and a first spawn within three seconds are asserted, and errors after
 * that are just printed.
 */
#include "travellers/departure_fixture.h"

TEST_F(DepartureFixture, Smoke) {
    Load();
    EXPECT_TRUE(errors.empty()) << errors.front();
    StepSeconds(3.f);
    EXPECT_GT(Spawned().size(), 0u);
    PlayerAtCounter();
    StepSeconds(20.f);
    for (auto* t : Spawned()) {
        auto p = t->transform().position();
        printf("%s stop=%d pos=(%.1f,%.1f) scanned=%d checkin=%d\n", t->object().name().c_str(),
               int(t->_StopPoints), p.x, p.z, t->isScanned, t->isCheckIn);
    }
    printf("counter money=%d scanner count=%d luggage=%d stock=%zu bus=%d balance=%d\n",
           counter->moneyCount, scanner->count, scanner->luggageCount, scanner->lauggages.size(),
           stop->count, ui->money);
    for (auto& e : errors) printf("ERR %s\n", e.c_str());
}
