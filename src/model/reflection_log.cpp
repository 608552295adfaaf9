// The reflection log's two operations.
#include "model/reflection_log.h"

namespace weissenberg {

// A full log drops the entry without bumping revision, so anything derived from the log stays
// current.
void appendReflection(ReflectionLog& log, int h, int k, int l, double angle, double ordinate) {
    if (log.count() >= log.capacity) return;
    log.logH.push_back(h);
    log.logK.push_back(k);
    log.logL.push_back(l);
    log.logAngle.push_back(angle);
    log.filmOrdinate.push_back(ordinate);
    ++log.revision;
}

void clearReflectionLog(ReflectionLog& log) {
    log.logH.clear();
    log.logK.clear();
    log.logL.clear();
    log.logAngle.clear();
    log.filmOrdinate.clear();
    // The crossing table empties with the entries; revision rises even when the log was already
    // empty.
    clearCrossingTable(log.crossings);
    ++log.revision;
}

}  // namespace weissenberg
