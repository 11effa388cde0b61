#include "stations/immigration_manager.h"

#include <algorithm>

void ImmigrationManager::AddDesk(Immigration& desk) {
    if (std::find(_Immigration.begin(), _Immigration.end(), &desk) == _Immigration.end())
        _Immigration.push_back(&desk);
}
