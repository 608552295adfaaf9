// Reading a crystal (cell, space group, atom sites) from a small-molecule CIF file, with a
// message naming the file and what is missing when it cannot be used.
// The only file that includes gemmi's CIF parser (slow to compile).
#include "model/cif_input.h"

#include <gemmi/cif.hpp>
#include <gemmi/smcif.hpp>
#include <gemmi/symmetry.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/crystal.h"

namespace weissenberg {

namespace cif = gemmi::cif;

namespace {

using CifKind = CifMessageKind;

CifMessage cifMessage(CifKind kind, std::vector<std::string> values, std::vector<CifMessage> list = {}) {
    return {kind, std::move(values), std::move(list)};
}

// The data block and the file a message about the block's content names first.
struct BlockPlace {
    std::string block, path;
};

CifMessage inBlock(const BlockPlace& place, CifKind kind, std::vector<std::string> more = {},
                   std::vector<CifMessage> list = {}) {
    std::vector<std::string> values = {place.block, place.path};
    values.insert(values.end(), more.begin(), more.end());
    return cifMessage(kind, std::move(values), std::move(list));
}

// The piece that says why an operation cannot be used.
CifMessage tripletPiece(const TripletProblem& problem) {
    using P = TripletProblem::Kind;
    struct Piece {
        P problem;
        CifKind kind;
    };
    constexpr Piece kPieces[] = {
        {P::tooLong, CifKind::tripletTooLong},
        {P::longNumber, CifKind::tripletLongNumber},
        {P::manyTerms, CifKind::tripletManyTerms},
        {P::badCharacter, CifKind::tripletBadCharacter},
        {P::notThree, CifKind::tripletNotThree},
        {P::noForm, CifKind::tripletNoForm},
        {P::rotationEntries, CifKind::tripletRotationEntries},
        {P::noLatticeRotation, CifKind::tripletNoLatticeRotation},
    };
    std::vector<std::string> values;
    if (!problem.value.empty()) values.push_back(problem.value);
    for (const Piece& piece : kPieces)
        if (piece.problem == problem.kind) return cifMessage(piece.kind, values);
    return {};
}

CifMessage parserPiece(const std::string& what) { return cifMessage(CifKind::parserMessage, {what}); }

std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// The value of a single item, unquoted; empty when the item is missing or '?' / '.'.
std::string singleValue(const cif::Block& block, const char* tag) {
    const std::string* v = block.find_value(tag);
    if (v == nullptr || cif::is_null(*v)) return "";
    return cif::as_string(*v);
}

// The values of a looped (or single) item, unquoted, nulls left out.
std::vector<std::string> columnValues(cif::Block& block, const char* tag) {
    std::vector<std::string> values;
    for (const std::string& v : block.find_values(tag))
        if (!cif::is_null(v)) values.push_back(cif::as_string(v));
    return values;
}

// Reads the six cell values; returns why not, kind none when the cell is usable.
CifMessage readCell(const cif::Block& block, const BlockPlace& where, CifCrystal& crystal) {
    struct CellItem {
        const char* tag;
        double CifCrystal::*field;
        bool isAngle;
    };
    const CellItem items[] = {
        {"_cell_length_a", &CifCrystal::a, false},     {"_cell_length_b", &CifCrystal::b, false},
        {"_cell_length_c", &CifCrystal::c, false},     {"_cell_angle_alpha", &CifCrystal::alpha, true},
        {"_cell_angle_beta", &CifCrystal::beta, true}, {"_cell_angle_gamma", &CifCrystal::gamma, true},
    };
    bool anyGiven = false;
    for (const CellItem& item : items) anyGiven = anyGiven || block.find_value(item.tag) != nullptr;
    if (!anyGiven) return inBlock(where, CifKind::noCell);
    for (const CellItem& item : items) {
        const std::string* raw = block.find_value(item.tag);
        if (raw == nullptr || cif::is_null(*raw)) return inBlock(where, CifKind::missingItem, {item.tag});
        const double v = cif::as_number(*raw);
        if (!std::isfinite(v)) return inBlock(where, CifKind::notANumber, {item.tag, *raw});
        if (!item.isAngle && v <= 0.0) return inBlock(where, CifKind::notPositive, {item.tag, numberText(v)});
        if (item.isAngle && (v <= 0.0 || v >= 180.0)) return inBlock(where, CifKind::angleOutOfRange, {item.tag, numberText(v)});
        crystal.*item.field = v;
    }
    // The angles must make a cell with a volume.
    if (cellVolumeFactor(crystal.alpha, crystal.beta, crystal.gamma) <= 0.0)
        return inBlock(where, CifKind::flatCell,
                  {numberText(crystal.alpha), numberText(crystal.beta), numberText(crystal.gamma)});
    return {};
}

// The first Hermann-Mauguin symbol the block gives, and its item; empty when none.
std::pair<std::string, std::string> fileSymbol(const cif::Block& block) {
    for (const char* tag : {"_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"}) {
        const std::string symbol = singleValue(block, tag);
        if (!symbol.empty()) return {symbol, tag};
    }
    return {"", ""};
}

// The number the block gives (_space_group_IT_number, ...); 0 when none.
int fileNumber(const cif::Block& block) {
    for (const char* tag : {"_space_group_IT_number", "_symmetry_Int_Tables_number"}) {
        const double n = cif::as_number(singleValue(block, tag));
        if (n >= 1.0 && n <= 230.0 && n == std::floor(n)) return static_cast<int>(n);
    }
    return 0;
}

// Names a setting known by the file's operations alone, and says so in a note.
void nameOperationsSetting(const cif::Block& block, const char* tag, CifCrystal& crystal) {
    SpaceGroupChoice& sg = crystal.spaceGroup;
    const auto [symbol, symbolItem] = fileSymbol(block);
    if (!sg.hm.empty()) {
        crystal.notes.push_back(cifMessage(CifKind::movedOrigin, {tag, sg.hm, sg.origin}));
        const std::optional<SpaceGroupChoice> named = symbol.empty() ? std::nullopt : spaceGroupFromSymbol(symbol);
        if (named && named->number != sg.number)
            crystal.notes.push_back(cifMessage(CifKind::operationsOfOtherGroup, {symbol, symbolItem, sg.hm}));
        return;
    }
    // No table setting moved: the file's own name, for the console only; none when the file
    // gives none (shown under the language's word for that).
    const std::optional<SpaceGroupChoice> named = symbol.empty() ? std::nullopt : spaceGroupFromSymbol(symbol);
    sg.number = named ? named->number : fileNumber(block);
    sg.hm = symbol;
    const std::string count = std::to_string(sg.operations.size());
    crystal.notes.push_back(symbol.empty() ? cifMessage(CifKind::unknownSetting, {tag, count})
                                           : cifMessage(CifKind::unknownSettingNamed, {tag, count, symbolItem}));
}

// Finds the space group; returns why not, kind none when found. originOpen is set when a
// name or number left the origin choice open.
CifMessage readSpaceGroup(cif::Block& block, const BlockPlace& where, CifCrystal& crystal, bool& originOpen) {
    originOpen = false;
    std::vector<CifMessage> tried;   // every item present that named nothing, with its value
    std::string noGroup;             // the operations' item when they form no group
    for (const char* tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
        const std::vector<std::string> ops = columnValues(block, tag);
        if (ops.empty()) continue;
        // gemmi's triplet parser must never see an unchecked operation (it overflows on long numbers).
        for (const std::string& op : ops) {
            const TripletProblem problem = tripletProblem(op);
            if (problem.kind != TripletProblem::Kind::none)
                return inBlock(where, CifKind::unusableOperation, {op, tag}, {tripletPiece(problem)});
        }
        if (std::optional<SpaceGroupChoice> sg = spaceGroupFromOperations(ops)) {
            crystal.spaceGroup = *sg;
            crystal.spaceGroupItem = tag;
            if (!sg->operations.empty()) nameOperationsSetting(block, tag, crystal);
            return {};
        }
        tried.push_back(cifMessage(CifKind::triedOperations, {tag, std::to_string(ops.size())}));
        if (noGroup.empty()) noGroup = tag;
    }
    const auto found = [&](const SpaceGroupChoice& sg, const char* tag) {
        crystal.spaceGroup = sg;
        crystal.spaceGroupItem = tag;
        if (!noGroup.empty()) crystal.notes.push_back(cifMessage(CifKind::operationsNoGroup, {noGroup, tag}));
        return CifMessage();
    };
    for (const char* tag : {"_space_group_name_Hall", "_symmetry_space_group_name_Hall",
                            "_space_group_name_H-M_alt", "_symmetry_space_group_name_H-M"}) {
        const std::string symbol = singleValue(block, tag);
        if (symbol.empty()) continue;
        if (std::optional<SpaceGroupChoice> sg = spaceGroupFromSymbol(symbol, crystal.alpha, crystal.gamma)) {
            // A Hall symbol always fixes the origin; a Hermann-Mauguin symbol does with ":1" or ":2".
            originOpen = std::string(tag).find("Hall") == std::string::npos &&
                         symbol.find(':') == std::string::npos;
            return found(*sg, tag);
        }
        tried.push_back(cifMessage(CifKind::triedValue, {tag, symbol}));
    }
    for (const char* tag : {"_space_group_IT_number", "_symmetry_Int_Tables_number"}) {
        const std::string text = singleValue(block, tag);
        if (text.empty()) continue;
        const double n = cif::as_number(text);
        if (n >= 1.0 && n <= 230.0 && n == std::floor(n)) {
            SpaceGroupChoice sg = spaceGroupFromNumber(static_cast<int>(n));
            // A number alone names hexagonal axes for the R groups; the symbol without its
            // ":H" lets the cell's angles choose hexagonal or rhombohedral axes, as for a symbol.
            const std::string& hm = sg.hm;
            if (hm.size() > 2 && hm.compare(hm.size() - 2, 2, ":H") == 0)
                if (std::optional<SpaceGroupChoice> r =
                        spaceGroupFromSymbol(hm.substr(0, hm.size() - 2), crystal.alpha, crystal.gamma))
                    sg = *r;
            originOpen = true;
            return found(sg, tag);
        }
        tried.push_back(cifMessage(CifKind::triedValue, {tag, text}));
    }
    if (tried.empty()) return inBlock(where, CifKind::noGroup);
    return inBlock(where, CifKind::unknownGroup, {}, tried);
}

// The number of distinct places an atom takes under the operations (fractional coordinates
// within 1e-3 are one place).
int siteMultiplicity(const std::vector<gemmi::Op>& ops, const CifAtom& atom) {
    std::vector<std::array<double, 3>> places;
    for (const gemmi::Op& op : ops) {
        std::array<double, 3> p = op.apply_to_xyz({atom.x, atom.y, atom.z});
        for (double& v : p) v -= std::floor(v);
        bool seen = false;
        for (const std::array<double, 3>& q : places) {
            bool same = true;
            for (size_t i = 0; i < 3 && same; ++i) {
                const double d = p[i] - q[i];
                same = std::fabs(d - std::round(d)) < 1e-3;
            }
            seen = seen || same;
        }
        if (!seen) places.push_back(p);
    }
    return static_cast<int>(places.size());
}

// Whether the file's site multiplicities and Wyckoff letters fit the setting: a given
// multiplicity (also the digits of "4c") is the site's own; one letter, one multiplicity;
// later letters never have smaller multiplicities than earlier ones (International Tables
// letter the positions from the highest site symmetry up); and "a" is no general position
// (every group with two origin choices has an inversion centre, so "a" is special).
bool sitesFit(const SpaceGroupChoice& choice, const std::vector<CifAtom>& atoms) {
    std::vector<gemmi::Op> ops;
    for (const gemmi::Op& op : groupOperations(choice)) ops.push_back(op);
    const int order = static_cast<int>(ops.size());
    std::array<int, 26> byLetter{};  // the multiplicity of each letter seen, 0: letter not seen
    for (const CifAtom& atom : atoms) {
        if (atom.multiplicity <= 0 && atom.wyckoff.empty()) continue;
        const int m = siteMultiplicity(ops, atom);
        if (atom.multiplicity > 0 && atom.multiplicity != m) return false;
        size_t i = 0;
        int given = 0;
        while (i < atom.wyckoff.size() && std::isdigit(static_cast<unsigned char>(atom.wyckoff[i])) && given < 100000)
            given = given * 10 + (atom.wyckoff[i++] - '0');
        if (given > 0 && given != m) return false;
        if (i < atom.wyckoff.size() && std::isalpha(static_cast<unsigned char>(atom.wyckoff[i]))) {
            const size_t letter = static_cast<size_t>(std::tolower(static_cast<unsigned char>(atom.wyckoff[i])) - 'a');
            if (letter == 0 && m == order) return false;
            if (byLetter[letter] != 0 && byLetter[letter] != m) return false;
            byLetter[letter] = m;
        }
    }
    int highest = 0;  // the multiplicity of the latest letter so far
    for (const int m : byLetter) {
        if (m == 0) continue;
        if (m < highest) return false;
        highest = m;
    }
    return true;
}

// For a name that left the origin choice open: the choice the file's sites fit, else origin
// choice 1 (the table's first), with a note either way.
void chooseOrigin(CifCrystal& crystal) {
    const std::string hm = crystal.spaceGroup.hm;
    if (hm.size() < 3 || (hm.compare(hm.size() - 2, 2, ":1") != 0 && hm.compare(hm.size() - 2, 2, ":2") != 0)) return;
    const std::string base = hm.substr(0, hm.size() - 2);
    const std::optional<SpaceGroupChoice> first = spaceGroupFromSymbol(base + ":1");
    const std::optional<SpaceGroupChoice> second = spaceGroupFromSymbol(base + ":2");
    if (!first || !second) return;
    std::vector<CifMessage> evidence;
    bool multiplicities = false, letters = false;
    for (const CifAtom& atom : crystal.atoms) {
        multiplicities = multiplicities || atom.multiplicity > 0;
        letters = letters || !atom.wyckoff.empty();
    }
    if (multiplicities) evidence.push_back(cifMessage(CifKind::multiplicityEvidence, {}));
    if (letters) evidence.push_back(cifMessage(CifKind::wyckoffEvidence, {}));
    const std::string& item = crystal.spaceGroupItem;
    if (!evidence.empty()) {
        const bool fitsFirst = sitesFit(*first, crystal.atoms), fitsSecond = sitesFit(*second, crystal.atoms);
        if (fitsFirst != fitsSecond) {
            crystal.spaceGroup = fitsSecond ? *second : *first;
            crystal.notes.push_back(
                cifMessage(CifKind::originBySites, {base, item, fitsSecond ? "2" : "1", crystal.spaceGroup.hm}, evidence));
            return;
        }
    }
    crystal.spaceGroup = *first;
    const std::vector<std::string> values = {base, item, first->hm, base};
    crystal.notes.push_back(evidence.empty() ? cifMessage(CifKind::originFirst, values)
                                             : cifMessage(CifKind::originFirstUndecided, values, evidence));
}

// Copies the atom sites; returns why not, kind none when every site has a position.
CifMessage readAtoms(cif::Block& block, const BlockPlace& where, CifCrystal& crystal) {
    const gemmi::SmallStructure small = gemmi::make_small_structure_from_block(block);
    // The site multiplicities and Wyckoff symbols, row by row of the same table of sites.
    std::vector<int> multiplicities;
    std::vector<std::string> wyckoffs;
    for (auto row : block.find("_atom_site_", {"label", "?symmetry_multiplicity", "?Wyckoff_symbol"})) {
        const double m = row.has2(1) ? cif::as_number(row[1]) : 0.0;
        multiplicities.push_back(m >= 1.0 && m <= 1e6 && m == std::floor(m) ? static_cast<int>(m) : 0);
        wyckoffs.push_back(row.has2(2) ? cif::as_string(row[2]) : "");
    }
    const bool rowsMatch = multiplicities.size() == small.sites.size();
    for (const gemmi::SmallStructure::Site& site : small.sites) {
        if (!std::isfinite(site.fract.x) || !std::isfinite(site.fract.y) || !std::isfinite(site.fract.z))
            return inBlock(where, CifKind::atomWithoutPlace, {site.label});
        CifAtom atom;
        atom.label = site.label;
        atom.element = site.element.name();
        atom.x = site.fract.x;
        atom.y = site.fract.y;
        atom.z = site.fract.z;
        atom.occupancy = std::isfinite(site.occ) ? site.occ : 1.0;
        atom.uIso = std::isfinite(site.u_iso) ? site.u_iso : 0.0;
        if (rowsMatch) {
            atom.multiplicity = multiplicities[crystal.atoms.size()];
            atom.wyckoff = wyckoffs[crystal.atoms.size()];
        }
        crystal.atoms.push_back(atom);
    }
    return {};
}

// Why the parser refused the text: its "path:line:column: what" as line, column and what,
// the checker's "path:line in data_block: what" as line, block and what.
CifMessage unreadable(const std::string& what, const std::string& path) {
    if (what.compare(0, path.size() + 1, path + ":") != 0) return cifMessage(CifKind::notCif, {path}, {parserPiece(what)});
    const std::string rest = what.substr(path.size() + 1);
    const size_t inData = rest.find(" in data_");
    const size_t colon1 = rest.find(':');
    if (inData != std::string::npos && inData < colon1 && colon1 != std::string::npos)
        return cifMessage(CifKind::notCifInBlock,
                       {path, rest.substr(0, inData), rest.substr(inData + 9, colon1 - inData - 9)},
                       {parserPiece(rest.substr(colon1 + 1))});
    const size_t colon2 = colon1 == std::string::npos ? colon1 : rest.find(':', colon1 + 1);
    if (colon2 == std::string::npos) return cifMessage(CifKind::notCif, {path}, {parserPiece(rest)});
    return cifMessage(CifKind::notCifAtColumn, {path, rest.substr(0, colon1), rest.substr(colon1 + 1, colon2 - colon1 - 1)},
                   {parserPiece(rest.substr(colon2 + 1))});
}

bool hasCell(const cif::Block& block) { return block.find_value("_cell_length_a") != nullptr; }

}  // namespace

CifReading readCifFile(const std::string& path, const std::string& blockName) {
    const auto refused = [&path](CifKind kind) { return CifReading{std::nullopt, cifMessage(kind, {path})}; };
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return refused(CifKind::fileMissing);
    if (std::filesystem::is_directory(path, ec)) return refused(CifKind::fileIsDirectory);
    // Read to the end rather than by the file's size, so that a pipe (/dev/stdin) works too.
    std::ifstream in(path, std::ios::binary);
    if (!in) return refused(CifKind::fileUnreadable);
    const size_t kLargest = size_t{64} << 20;  // no small-molecule CIF comes near it
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kLargest) return refused(CifKind::fileTooLarge);
    }
    if (in.bad()) return refused(CifKind::fileUnreadable);
    return readCifText(text, path, blockName);
}

CifReading readCifText(const std::string& text, const std::string& path, const std::string& blockName) {
    const auto refused = [&path](CifKind kind, std::vector<std::string> more = {}) {
        more.insert(more.begin(), path);
        return CifReading{std::nullopt, cifMessage(kind, std::move(more))};
    };
    cif::Document doc;
    try {
        doc = cif::read_memory(text.data(), text.size(), path.c_str());
    } catch (const std::exception& e) {
        return {std::nullopt, unreadable(e.what(), path)};
    }
    if (doc.blocks.empty()) return refused(CifKind::noBlock);

    std::vector<std::string> names, namesWithCell;
    for (const cif::Block& b : doc.blocks) {
        names.push_back(b.name);
        if (hasCell(b)) namesWithCell.push_back(b.name);
    }
    cif::Block* block = nullptr;
    if (!blockName.empty()) {
        for (cif::Block& b : doc.blocks)
            if (b.name == blockName) block = &b;
        if (block == nullptr) return refused(CifKind::blockNotFound, {blockName, joined(names)});
    } else if (doc.blocks.size() == 1) {
        block = &doc.blocks[0];
    } else if (namesWithCell.size() == 1) {
        for (cif::Block& b : doc.blocks)
            if (hasCell(b)) block = &b;
    } else if (namesWithCell.empty()) {
        return refused(CifKind::noBlockWithCell, {std::to_string(names.size())});
    } else {
        return refused(CifKind::severalBlocksWithCell, {joined(namesWithCell)});
    }

    CifCrystal crystal;
    crystal.blockName = block->name;
    const BlockPlace where{block->name, path};
    bool originOpen = false;
    CifMessage error = readCell(*block, where, crystal);
    if (error.kind == CifKind::none) error = readSpaceGroup(*block, where, crystal, originOpen);
    if (error.kind == CifKind::none) {
        try {
            error = readAtoms(*block, where, crystal);
        } catch (const std::exception& e) {
            error = inBlock(where, CifKind::atomsUnreadable, {}, {parserPiece(e.what())});
        }
    }
    if (error.kind != CifKind::none) return {std::nullopt, error};
    if (originOpen) chooseOrigin(crystal);
    return {crystal, {}};
}

}  // namespace weissenberg
