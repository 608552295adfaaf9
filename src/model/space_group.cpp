// Space groups by number, symbol or symmetry operations (through gemmi's tables), and the
// systematic absences of a chosen setting, precomputed once for fast tests per reflection.
#include "model/space_group.h"

#include <gemmi/symmetry.hpp>

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

// The settings of the numbers that had reflection conditions before gemmi's tables came in;
// they stay as they were so that a command line gives the same picture as always.
struct KeptSetting {
    int number;
    const char* hm;  // gemmi's extended Hermann-Mauguin symbol
};
const KeptSetting kKeptSettings[] = {
    {4, "P 1 21 1"},   {5, "C 1 2 1"},     {7, "P 1 a 1"},     {8, "C 1 m 1"},    {9, "C 1 c 1"},
    {11, "P 1 21/m 1"}, {12, "C 1 2/m 1"}, {13, "P 1 2/a 1"},  {14, "P 1 21/c 1"}, {15, "C 1 2/c 1"},
    {19, "P 21 21 21"}, {61, "P b c a"},   {146, "R 3:H"},
};

SpaceGroupChoice choiceOf(const gemmi::SpaceGroup& sg) {
    return SpaceGroupChoice{sg.number, sg.xhm(), sg.hall};
}

std::string trimmed(const std::string& s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(s.begin(), s.end(), notSpace);
    const auto last = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// a mod 24 in 0..23.
int wrapped(int a) { return ((a % gemmi::Op::DEN) + gemmi::Op::DEN) % gemmi::Op::DEN; }

bool sameTranslation(const gemmi::Op::Tran& a, const gemmi::Op::Tran& b) {
    for (int i = 0; i < 3; ++i)
        if (wrapped(a[static_cast<size_t>(i)]) != wrapped(b[static_cast<size_t>(i)])) return false;
    return true;
}

// The places of a symbol split at blanks: "P 21/b 21/c 21/a" -> "P", "21/b", "21/c", "21/a".
std::vector<std::string> blankSeparated(const std::string& text) {
    std::vector<std::string> places;
    std::string place;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!place.empty()) places.push_back(place);
            place.clear();
        } else {
            place += c;
        }
    }
    if (!place.empty()) places.push_back(place);
    return places;
}

// The short Hermann-Mauguin symbol of a full International Tables symbol written with blanks
// between its places: "P 21/b 21/c 21/a" -> "P b c a", "P 4/m 2/m 2/m" -> "P 4/m m m",
// "P 63/m 2/m 2/c" -> "P 63/m m c", "F 4/m -3 2/m" -> "F m -3 m", "R -3 2/m" -> "R -3 m".
// The rule of the short symbols: a place "axis/plane" keeps only its plane, except a 3-, 4-
// or 6-fold axis in the first place of a tetragonal, trigonal or hexagonal symbol; a cubic
// symbol (3 or -3 in its second place) keeps only the planes everywhere. Monoclinic full
// symbols ("P 1 21/c 1", two places "1") are in gemmi's table as they are and are left
// alone. Empty when the text has no place with "/" that the rule shortens.
std::string shortFromFullSymbol(const std::string& text) {
    std::string symbol = text;
    std::string suffix;  // ":1", ":2", ":H", ":R" as typed
    if (const size_t colon = symbol.find(':'); colon != std::string::npos) {
        suffix = symbol.substr(colon);
        symbol.erase(colon);
    }
    std::vector<std::string> places = blankSeparated(symbol);
    if (places.empty() || !std::isalpha(static_cast<unsigned char>(places[0][0]))) return "";
    // "P21/b 21/c 21/a": the lattice letter written against the first place.
    if (places[0].size() > 1) {
        places.insert(places.begin() + 1, places[0].substr(1));
        places[0].erase(1);
    }
    if (places.size() < 3 || places.size() > 4) return "";  // lattice letter and two or three places
    if (std::count(places.begin() + 1, places.end(), "1") >= 2) return "";
    const bool cubic = places[2] == "3" || places[2] == "-3";
    bool shortened = false;
    for (size_t i = 1; i < places.size(); ++i) {
        const size_t slash = places[i].find('/');
        if (slash == std::string::npos) continue;
        const std::string axis = places[i].substr(0, slash);
        const bool keepsAxis = !cubic && i == 1 && !axis.empty() && (axis[0] == '3' || axis[0] == '4' || axis[0] == '6');
        if (keepsAxis) continue;
        places[i].erase(0, slash + 1);
        shortened = true;
    }
    if (!shortened) return "";
    std::string result = places[0];
    for (size_t i = 1; i < places.size(); ++i) result += " " + places[i];
    return result + suffix;
}

}  // namespace

SpaceGroupChoice spaceGroupFromNumber(int number) {
    for (const KeptSetting& kept : kKeptSettings)
        if (kept.number == number)
            for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main)
                if (sg.number == number && sg.xhm() == kept.hm) return choiceOf(sg);
    if (number >= 1 && number <= 230)
        for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main)
            if (sg.number == number) return choiceOf(sg);  // the first listed setting
    return SpaceGroupChoice{number, "", ""};
}

std::optional<SpaceGroupChoice> spaceGroupFromSymbol(const std::string& symbol, double alpha, double gamma) {
    std::string text = trimmed(symbol);
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
    // "P4_2/mnm" as CIF files often write it: no symbol uses "_" otherwise.
    text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
    if (const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_name(text, alpha, gamma)) return choiceOf(*sg);
    // A full symbol ("P 21/b 21/c 21/a") through its short one, which the table lists.
    const std::string shortSymbol = shortFromFullSymbol(text);
    if (!shortSymbol.empty())
        if (const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_name(shortSymbol, alpha, gamma))
            return choiceOf(*sg);
    try {
        if (const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_ops(gemmi::symops_from_hall(text.c_str())))
            return choiceOf(*sg);
    } catch (const std::exception&) {
        // not a Hall symbol either
    }
    return std::nullopt;
}

std::optional<SpaceGroupChoice> spaceGroupFromOperations(const std::vector<std::string>& triplets) {
    std::vector<gemmi::Op> ops;
    try {
        for (const std::string& t : triplets) ops.push_back(gemmi::parse_triplet(t).wrap());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (ops.empty()) return std::nullopt;
    const gemmi::GroupOps group = gemmi::split_centering_vectors(ops);
    if (group.cen_ops.empty()) return std::nullopt;  // the identity x,y,z was missing
    if (const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_ops(group)) return choiceOf(*sg);
    return std::nullopt;
}

Absences::Absences(const SpaceGroupChoice& choice) {
    if (choice.hall.empty()) return;
    const gemmi::GroupOps group = gemmi::symops_from_hall(choice.hall.c_str());
    const gemmi::Op::Tran zero = {0, 0, 0};
    for (const gemmi::Op::Tran& c : group.cen_ops)
        if (!sameTranslation(c, zero)) centrings_.push_back({c[0], c[1], c[2]});
    const gemmi::Op::Rot identity = gemmi::Op::identity().rot;
    for (const gemmi::Op& op : group.sym_ops) {
        if (op.rot == identity) continue;
        // Once the centring tests pass, h.(t + c) = h.t modulo 1 for every centring c, so an
        // operation whose translation is a centring translation (or none) adds no condition.
        bool onlyCentring = false;
        for (const gemmi::Op::Tran& c : group.cen_ops) onlyCentring = onlyCentring || sameTranslation(op.tran, c);
        if (onlyCentring) continue;
        Operation o{};
        // (h R)_i = sum_j h_j R[j][i], compared with h_i (R in units of 1/24).
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j)
                o.fixed[i][j] = op.rot[j][i] - (i == j ? gemmi::Op::DEN : 0);
        o.shift = {op.tran[0], op.tran[1], op.tran[2]};
        operations_.push_back(o);
    }
}

bool Absences::isAbsent(int h, int k, int l) const {
    // Products in long long: no int index can overflow.
    const long long hkl[3] = {h, k, l};
    for (const std::array<int, 3>& c : centrings_)
        if ((hkl[0] * c[0] + hkl[1] * c[1] + hkl[2] * c[2]) % gemmi::Op::DEN != 0) return true;
    for (const Operation& o : operations_) {
        bool fixed = true;
        for (size_t i = 0; i < 3 && fixed; ++i)
            fixed = hkl[0] * o.fixed[i][0] + hkl[1] * o.fixed[i][1] + hkl[2] * o.fixed[i][2] == 0;
        if (fixed && (hkl[0] * o.shift[0] + hkl[1] * o.shift[1] + hkl[2] * o.shift[2]) % gemmi::Op::DEN != 0)
            return true;
    }
    return false;
}
