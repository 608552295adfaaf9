// From a start request to the running session: the crystal of the request and the console
// lines that report what was read (the values, lambda, the space group, a cell that does not
// fit its lattice, the reciprocal cell, the file's block, a cut index range). Every front end
// prints these lines the same way. And back: the start values of a session's crystal, which
// the web page writes into its address.
#pragma once

#include <string>
#include <vector>

#include "model/lattice_system.h"
#include "session/command_line.h"
#include "session/session.h"

namespace weissenberg {

struct StartedSession {
    Session session;
    std::vector<std::string> console;  // lines without the newline
};

// The warning when the cell a b c alpha beta gamma (lengths, degrees) does not fit the lattice
// the setting asks for, naming the group as `groupName` and what its lattice asks; empty when
// it fits or nothing is asked.
std::string latticeMismatchLine(const LatticeSetting& setting, const std::string& groupName, const double cell[6],
                                Language language = Language::german);

// The session of a request of kind run.
StartedSession startSession(const StartRequest& request);

// The start values that give the session's crystal back when read as a command line
// (readStartRequest): a b c alpha beta gamma lambda, then the space group unless it is the
// plain P 1. Each number in the fewest digits that read back as the same double, with a
// decimal point; lambda as the value whose 2/lambda is the session's ewaldDiameter, so that a
// wavelength stepped by keys comes back exactly. The group as its Hermann-Mauguin symbol (with
// its axes or origin choice) when that symbol reads back as the same setting, else its Hall
// symbol; a group without symmetry (0, negative, above 230) as its number; a setting known by
// a file's operations as the table group it is with its origin moved (the same absences).
struct CrystalValues {
    std::vector<std::string> values;
    bool groupCarried = true;  // false: no value can name the setting (a file's operations that
                               //   are no table group), so the values read back give P 1
};
CrystalValues crystalValues(const Session& s);

}  // namespace weissenberg
