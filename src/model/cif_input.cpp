// Reading a crystal (cell, space group, atom sites) from a small-molecule CIF file, with a
// German message naming the file and what is missing when it cannot be used.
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

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// "Im Datenblock "x" der CIF-Datei "f"": the place an error refers to.
std::string inBlock(const std::string& path, const std::string& block) {
    return "Im Datenblock " + quoted(block) + " der CIF-Datei " + quoted(path);
}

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

// Reads the six cell values; returns an error sentence, empty when the cell is usable.
std::string readCell(const cif::Block& block, const std::string& where, CifCrystal& crystal) {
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
    if (!anyGiven) return where + " fehlt die Zelle (_cell_length_a bis _cell_angle_gamma).";
    for (const CellItem& item : items) {
        const std::string* raw = block.find_value(item.tag);
        if (raw == nullptr || cif::is_null(*raw)) return where + " fehlt " + item.tag + ".";
        const double v = cif::as_number(*raw);
        if (!std::isfinite(v)) return where + " ist " + item.tag + " keine Zahl: " + quoted(*raw) + ".";
        if (!item.isAngle && v <= 0.0)
            return where + " muss " + item.tag + " größer als 0 sein, gelesen: " + numberText(v) + ".";
        if (item.isAngle && (v <= 0.0 || v >= 180.0))
            return where + " muss " + item.tag + " zwischen 0 und 180 Grad liegen, gelesen: " + numberText(v) + ".";
        crystal.*item.field = v;
    }
    // The angles must make a cell with a volume.
    if (cellVolumeFactor(crystal.alpha, crystal.beta, crystal.gamma) <= 0.0)
        return where + " ergeben die Zellwinkel " + numberText(crystal.alpha) + ", " + numberText(crystal.beta) +
               ", " + numberText(crystal.gamma) + " Grad keine Zelle mit Volumen.";
    return "";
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
    const std::string source = "Raumgruppe aus den Symmetrieoperationen der Datei (" + std::string(tag) + ")";
    if (!sg.hm.empty()) {
        crystal.notes.push_back(source + ": " + sg.hm + " mit verschobenem Ursprung, nicht die Aufstellung der "
                                "Tabelle; der Ursprung der Datei liegt bei " + sg.origin +
                                " der Tabellenaufstellung.");
        const std::optional<SpaceGroupChoice> named = symbol.empty() ? std::nullopt : spaceGroupFromSymbol(symbol);
        if (named && named->number != sg.number)
            crystal.notes.push_back("Die Datei nennt " + quoted(symbol) + " (" + symbolItem + "), ihre Operationen "
                                    "sind aber die von " + sg.hm + ".");
        return;
    }
    // No table setting moved: the file's own name, for the console only.
    const std::optional<SpaceGroupChoice> named = symbol.empty() ? std::nullopt : spaceGroupFromSymbol(symbol);
    sg.number = named ? named->number : fileNumber(block);
    sg.hm = symbol.empty() ? "(ohne Namen)" : symbol;
    crystal.notes.push_back(source + ": " + std::to_string(sg.operations.size()) +
                            " Operationen in einer Aufstellung, die die Tabelle nicht kennt" +
                            (symbol.empty() ? "; die Datei nennt keinen Namen." : "; der Name kommt aus " + symbolItem + "."));
}

// Finds the space group; returns an error sentence, empty when found. originOpen is set when
// a name or number left the origin choice open.
std::string readSpaceGroup(cif::Block& block, const std::string& where, CifCrystal& crystal, bool& originOpen) {
    originOpen = false;
    std::vector<std::string> tried;  // "item value" of everything present that named nothing
    std::string noGroup;             // the operations' item when they form no group
    for (const char* tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
        const std::vector<std::string> ops = columnValues(block, tag);
        if (ops.empty()) continue;
        // gemmi's triplet parser must never see an unchecked operation (it overflows on long numbers).
        for (const std::string& op : ops) {
            const std::string problem = tripletProblem(op);
            if (!problem.empty())
                return where + " ist die Symmetrieoperation " + quoted(op) + " (" + tag + ") unbrauchbar: " + problem + ".";
        }
        if (std::optional<SpaceGroupChoice> sg = spaceGroupFromOperations(ops)) {
            crystal.spaceGroup = *sg;
            crystal.spaceGroupItem = tag;
            if (!sg->operations.empty()) nameOperationsSetting(block, tag, crystal);
            return "";
        }
        tried.push_back(std::string(tag) + " (" + std::to_string(ops.size()) + " Operationen)");
        if (noGroup.empty()) noGroup = tag;
    }
    const auto found = [&](const SpaceGroupChoice& sg, const char* tag) {
        crystal.spaceGroup = sg;
        crystal.spaceGroupItem = tag;
        if (!noGroup.empty())
            crystal.notes.push_back("Die Symmetrieoperationen der Datei (" + noGroup +
                                    ") bilden keine Raumgruppe; die Raumgruppe kommt aus " + tag + ".");
        return "";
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
        tried.push_back(std::string(tag) + " " + quoted(symbol));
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
        tried.push_back(std::string(tag) + " " + quoted(text));
    }
    if (tried.empty())
        return where + " fehlt die Raumgruppe (_space_group_name_H-M_alt, _symmetry_space_group_name_H-M, "
                       "_space_group_IT_number, _space_group_name_Hall oder die Symmetrieoperationen).";
    return where + " ist keine bekannte Raumgruppe angegeben: " + joined(tried) + ".";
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
    std::vector<std::string> evidence;
    bool multiplicities = false, letters = false;
    for (const CifAtom& atom : crystal.atoms) {
        multiplicities = multiplicities || atom.multiplicity > 0;
        letters = letters || !atom.wyckoff.empty();
    }
    if (multiplicities) evidence.push_back("Lagemultiplizitäten (_atom_site_symmetry_multiplicity)");
    if (letters) evidence.push_back("Wyckoff-Symbole (_atom_site_Wyckoff_symbol)");
    const std::string named = "Die Datei nennt " + base + " ohne Ursprungswahl (" + crystal.spaceGroupItem + ")";
    if (!evidence.empty()) {
        const bool fitsFirst = sitesFit(*first, crystal.atoms), fitsSecond = sitesFit(*second, crystal.atoms);
        if (fitsFirst != fitsSecond) {
            crystal.spaceGroup = fitsSecond ? *second : *first;
            crystal.notes.push_back(named + ": genommen ist Ursprungswahl " + (fitsSecond ? "2" : "1") + " (" +
                                    crystal.spaceGroup.hm + "), denn nur zu ihr passen die " + joined(evidence) +
                                    " der Datei.");
            return;
        }
    }
    crystal.spaceGroup = *first;
    crystal.notes.push_back(named + ": genommen ist Ursprungswahl 1 (" + first->hm + "), die erste der Tabelle; " +
                            (evidence.empty() ? std::string("die Datei gibt keine Lagemultiplizitäten oder Wyckoff-Symbole an")
                                              : "die " + joined(evidence) + " der Datei entscheiden es nicht") +
                            ". Ursprungswahl 2 nennt " + quoted(base + ":2") + " oder ein Hall-Symbol.");
}

// Copies the atom sites; returns an error sentence, empty when every site has a position.
std::string readAtoms(cif::Block& block, const std::string& where, CifCrystal& crystal) {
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
            return where + " hat das Atom " + quoted(site.label) + " keine Lage (_atom_site_fract_x, _y, _z).";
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
    return "";
}

// gemmi's English messages in German, the original kept in parentheses: each entry is the
// start of an English message and its German wording.
struct MessageWording {
    const char* english;
    const char* german;
};
const MessageWording kMessageWordings[] = {
    {"Wrong number of values in the loop", "Die Zahl der Werte in der Schleife (loop_) passt nicht zu ihren Namen"},
    {"duplicate tag", "Ein Name (Tag) kommt doppelt vor"},
    {"duplicate block name", "Ein Datenblock kommt doppelt vor"},
    {"duplicate save_", "Ein save_-Rahmen kommt doppelt vor"},
    {"unterminated 'string'", "Eine Zeichenkette in '...' ist nicht geschlossen"},
    {"unterminated \"string\"", "Eine Zeichenkette in \"...\" ist nicht geschlossen"},
    {"unterminated text field", "Ein Textfeld (;...;) ist nicht geschlossen"},
    {"unnamed save_ frame", "Ein save_-Rahmen hat keinen Namen"},
    {"expected block header (data_)", "Erwartet wird ein Datenblock (data_...)"},
    {"has no value", "hat keinen Wert"},
    {"parse error", "Syntaxfehler"},
    {"Not found in", "Ein Wert fehlt in der Liste"},
    {"Cannot access", "Ein Wert fehlt"},
    {"Expected one value", "Erwartet wird ein einzelner Wert"},
};

// What gemmi says, in German where the table knows it: "German wording: what it names
// (the English message)"; leading blanks kept.
std::string inGerman(const std::string& what) {
    const size_t start = std::min(what.find_first_not_of(' '), what.size());
    const std::string message = what.substr(start);
    for (const MessageWording& w : kMessageWordings) {
        const size_t at = message.find(w.english);
        if (at == std::string::npos) continue;
        std::string tail = message.substr(at + std::string(w.english).size());
        tail.erase(0, std::min(tail.find_first_not_of(": "), tail.size()));
        return what.substr(0, start) + message.substr(0, at) + w.german + (tail.empty() ? "" : ": " + tail) + " (" +
               message + ")";
    }
    return what;
}

// The parser's "path:line:column: what" as "Zeile line, Spalte column: what", and the
// checker's "path:line in data_block: what" as "Zeile line, Datenblock block: what".
std::string parserPlace(const std::string& what, const std::string& path) {
    if (what.compare(0, path.size() + 1, path + ":") != 0) return inGerman(what);
    const std::string rest = what.substr(path.size() + 1);
    const size_t inData = rest.find(" in data_");
    const size_t colon1 = rest.find(':');
    if (inData != std::string::npos && inData < colon1 && colon1 != std::string::npos)
        return "Zeile " + rest.substr(0, inData) + ", Datenblock " + rest.substr(inData + 9, colon1 - inData - 9) +
               ":" + inGerman(rest.substr(colon1 + 1));
    const size_t colon2 = colon1 == std::string::npos ? colon1 : rest.find(':', colon1 + 1);
    if (colon2 == std::string::npos) return inGerman(rest);
    return "Zeile " + rest.substr(0, colon1) + ", Spalte " + rest.substr(colon1 + 1, colon2 - colon1 - 1) + ":" +
           inGerman(rest.substr(colon2 + 1));
}

bool hasCell(const cif::Block& block) { return block.find_value("_cell_length_a") != nullptr; }

}  // namespace

CifReading readCifFile(const std::string& path, const std::string& blockName) {
    const std::string file = "CIF-Datei " + quoted(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {std::nullopt, "Die " + file + " gibt es nicht."};
    if (std::filesystem::is_directory(path, ec)) return {std::nullopt, "Die " + file + " ist ein Verzeichnis."};
    // Read to the end rather than by the file's size, so that a pipe (/dev/stdin) works too.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "Die " + file + " lässt sich nicht lesen."};
    const size_t kLargest = size_t{64} << 20;  // no small-molecule CIF comes near it
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kLargest) return {std::nullopt, "Die " + file + " ist größer als 64 MB."};
    }
    if (in.bad()) return {std::nullopt, "Die " + file + " lässt sich nicht lesen."};
    return readCifText(text, path, blockName);
}

CifReading readCifText(const std::string& text, const std::string& path, const std::string& blockName) {
    const std::string file = "CIF-Datei " + quoted(path);
    cif::Document doc;
    try {
        doc = cif::read_memory(text.data(), text.size(), path.c_str());
    } catch (const std::exception& e) {
        return {std::nullopt, "Die Datei " + quoted(path) + " ist keine lesbare CIF-Datei (" + parserPlace(e.what(), path) + ")."};
    }
    if (doc.blocks.empty())
        return {std::nullopt, "Die " + file + " enthält keinen Datenblock (data_...)."};

    std::vector<std::string> names, namesWithCell;
    for (const cif::Block& b : doc.blocks) {
        names.push_back(b.name);
        if (hasCell(b)) namesWithCell.push_back(b.name);
    }
    cif::Block* block = nullptr;
    if (!blockName.empty()) {
        for (cif::Block& b : doc.blocks)
            if (b.name == blockName) block = &b;
        if (block == nullptr)
            return {std::nullopt, "Die " + file + " hat keinen Datenblock " + quoted(blockName) +
                                      " (vorhanden: " + joined(names) + ")."};
    } else if (doc.blocks.size() == 1) {
        block = &doc.blocks[0];
    } else if (namesWithCell.size() == 1) {
        for (cif::Block& b : doc.blocks)
            if (hasCell(b)) block = &b;
    } else if (namesWithCell.empty()) {
        return {std::nullopt, "Die " + file + " enthält " + std::to_string(names.size()) +
                                  " Datenblöcke, aber keinen mit einer Zelle (_cell_length_a)."};
    } else {
        return {std::nullopt, "Die " + file + " enthält mehrere Datenblöcke mit Zelle (" + joined(namesWithCell) +
                                  "); bitte einen davon angeben."};
    }

    CifCrystal crystal;
    crystal.blockName = block->name;
    const std::string where = inBlock(path, block->name);
    bool originOpen = false;
    std::string error = readCell(*block, where, crystal);
    if (error.empty()) error = readSpaceGroup(*block, where, crystal, originOpen);
    if (error.empty()) {
        try {
            error = readAtoms(*block, where, crystal);
        } catch (const std::exception& e) {
            error = where + " lassen sich die Atomlagen nicht lesen: " + inGerman(e.what());
        }
    }
    if (!error.empty()) return {std::nullopt, error};
    if (originOpen) chooseOrigin(crystal);
    return {crystal, ""};
}

}  // namespace weissenberg
