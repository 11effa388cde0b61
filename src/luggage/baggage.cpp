#include "luggage/baggage.h"

#include <algorithm>

#include "travellers/traveller.h"

void Baggage::LauggageTakken(engine::SceneObject& l, Traveller& t) {
    luggageTraveller.push_back(&t);
    activeLauggages.erase(std::remove(activeLauggages.begin(), activeLauggages.end(), &l),
                          activeLauggages.end());
    const auto place = std::find(activeTravellers.begin(), activeTravellers.end(), &t);
    if (place == activeTravellers.end()) return;
    const auto index = static_cast<size_t>(place - activeTravellers.begin());
    t.luggageTakenIndex = static_cast<int>(index);
    if (index < _MoneyStackers.size()) t._MoneyStacker = _MoneyStackers[index];
}
