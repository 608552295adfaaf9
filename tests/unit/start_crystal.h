// The start crystal of the lessons as a fresh session: a 5 Å cube at Cu K-alpha.
#pragma once

#include "model/crystal.h"
#include "session/commands.h"

inline weissenberg::Session startCrystalSession(int spaceGroup = 1) {
    return weissenberg::newSession(weissenberg::makeCrystal(5, 5, 5, 90, 90, 90, spaceGroup), 1.5418);
}
