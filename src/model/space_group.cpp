// Space groups by number, symbol or symmetry operations (through gemmi's tables, or by the
// operations alone for a setting the tables lack), and the systematic absences of a chosen
// setting, precomputed once for fast tests per reflection.
#include "model/space_group.h"

#include <gemmi/symmetry.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <numeric>

namespace weissenberg {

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
    SpaceGroupChoice choice;
    choice.number = sg.number;
    choice.hm = sg.xhm();
    choice.hall = sg.hall;
    return choice;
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

// Whether every rotation of a Hall symbol that carries a screw subscript ("31", "61") has an
// axis to carry it along, written or following from its place as the symbol's rules give
// it (the first rotation z; a 2-fold second after a 2- or 4-fold along x). gemmi 0.5.7
// reads a subscript where neither is so (a diagonal axis "2\"1", a "12" in third place)
// into the translation along an axis it leaves unset, out of the translation's bounds:
// such a symbol names no group and is refused before gemmi reads it. The symbol is split as
// gemmi splits it (blanks, tabs and '_'); what else gemmi refuses it still refuses itself.
bool hallScrewsHaveAxes(const std::string& hall) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '_'; };
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < hall.size() && blank(hall[i])) ++i;
    };
    skipBlanks();
    if (i < hall.size() && hall[i] == '-') ++i;
    skipBlanks();
    ++i;  // the lattice letter
    int place = 0, previousOrder = 0;
    for (skipBlanks(); i < hall.size() && hall[i] != '('; skipBlanks()) {
        const size_t start = i;
        while (i < hall.size() && !blank(hall[i])) ++i;
        const std::string part = hall.substr(start, i - start);
        ++place;
        if (part == "1") continue;
        size_t at = part[0] == '-' ? 1 : 0;
        if (at >= part.size() || part[at] < '1' || part[at] > '6') return true;  // gemmi refuses it
        const int order = part[at++] - '0';
        bool subscript = false, axis = false, diagonal = false;
        for (; at < part.size(); ++at) {
            const char c = part[at];
            if (c >= '1' && c <= '5') subscript = true;
            else if (c == '\'' || c == '"' || c == '*') diagonal = true;
            else if (c == 'x' || c == 'y' || c == 'z') axis = true;
        }
        if (!axis && !diagonal)
            axis = place == 1 || (place == 2 && order == 2 && (previousOrder == 2 || previousOrder == 4));
        if (subscript && !axis) return false;
        previousOrder = order;
    }
    return true;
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

// More operations than any space group lists in a cell of up to 8 lattice points (48 x 8):
// such a list is no setting, and the closure test below stays cheap.
const size_t kMostOperations = 384;

// The operations as a group: one operation per rotation, the centring translations apart
// (without repeats, the zero translation first, as gemmi's absence test expects).
// Assumes every triplet passed tripletProblem.
gemmi::GroupOps groupOf(const std::vector<gemmi::Op>& ops) {
    gemmi::GroupOps group = gemmi::split_centering_vectors(ops);
    std::vector<gemmi::Op::Tran>& cen = group.cen_ops;
    std::sort(cen.begin(), cen.end());
    cen.erase(std::unique(cen.begin(), cen.end()), cen.end());
    const auto zero = std::find(cen.begin(), cen.end(), gemmi::Op::Tran{0, 0, 0});
    if (zero != cen.end()) std::rotate(cen.begin(), zero, zero + 1);
    return group;
}

// Every operation of the group, translations in 0..1, sorted.
std::vector<gemmi::Op> allOperations(const gemmi::GroupOps& group) {
    std::vector<gemmi::Op> all;
    for (const gemmi::Op& op : group) all.push_back(op);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// A number of 1/24 as the shortest fraction: 0, 1/3, -1/4, 1/2.
std::string fraction(int twentyFourths) {
    if (twentyFourths == 0) return "0";
    const int g = std::gcd(std::abs(twentyFourths), gemmi::Op::DEN);
    const int num = twentyFourths / g, den = gemmi::Op::DEN / g;
    return den == 1 ? std::to_string(num) : std::to_string(num) + "/" + std::to_string(den);
}

// a in 1/24, taken into -11..12 (the shift of least length that is the same modulo 1).
int centred(int a) {
    const int w = wrapped(a);
    return w > gemmi::Op::DEN / 2 ? w - gemmi::Op::DEN : w;
}

// A table setting that the group is with its origin moved: coordinates x of the group and
// x' of the table setting differ by x = x' + s, so that the group's operation with rotation
// R has the translation t' + (I - R) s modulo the centring translations, t' the table's.
// Tries every s on the grid of 1/24 of the edges (the translations' own grid) and keeps the
// shortest over all settings; the group's origin then lies at -s in the table's coordinates.
// Only settings with the same rotations and centring come into question.
bool findMovedTableSetting(const gemmi::GroupOps& group, SpaceGroupChoice& choice) {
    const int D = gemmi::Op::DEN;
    std::vector<gemmi::Op::Tran> cen = group.cen_ops;
    std::sort(cen.begin(), cen.end());
    bool found = false;
    int bestLength = 0;
    for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main) {
        const gemmi::GroupOps table = sg.operations();
        if (!table.has_same_centring(group) || !table.has_same_rotations(group)) continue;
        for (int s0 = 0; s0 < D; ++s0)
            for (int s1 = 0; s1 < D; ++s1)
                for (int s2 = 0; s2 < D; ++s2) {
                    const int s[3] = {s0, s1, s2};
                    bool same = true;
                    for (const gemmi::Op& op : group.sym_ops) {
                        const gemmi::Op* t = table.find_by_rotation(op.rot);
                        gemmi::Op::Tran d{};
                        for (size_t i = 0; i < 3; ++i) {
                            int rs = 0;  // (R s)_i in 1/24; R's entries are whole multiples of 24
                            for (size_t j = 0; j < 3; ++j) rs += op.rot[i][j] / D * s[j];
                            d[i] = wrapped(t->tran[i] + s[i] - rs - op.tran[i]);
                        }
                        same = std::binary_search(cen.begin(), cen.end(), d);
                        if (!same) break;
                    }
                    if (!same) continue;
                    const int p[3] = {centred(-s0), centred(-s1), centred(-s2)};
                    const int length = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
                    if (found && length >= bestLength) continue;
                    found = true;
                    bestLength = length;
                    choice.number = sg.number;
                    choice.hm = sg.xhm();
                    choice.origin = fraction(p[0]) + ", " + fraction(p[1]) + ", " + fraction(p[2]);
                }
    }
    return found;
}

}  // namespace

gemmi::GroupOps groupOperations(const SpaceGroupChoice& choice) {
    if (!choice.hall.empty()) return gemmi::symops_from_hall(choice.hall.c_str());
    std::vector<gemmi::Op> ops;
    for (const std::string& t : choice.operations) ops.push_back(gemmi::parse_triplet(t).wrap());
    if (ops.empty()) ops.push_back(gemmi::Op::identity());
    return groupOf(ops);
}

TripletProblem tripletProblem(const std::string& triplet) {
    using Kind = TripletProblem::Kind;
    if (triplet.size() > kLongestTriplet) return {Kind::tooLong, std::to_string(kLongestTriplet)};
    // Bounded numbers and terms keep every coefficient gemmi computes far inside an int.
    int commas = 0, signs = 0, digits = 0;
    for (const char c : triplet) {
        if (c >= '0' && c <= '9') {
            if (++digits > 2) return {Kind::longNumber, ""};
            continue;
        }
        digits = 0;
        if (c == ',') {
            ++commas;
            signs = 0;
        } else if (c == '+' || c == '-') {
            if (++signs > 8) return {Kind::manyTerms, ""};
        } else if (std::string("xyzXYZ/* \t").find(c) == std::string::npos) {
            return {Kind::badCharacter, std::string(1, c)};
        }
    }
    if (commas != 2) return {Kind::notThree, ""};
    gemmi::Op op;
    try {
        op = gemmi::parse_triplet(triplet);
    } catch (const std::exception&) {
        return {Kind::noForm, ""};
    }
    for (const auto& row : op.rot)
        for (const int r : row)
            if (r % gemmi::Op::DEN != 0 || std::abs(r) > 2 * gemmi::Op::DEN) return {Kind::rotationEntries, ""};
    if (op.rot_type() == 0) return {Kind::noLatticeRotation, ""};
    return {};
}

SpaceGroupChoice spaceGroupFromNumber(int number) {
    for (const KeptSetting& kept : kKeptSettings)
        if (kept.number == number)
            for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main)
                if (sg.number == number && sg.xhm() == kept.hm) return choiceOf(sg);
    if (number >= 1 && number <= 230)
        for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main)
            if (sg.number == number) return choiceOf(sg);  // the first listed setting
    SpaceGroupChoice none;
    none.number = number;
    return none;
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
    if (!hallScrewsHaveAxes(text)) return std::nullopt;
    try {
        if (const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_ops(gemmi::symops_from_hall(text.c_str())))
            return choiceOf(*sg);
    } catch (const std::exception&) {
        // not a Hall symbol either
    }
    return std::nullopt;
}

std::optional<SpaceGroupChoice> spaceGroupFromOperations(const std::vector<std::string>& triplets) {
    if (triplets.empty() || triplets.size() > kMostOperations) return std::nullopt;
    std::vector<gemmi::Op> ops;
    for (const std::string& t : triplets) {
        if (tripletProblem(t).kind != TripletProblem::Kind::none) return std::nullopt;
        ops.push_back(gemmi::parse_triplet(t).wrap());
    }
    const gemmi::GroupOps group = groupOf(ops);
    if (group.cen_ops.empty() || group.cen_ops[0] != gemmi::Op::Tran{0, 0, 0}) return std::nullopt;  // no x,y,z
    if (static_cast<size_t>(group.order()) > kMostOperations) return std::nullopt;
    // A group: every listed operation is one of the group's, and products stay in it.
    const std::vector<gemmi::Op> all = allOperations(group);
    if (all.size() != static_cast<size_t>(group.order())) return std::nullopt;
    for (const gemmi::Op& op : ops)
        if (!std::binary_search(all.begin(), all.end(), op)) return std::nullopt;
    for (const gemmi::Op& a : all)
        for (const gemmi::Op& b : all)
            if (!std::binary_search(all.begin(), all.end(), a * b)) return std::nullopt;

    if (const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_ops(group)) return choiceOf(*sg);
    SpaceGroupChoice choice;
    for (const gemmi::Op& op : all) choice.operations.push_back(op.triplet());
    findMovedTableSetting(group, choice);
    return choice;
}

Absences::Absences(const SpaceGroupChoice& choice) {
    if (!choice.hasSymmetry()) return;
    const gemmi::GroupOps group = groupOperations(choice);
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

}  // namespace weissenberg
