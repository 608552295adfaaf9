// The reflection log as a table to take away (CSV): one header line, then one line per
// entry in log order with its indices, the crystal angle it was logged at, where it lies on
// each film now, and |F| of its reflection. A field is empty where the entry has no place on
// that film (no real position; on the Weissenberg film, another layer than the session's
// current one), |F| empty when the crystal has no atoms.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "session/session.h"

namespace weissenberg {

// Columns: h,k,l,kristallwinkel_grad,drehkristall_x,drehkristall_y,weissenberg_x,weissenberg_y,
// betrag_f. Angles in degrees, film coordinates -1..1, |F| in electrons, all with six decimals.
std::string reflectionLogCsv(const Session& s);

// The same text handed to `sink` in pieces of about a megabyte, so that a log of millions of
// entries is never held whole as text; false as soon as the sink answers false.
bool writeReflectionLogCsv(const Session& s, const std::function<bool(const void* data, size_t size)>& sink);

}  // namespace weissenberg
