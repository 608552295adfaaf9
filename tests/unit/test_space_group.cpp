// Space groups by number, symbol and operations, and their precomputed absences: against
// gemmi's own absence test for every setting gemmi knows, and against the program's own
// table of conditions for the numbers that had conditions before.
#include <gemmi/symmetry.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "unit/legacy_conditions.h"
#include "model/space_group.h"

using namespace weissenberg;

namespace {

// Counts (and reports the first few) reflections with |h|, |k|, |l| <= n where our
// absences and gemmi's operations disagree.
int mismatchesWithGemmi(const Absences& absences, const gemmi::GroupOps& ops, int n, const std::string& name) {
    int mismatches = 0;
    for (int h = -n; h <= n; ++h)
        for (int k = -n; k <= n; ++k)
            for (int l = -n; l <= n; ++l) {
                const bool expected = ops.is_systematically_absent({{h, k, l}});
                if (absences.isAbsent(h, k, l) != expected && ++mismatches <= 3)
                    ADD_FAILURE() << name << " hkl " << h << " " << k << " " << l << " gemmi: "
                                  << (expected ? "absent" : "allowed");
            }
    return mismatches;
}

const int kKeptNumbers[] = {4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 19, 61, 146};

}  // namespace

// Every number 1..230 names a setting of that number whose absences are gemmi's, up to 12.
TEST(SpaceGroup, EveryNumberAgreesWithGemmi) {
    for (int n = 1; n <= 230; ++n) {
        const SpaceGroupChoice choice = spaceGroupFromNumber(n);
        ASSERT_EQ(choice.number, n);
        const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_name(choice.hm);
        ASSERT_NE(sg, nullptr) << n << " " << choice.hm;
        EXPECT_EQ(sg->number, n) << choice.hm;
        EXPECT_EQ(std::string(sg->hall), choice.hall) << choice.hm;
        EXPECT_EQ(mismatchesWithGemmi(Absences(choice), sg->operations(), 12, choice.hm), 0);
    }
}

// The numbers with conditions before keep their results exactly; the others up to 230 take
// gemmi's first listed setting (origin choice 1, hexagonal axes).
TEST(SpaceGroup, NumbersKeepTheirSettings) {
    for (int n : kKeptNumbers) {
        const Absences absences(spaceGroupFromNumber(n));
        int mismatches = 0;
        for (int h = -12; h <= 12; ++h)
            for (int k = -12; k <= 12; ++k)
                for (int l = -12; l <= 12; ++l)
                    if (absences.isAbsent(h, k, l) != (isAbsent(h, k, l, n) != 0) && ++mismatches <= 3)
                        ADD_FAILURE() << n << " hkl " << h << " " << k << " " << l;
        EXPECT_EQ(mismatches, 0) << n;
    }
    struct Case {
        int number;
        const char* hm;
    };
    const Case cases[] = {
        {1, "P 1"},          {4, "P 1 21 1"},   {7, "P 1 a 1"},         {13, "P 1 2/a 1"},
        {14, "P 1 21/c 1"},  {61, "P b c a"},   {146, "R 3:H"},         {136, "P 42/m n m"},
        {225, "F m -3 m"},   {227, "F d -3 m:1"}, {229, "I m -3 m"},    {167, "R -3 c:H"},
    };
    for (const Case& c : cases) EXPECT_EQ(spaceGroupFromNumber(c.number).hm, c.hm) << c.number;
    // Centring absences from numbers that had none before.
    EXPECT_TRUE(Absences(spaceGroupFromNumber(225)).isAbsent(1, 0, 0));
    EXPECT_FALSE(Absences(spaceGroupFromNumber(225)).isAbsent(2, 0, 0));
    EXPECT_TRUE(Absences(spaceGroupFromNumber(229)).isAbsent(1, 0, 0));
    EXPECT_TRUE(Absences(spaceGroupFromNumber(227)).isAbsent(2, 0, 0));  // d glide: 0kl with k + l = 4n only
}

// A number outside 1..230 keeps its value and selects no conditions, as it always did.
TEST(SpaceGroup, NumbersOutsideTheTablesSelectNoConditions) {
    for (int n : {0, -1, -14, 231, 100000, INT_MIN, INT_MAX}) {
        const SpaceGroupChoice choice = spaceGroupFromNumber(n);
        EXPECT_EQ(choice.number, n);
        EXPECT_TRUE(choice.hall.empty()) << n;
        const Absences absences(choice);
        EXPECT_FALSE(absences.hasConditions()) << n;
        for (int h = -3; h <= 3; ++h)
            for (int k = -3; k <= 3; ++k)
                for (int l = -3; l <= 3; ++l) EXPECT_FALSE(absences.isAbsent(h, k, l)) << n;
    }
    EXPECT_FALSE(Absences().isAbsent(1, 0, 0));
}

TEST(SpaceGroup, Symbols) {
    struct Case {
        const char* text;
        double alpha, gamma;  // cell angles, degrees; 0: not given
        int number;
        const char* hm;
    };
    const Case cases[] = {
        {"P21/c", 0, 0, 14, "P 1 21/c 1"},
        {"P 1 21/c 1", 0, 0, 14, "P 1 21/c 1"},
        {"  p21/a ", 0, 0, 14, "P 1 21/a 1"},
        {"P2_1/n", 0, 0, 14, "P 1 21/n 1"},
        {"-P 2ybc", 0, 0, 14, "P 1 21/c 1"},  // Hall
        {"Fm-3m", 0, 0, 225, "F m -3 m"},
        {"F d -3 m", 0, 0, 227, "F d -3 m:1"},
        {"Fd-3m:2", 0, 0, 227, "F d -3 m:2"},
        {"-F 4vw 2vw 3", 0, 0, 227, "F d -3 m:2"},  // Hall
        {"P 1 c 1", 0, 0, 7, "P 1 c 1"},
        {"P c", 0, 0, 7, "P 1 c 1"},
        {"R -3 c:H", 0, 0, 167, "R -3 c:H"},
        {"R 3", 0, 0, 146, "R 3:H"},
        {"R 3", 80, 80, 146, "R 3:R"},       // rhombohedral axes: alpha = gamma
        {"R 3", 90, 120, 146, "R 3:H"},
        {"I m -3 m", 0, 0, 229, "I m -3 m"},
        {"Im-3m", 0, 0, 229, "I m -3 m"},
        {"P4_2/mnm", 0, 0, 136, "P 42/m n m"},
        {"P b c a", 0, 0, 61, "P b c a"},
        {"P 21 21 21", 0, 0, 19, "P 21 21 21"},
    };
    for (const Case& c : cases) {
        const std::optional<SpaceGroupChoice> choice = spaceGroupFromSymbol(c.text, c.alpha, c.gamma);
        ASSERT_TRUE(choice.has_value()) << c.text;
        EXPECT_EQ(choice->number, c.number) << c.text;
        EXPECT_EQ(choice->hm, c.hm) << c.text;
    }
    for (const char* unknown : {"", "   ", "abc", "P 5", "Q 1", "14", "225", "P21/q", "x,y,z"})
        EXPECT_FALSE(spaceGroupFromSymbol(unknown).has_value()) << unknown;
}

// Hall symbols whose screw subscript has no axis to go along (a "12" in third place, a
// diagonal axis with a subscript) name no group; gemmi would write their translation out
// of its bounds. Every Hall symbol of gemmi's table still finds its own setting.
TEST(SpaceGroup, HallSymbolsWithScrewsOfNoAxisAreRefused) {
    for (const char* unknown : {"P 32 2 12", "P 3 2\" 12", "P 31 2\"1", "-P 4 2 31", "P 61 2*2"})
        EXPECT_FALSE(spaceGroupFromSymbol(unknown).has_value()) << unknown;
    for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main) {
        const std::optional<SpaceGroupChoice> choice = spaceGroupFromSymbol(sg.hall);
        ASSERT_TRUE(choice.has_value()) << sg.hall;
        if (gemmi::find_spacegroup_by_name(sg.hall)) continue;  // "P 2", "P 4 2": Hermann-Mauguin names first
        EXPECT_EQ(choice->hall, sg.hall) << sg.hall;
    }
}

// The full symbols of all 230 groups as International Tables (Vol. A, Table 4.3.2.1) print
// them, in the reference settings; gemmi's table lists the short ones. Where the full
// symbol equals the short one it goes straight through the table.
TEST(SpaceGroup, FullSymbolsOfAll230Groups) {
    const char* const full[231] = {
        nullptr,
        "P 1", "P -1",
        // monoclinic, unique axis b
        "P 1 2 1", "P 1 21 1", "C 1 2 1", "P 1 m 1", "P 1 c 1", "C 1 m 1", "C 1 c 1", "P 1 2/m 1",
        "P 1 21/m 1", "C 1 2/m 1", "P 1 2/c 1", "P 1 21/c 1", "C 1 2/c 1",
        // orthorhombic
        "P 2 2 2", "P 2 2 21", "P 21 21 2", "P 21 21 21", "C 2 2 21", "C 2 2 2", "F 2 2 2", "I 2 2 2",
        "I 21 21 21", "P m m 2", "P m c 21", "P c c 2", "P m a 2", "P c a 21", "P n c 2", "P m n 21",
        "P b a 2", "P n a 21", "P n n 2", "C m m 2", "C m c 21", "C c c 2", "A m m 2", "A e m 2",
        "A m a 2", "A e a 2", "F m m 2", "F d d 2", "I m m 2", "I b a 2", "I m a 2",
        "P 2/m 2/m 2/m", "P 2/n 2/n 2/n", "P 2/c 2/c 2/m", "P 2/b 2/a 2/n", "P 21/m 2/m 2/a",
        "P 2/n 21/n 2/a", "P 2/m 2/n 21/a", "P 21/c 2/c 2/a", "P 21/b 21/a 2/m", "P 21/c 21/c 2/n",
        "P 2/b 21/c 21/m", "P 21/n 21/n 2/m", "P 21/m 21/m 2/n", "P 21/b 2/c 21/n", "P 21/b 21/c 21/a",
        "P 21/n 21/m 21/a", "C 2/m 2/c 21/m", "C 2/m 2/c 21/e", "C 2/m 2/m 2/m", "C 2/c 2/c 2/m",
        "C 2/m 2/m 2/e", "C 2/c 2/c 2/e", "F 2/m 2/m 2/m", "F 2/d 2/d 2/d", "I 2/m 2/m 2/m",
        "I 2/b 2/a 2/m", "I 21/b 21/c 21/a", "I 21/m 21/m 21/a",
        // tetragonal
        "P 4", "P 41", "P 42", "P 43", "I 4", "I 41", "P -4", "I -4", "P 4/m", "P 42/m", "P 4/n", "P 42/n",
        "I 4/m", "I 41/a", "P 4 2 2", "P 4 21 2", "P 41 2 2", "P 41 21 2", "P 42 2 2", "P 42 21 2",
        "P 43 2 2", "P 43 21 2", "I 4 2 2", "I 41 2 2", "P 4 m m", "P 4 b m", "P 42 c m", "P 42 n m",
        "P 4 c c", "P 4 n c", "P 42 m c", "P 42 b c", "I 4 m m", "I 4 c m", "I 41 m d", "I 41 c d",
        "P -4 2 m", "P -4 2 c", "P -4 21 m", "P -4 21 c", "P -4 m 2", "P -4 c 2", "P -4 b 2", "P -4 n 2",
        "I -4 m 2", "I -4 c 2", "I -4 2 m", "I -4 2 d",
        "P 4/m 2/m 2/m", "P 4/m 2/c 2/c", "P 4/n 2/b 2/m", "P 4/n 2/n 2/c", "P 4/m 21/b 2/m",
        "P 4/m 21/n 2/c", "P 4/n 21/m 2/m", "P 4/n 21/c 2/c", "P 42/m 2/m 2/c", "P 42/m 2/c 2/m",
        "P 42/n 2/b 2/c", "P 42/n 2/n 2/m", "P 42/m 21/b 2/c", "P 42/m 21/n 2/m", "P 42/n 21/m 2/c",
        "P 42/n 21/c 2/m", "I 4/m 2/m 2/m", "I 4/m 2/c 2/m", "I 41/a 2/m 2/d", "I 41/a 2/c 2/d",
        // trigonal
        "P 3", "P 31", "P 32", "R 3", "P -3", "R -3", "P 3 1 2", "P 3 2 1", "P 31 1 2", "P 31 2 1",
        "P 32 1 2", "P 32 2 1", "R 3 2", "P 3 m 1", "P 3 1 m", "P 3 c 1", "P 3 1 c", "R 3 m", "R 3 c",
        "P -3 1 2/m", "P -3 1 2/c", "P -3 2/m 1", "P -3 2/c 1", "R -3 2/m", "R -3 2/c",
        // hexagonal
        "P 6", "P 61", "P 65", "P 62", "P 64", "P 63", "P -6", "P 6/m", "P 63/m", "P 6 2 2", "P 61 2 2",
        "P 65 2 2", "P 62 2 2", "P 64 2 2", "P 63 2 2", "P 6 m m", "P 6 c c", "P 63 c m", "P 63 m c",
        "P -6 m 2", "P -6 c 2", "P -6 2 m", "P -6 2 c", "P 6/m 2/m 2/m", "P 6/m 2/c 2/c",
        "P 63/m 2/c 2/m", "P 63/m 2/m 2/c",
        // cubic
        "P 2 3", "F 2 3", "I 2 3", "P 21 3", "I 21 3", "P 2/m -3", "P 2/n -3", "F 2/m -3", "F 2/d -3",
        "I 2/m -3", "P 21/a -3", "I 21/a -3", "P 4 3 2", "P 42 3 2", "F 4 3 2", "F 41 3 2", "I 4 3 2",
        "P 43 3 2", "P 41 3 2", "I 41 3 2", "P -4 3 m", "F -4 3 m", "I -4 3 m", "P -4 3 n", "F -4 3 c",
        "I -4 3 d", "P 4/m -3 2/m", "P 4/n -3 2/n", "P 42/m -3 2/n", "P 42/n -3 2/m", "F 4/m -3 2/m",
        "F 4/m -3 2/c", "F 41/d -3 2/m", "F 41/d -3 2/c", "I 4/m -3 2/m", "I 41/a -3 2/d",
    };
    for (int n = 1; n <= 230; ++n) {
        ASSERT_NE(full[n], nullptr) << n;
        const std::optional<SpaceGroupChoice> choice = spaceGroupFromSymbol(full[n]);
        ASSERT_TRUE(choice.has_value()) << n << " " << full[n];
        EXPECT_EQ(choice->number, n) << full[n] << " gave " << choice->hm;
    }
    // Settings, origin choices, axes and the lattice letter written against the first place.
    struct Case {
        const char* text;
        int number;
        const char* hm;
    };
    const Case cases[] = {
        {"P 21/b 21/c 21/a", 61, "P b c a"},   {"P 21/c 21/a 21/b", 61, "P c a b"},
        {"P21/b 21/c 21/a", 61, "P b c a"},    {"p 4/m 2/m 2/m", 123, "P 4/m m m"},
        {"P 2/m 2/m 2/m", 47, "P m m m"},      {"F 41/d -3 2/m:2", 227, "F d -3 m:2"},
        {"R -3 2/m:R", 166, "R -3 m:R"},       {"P 4_2/m 2_1/n 2/m", 136, "P 42/m n m"},
    };
    for (const Case& c : cases) {
        const std::optional<SpaceGroupChoice> choice = spaceGroupFromSymbol(c.text);
        ASSERT_TRUE(choice.has_value()) << c.text;
        EXPECT_EQ(choice->number, c.number) << c.text;
        EXPECT_EQ(choice->hm, c.hm) << c.text;
    }
    // A symbol with something after it, or half a symbol, is no symbol.
    for (const char* unknown : {"P 21/c foo", "F d -3 m x", "P 21/b 21/c 21/a 1", "P 4/m 2/m", "P 1 2/m 1 1",
                                "F 4/m -3 2/m 2/m", "P 21/c 14"})
        EXPECT_FALSE(spaceGroupFromSymbol(unknown).has_value()) << unknown;
}

// Every setting in gemmi's table is found by its own symbol and its absences are gemmi's
// (a smaller cube than for the numbers: about 530 settings).
TEST(SpaceGroup, EverySettingFoundBySymbolAndAgreesWithGemmi) {
    for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main) {
        const std::optional<SpaceGroupChoice> choice = spaceGroupFromSymbol(sg.xhm());
        ASSERT_TRUE(choice.has_value()) << sg.xhm();
        EXPECT_EQ(choice->hall, sg.hall) << sg.xhm();
        EXPECT_EQ(mismatchesWithGemmi(Absences(*choice), sg.operations(), 6, sg.xhm()), 0);
    }
}

TEST(SpaceGroup, Operations) {
    const std::optional<SpaceGroupChoice> p21c =
        spaceGroupFromOperations({"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"});
    ASSERT_TRUE(p21c.has_value());
    EXPECT_EQ(p21c->hm, "P 1 21/c 1");
    // Translations outside 0..1 and centring written out, as CIF files list them.
    const std::optional<SpaceGroupChoice> c2 =
        spaceGroupFromOperations({"x, y, z", "-x, y, -z", "x+1/2, y+1/2, z", "-x+1/2, y+1/2, -z"});
    ASSERT_TRUE(c2.has_value());
    EXPECT_EQ(c2->hm, "C 1 2 1");
    const std::optional<SpaceGroupChoice> p21 = spaceGroupFromOperations({"x,y,z", "-x+2,y-1/2,-z"});
    ASSERT_TRUE(p21.has_value());
    EXPECT_EQ(p21->hm, "P 1 21 1");
    EXPECT_FALSE(spaceGroupFromOperations({}).has_value());
    EXPECT_FALSE(spaceGroupFromOperations({"x,y,z", "not an operation"}).has_value());
    EXPECT_FALSE(spaceGroupFromOperations({"-x,-y,-z"}).has_value());           // no identity
    EXPECT_FALSE(spaceGroupFromOperations({"x,y,z", "x+1/3,y,z"}).has_value());  // not closed
    EXPECT_FALSE(spaceGroupFromOperations({"x,y,z", "-x,-y,-z", "-x+1/2,-y,-z"}).has_value());  // not closed
    EXPECT_FALSE(spaceGroupFromOperations({"x,y,z", "x+y,y,z"}).has_value());  // a shear: no finite group
}

// The same groups about another origin are no settings of the table: they are kept by their
// operations, named after the table setting they are with the origin moved, and their
// absences are those of the operations. A file's origin at p of the table's coordinates
// replaces x by x + p: the translation of (R, t) becomes t + (R - I) p.
TEST(SpaceGroup, OperationsInSettingsTheTableLacks) {
    struct Case {
        std::vector<std::string> ops;
        int number;
        const char* hm;
        std::vector<std::string> origins;  // the shortest p that give these operations
    };
    const Case cases[] = {
        // P 1 21 1 about p = (1/4, 0, 0) or (-1/4, 0, 0): (R - I) p = -+(1/2, 0, 0) for the two-fold along b.
        {{"x,y,z", "-x+1/2,y+1/2,-z"}, 4, "P 1 21 1", {"-1/4, 0, 0", "1/4, 0, 0"}},
        // P 32 2 1 about p = (0, 0, -1/6): the two-folds along a, b, a+b gain 2/6 = 1/3 in z
        // (p = (0, 0, 1/3) gives the same, being longer).
        {{"x,y,z", "-y,x-y,z+2/3", "-x+y,-x,z+1/3", "y,x,-z+1/3", "x-y,-y,-z+2/3", "-x,-x+y,-z"},
         154, "P 32 2 1", {"0, 0, -1/6"}},
        // C 1 2/m 1 about p = (0, 0, +-1/4): the inversion and the two-fold gain z + 1/2, the
        // centring is kept.
        {{"x,y,z", "-x,y,-z+1/2", "-x,-y,-z+1/2", "x,-y,z", "x+1/2,y+1/2,z", "-x+1/2,y+1/2,-z+1/2",
          "-x+1/2,-y+1/2,-z+1/2", "x+1/2,-y+1/2,z"},
         12, "C 1 2/m 1", {"0, 0, -1/4", "0, 0, 1/4"}},
    };
    for (const Case& c : cases) {
        const std::optional<SpaceGroupChoice> choice = spaceGroupFromOperations(c.ops);
        ASSERT_TRUE(choice.has_value()) << c.hm;
        EXPECT_TRUE(choice->hall.empty()) << c.hm;
        EXPECT_EQ(choice->operations.size(), c.ops.size()) << c.hm;
        EXPECT_EQ(choice->number, c.number) << c.hm;
        EXPECT_EQ(choice->hm, c.hm) << c.hm;
        EXPECT_NE(std::find(c.origins.begin(), c.origins.end(), choice->origin), c.origins.end())
            << c.hm << ": " << choice->origin;
        // The absences are those of the operations themselves.
        std::vector<gemmi::Op> ops;
        for (const std::string& t : c.ops) ops.push_back(gemmi::parse_triplet(t));
        EXPECT_EQ(mismatchesWithGemmi(Absences(*choice), gemmi::split_centering_vectors(ops), 8, c.hm), 0);
    }
    // P 1 21 1 moved: 0k0 with k odd stays absent, h0l keeps every reflection.
    const Absences p21(*spaceGroupFromOperations(cases[0].ops));
    EXPECT_TRUE(p21.isAbsent(0, 1, 0));
    EXPECT_FALSE(p21.isAbsent(1, 0, 1));
    // A group no table setting is with its origin moved (a two-fold along a + b in a
    // monoclinic-looking list) stays unnamed but keeps its operations.
    const std::optional<SpaceGroupChoice> odd = spaceGroupFromOperations({"x,y,z", "y,x,-z"});
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->operations.size(), 2u);
}

// A triplet is refused before gemmi's parser sees it when its numbers, terms or rotation
// could not belong to a space group (gemmi's parser overflows on long numbers).
TEST(SpaceGroup, TripletProblems) {
    struct Case {
        const char* triplet;
        TripletProblem::Kind problem;  // none for a usable operation
        const char* value = "";       // the character a badCharacter names
    };
    using P = TripletProblem::Kind;
    const Case cases[] = {
        {"x,y,z", P::none},
        {"-x+1/2, y, -z+1/2", P::none},
        {"-y,x-y,z+2/3", P::none},
        {"X, Y, Z", P::none},
        {"-x+2,y-1/2,-z", P::none},
        {"-99999999999999999999x,y,z", P::longNumber},
        {"x+999/1,y,z", P::longNumber},
        {"x+1+1+1+1+1+1+1+1+1,y,z", P::manyTerms},
        {"x,y", P::notThree},
        {"x,y,z,", P::notThree},
        {"x;y;z", P::badCharacter, ";"},
        {"x,y,z+0.5", P::badCharacter, "."},
        {"a,b,c", P::badCharacter, "a"},
        {"x/2,y,z", P::rotationEntries},
        {"3*x,y,z", P::rotationEntries},
        {"x,x,z", P::noLatticeRotation},
        {"xy,y,z", P::noForm},
        {"x,y,z+1/7", P::noForm},
    };
    for (const Case& c : cases) {
        const TripletProblem problem = tripletProblem(c.triplet);
        EXPECT_EQ(problem.kind, c.problem) << c.triplet;
        EXPECT_EQ(problem.value, c.value) << c.triplet;
    }
    std::string longOne = "x";
    for (int i = 0; i < 60; ++i) longOne += "+0";
    const TripletProblem tooLong = tripletProblem(longOne + ",y,z");
    EXPECT_EQ(tooLong.kind, P::tooLong);
    EXPECT_EQ(tooLong.value, "120");
}

// No index overflows, whatever int it is given (the old table answered these too).
TEST(SpaceGroup, ExtremeIndices) {
    for (int n : kKeptNumbers) {
        const Absences absences(spaceGroupFromNumber(n));
        const int big[][3] = {{INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, 0}, {0, INT_MIN, 0}, {INT_MAX, 0, INT_MIN}};
        for (const auto& hkl : big)
            EXPECT_EQ(absences.isAbsent(hkl[0], hkl[1], hkl[2]), isAbsent(hkl[0], hkl[1], hkl[2], n) != 0) << n;
    }
}
