// The session of a start request and the console lines that report it, with a warning when
// the cell does not fit its space group's lattice.
#include "session/start.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "model/lattice_system.h"
#include "session/commands.h"

namespace weissenberg {

StartedSession startSession(const StartRequest& request) {
    StartedSession started;
    std::vector<std::string>& lines = started.console;
    std::string values;
    for (double v : request.echo) values += formatted("%f ", v);
    lines.push_back(values);
    lines.push_back(formatted(" Lambda: %f", request.lambda));
    lines.push_back("SPGN " + std::to_string(request.spaceGroup.number));
    if (request.nameGroup)
        lines.push_back((request.language == Language::english ? "Space group " : "Raumgruppe ") + request.spaceGroup.hm);
    // How a file's setting was read: its own operations, an origin choice it left open.
    if (request.cif) lines.insert(lines.end(), request.cif->notes.begin(), request.cif->notes.end());
    const SpaceGroupChoice& group = request.spaceGroup;
    const std::string misfit = latticeMismatchLine(
        latticeSettingOf(group), group.hm.empty() ? "Nr. " + std::to_string(group.number) : group.hm, request.cell);
    if (!misfit.empty()) lines.push_back(misfit);

    const double* cell = request.cell;
    Crystal crystal = makeCrystal(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5], request.spaceGroup);
    if (request.cif) crystal.intensities = std::make_shared<const Intensities>(*request.cif);
    const ReciprocalCell& r = crystal.reciprocal;
    lines.push_back(formatted("%f ", r.aLen) + formatted("%f ", r.bLen) + formatted("%f   ", r.cLen) +
                    formatted("%f ", r.alphaStar) + formatted("%f ", r.betaStar) + formatted("%f", r.gammaStar));
    if (request.cif) {
        const char* format = userTexts(request.language).cifFileLineFormat;
        const int length = std::snprintf(nullptr, 0, format, request.cifPath.c_str(), request.cif->blockName.c_str());
        std::vector<char> line(static_cast<size_t>(length) + 1);
        std::snprintf(line.data(), line.size(), format, request.cifPath.c_str(), request.cif->blockName.c_str());
        lines.push_back(line.data());
    }
    started.session = newSession(crystal, request.lambda);
    started.session.language = request.language;
    const std::string cut = rangeCutLine(started.session);
    if (!cut.empty()) lines.push_back(cut);
    const std::string hidden = hiddenLatticePointsLine(started.session);
    if (!hidden.empty()) lines.push_back(hidden);
    return started;
}

}  // namespace weissenberg
