// The session of a start request and the console lines that report it, with a warning when
// the cell does not fit its space group's lattice.
#include "session/start.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "session/commands.h"
#include "session/model_texts.h"

namespace weissenberg {

std::string latticeMismatchLine(const LatticeSetting& setting, const std::string& groupName, const double cell[6],
                                Language language) {
    const LatticeDemand unmet = unmetLatticeDemand(setting, cell);
    if (unmet == LatticeDemand::none) return "";
    const UserTexts& t = userTexts(language);
    return fillIn(t.latticeMismatchFormat, {groupName, t.latticeDemandNames[static_cast<int>(unmet) - 1]});
}

StartedSession startSession(const StartRequest& request) {
    StartedSession started;
    std::vector<std::string>& lines = started.console;
    std::string values;
    for (double v : request.echo) values += formatted("%f ", v);
    lines.push_back(values);
    lines.push_back(formatted(" Lambda: %f", request.lambda));
    lines.push_back("SPGN " + std::to_string(request.spaceGroup.number));
    const SpaceGroupChoice& group = request.spaceGroup;
    const std::string groupName = spaceGroupName(group, request.language);
    if (request.nameGroup) lines.push_back(userTexts(request.language).groupLinePrefix + groupName);
    // How a file's setting was read: its own operations, an origin choice it left open.
    if (request.cif)
        for (const CifMessage& note : request.cif->notes) lines.push_back(cifMessageText(note, request.language));
    const std::string misfit = latticeMismatchLine(
        latticeSettingOf(group),
        groupName.empty() ? userTexts(request.language).groupNumberPrefix + std::to_string(group.number) : groupName,
        request.cell, request.language);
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
    started.session.cameraDiameterMm = request.cameraDiameterMm;
    started.session.language = request.language;
    const std::string cut = rangeCutLine(started.session);
    if (!cut.empty()) lines.push_back(cut);
    const std::string hidden = hiddenLatticePointsLine(started.session);
    if (!hidden.empty()) lines.push_back(hidden);
    return started;
}

namespace {

// The number in the fewest significant digits (1 to 17) that parseNumber reads back as a
// value `same` accepts; a decimal point whatever the C library's locale. At least the digits
// before the point of a number below 1e15, so that 90 is "90", not "9e+01".
template <typename Same>
std::string shortestNumber(double v, Same same) {
    std::string text;
    const double size = std::fabs(v);
    const int wholeDigits = size >= 1.0 && size < 1e15 ? static_cast<int>(std::floor(std::log10(size))) + 1 : 1;
    for (int digits = wholeDigits; digits <= 17; ++digits) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
        text = buffer;
        for (char& c : text)
            if (c == ',') c = '.';
        const std::optional<double> back = parseNumber(text);
        if (back && same(*back)) break;
    }
    return text;
}

std::string shortestNumber(double v) {
    return shortestNumber(v, [v](double back) { return back == v; });
}

}  // namespace

CrystalValues crystalValues(const Session& s) {
    const Crystal& c = s.crystal;
    CrystalValues out;
    for (double v : {c.a, c.b, c.c, c.alpha, c.beta, c.gamma}) out.values.push_back(shortestNumber(v));
    const double diameter = s.ewaldDiameter;  // 2 / lambda
    out.values.push_back(
        shortestNumber(2.0 / diameter, [diameter](double lambda) { return 2.0 / lambda == diameter; }));

    const SpaceGroupChoice& g = c.group;
    if (!g.hasSymmetry()) {
        out.values.push_back(std::to_string(g.number));  // kept as given: no reflection is absent
    } else if (!g.hall.empty()) {
        if (g.hall == spaceGroupFromNumber(1).hall) return out;
        const std::optional<SpaceGroupChoice> byName = spaceGroupFromSymbol(g.hm, c.alpha, c.gamma);
        out.values.push_back(byName && byName->hall == g.hall ? g.hm : g.hall);
    } else if (!g.origin.empty() && !g.hm.empty()) {
        out.values.push_back(g.hm);  // a table setting with its origin moved: the same absences
    } else {
        // Operations no table setting has: a name (the file's own, or none) would read back as
        // another setting or not at all.
        out.groupCarried = false;
    }
    return out;
}
}  // namespace weissenberg
