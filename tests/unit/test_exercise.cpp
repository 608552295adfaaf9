// The exercises without a window: reading answers, the keys while an answer is open, checking
// and the score, and the axis along the rotation axis that the layer lines give.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "session/commands.h"
#include "session/exercise.h"
#include "unit/start_crystal.h"

using namespace weissenberg;

namespace {

constexpr unsigned char kTab = 9;


// Types the text and Return, as a student does; the Effects of the Return key.
Effects typeAndReturn(Session& s, const std::string& text) {
    for (const char c : text) keyCommand(s, static_cast<unsigned char>(c), false);
    return keyCommand(s, kReturnKey, false);
}

}  // namespace

TEST(Exercise, ReadsThreeIntegersAndNothingElse) {
    const struct {
        const char* text;
        bool read;
        MillerTriple want;
    } cases[] = {
        {"1 -1 0", true, {1, -1, 0}},
        {"  2  0   0 ", true, {2, 0, 0}},
        {"+1 12 -300", true, {1, 12, -300}},
        {"1-10", true, {1, -1, 0}},  // the compact form of one-digit indices
        {"-2-1-3", true, {-2, -1, -3}},
        {"200", true, {2, 0, 0}},
        {"", false, {}},
        {"   ", false, {}},
        {"a b c", false, {}},
        {"1 2", false, {}},            // two numbers
        {"1,2,3", false, {}},          // a comma list
        {"1 2 3 4", false, {}},
        {"1.5 0 0", false, {}},
        {"12", false, {}},
        {"1 - 1 0", false, {}},
        {"--1 0 0", false, {}},
        {"99999 0 0", false, {}},      // no int overflow, and no reflection a film shows
        {"1 2 x", false, {}},
    };
    for (const auto& c : cases) {
        const std::optional<MillerTriple> got = parseIndices(c.text);
        ASSERT_EQ(got.has_value(), c.read) << '"' << c.text << '"';
        if (c.read) {
            EXPECT_TRUE(*got == c.want) << '"' << c.text << '"';
        }
    }
    const struct {
        const char* text;
        double want;  // 0: no answer
    } lengths[] = {{"5.4", 5.4}, {"5,4", 5.4}, {" 7 ", 7}, {"", 0}, {"0", 0}, {"-3", 0},
                   {"abc", 0}, {"5 4", 0}, {"inf", 0}, {"nan", 0}, {"1e400", 0}};
    for (const auto& c : lengths) {
        const std::optional<double> got = parseAxisLength(c.text);
        EXPECT_EQ(got.value_or(0.0), c.want) << '"' << c.text << '"';
    }
}

// While an answer is open every character key is the answer's, and no command runs: not q
// or Escape (quit), not the layer digits (a new film), not z (the log), not p (saving), not
// a function key.
TEST(Exercise, AnOpenAnswerTakesEveryKey) {
    Exercise e;
    EXPECT_EQ(typeAnswerKey(e, '1'), AnswerKey::notTyping);
    beginAnswer(e, AnswerKind::findReflection);
    const struct {
        unsigned char key;
        AnswerKey route;
        const char* answer;
    } keys[] = {
        {'1', AnswerKey::edited, "1"},    {' ', AnswerKey::edited, "1 "},  {'-', AnswerKey::edited, "1 -"},
        {'x', AnswerKey::edited, "1 -x"}, {kBackspaceKey, AnswerKey::edited, "1 -"}, {kTab, AnswerKey::ignored, "1 -"},
        {'2', AnswerKey::edited, "1 -2"}, {kReturnKey, AnswerKey::submitted, "1 -2"},
        {kEscapeKey, AnswerKey::cancelled, ""},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(typeAnswerKey(e, k.key), k.route) << int(k.key);
        EXPECT_EQ(e.answer, k.answer) << int(k.key);
    }
    EXPECT_EQ(e.typing, AnswerKind::none);

    Session s = startCrystalSession();
    scanAndLog(s);
    const int logged = s.log.count();
    ASSERT_TRUE(keyCommand(s, 'f', false).repaint);
    ASSERT_EQ(s.exercise.typing, AnswerKind::findReflection);
    for (const unsigned char key : {'q', '0', '3', 'z', 'p', 'u', 'L'}) {
        const Effects fx = keyCommand(s, key, false);
        EXPECT_FALSE(fx.quit || fx.openWeissenberg || fx.openRotation || fx.save || fx.redraw) << key;
    }
    for (const int key : {int(kKeyF7), int(kKeyF12), int(kKeyUp)}) {
        const Effects fx = specialKeyCommand(s, key, false);
        EXPECT_FALSE(fx.openRotation || fx.redraw) << key;
    }
    EXPECT_EQ(s.exercise.answer, "q03zpuL");
    EXPECT_EQ(s.log.count(), logged);
    EXPECT_EQ(s.spinning, 0);
    EXPECT_EQ(s.orientation, identityMatrix());
    EXPECT_FALSE(s.exercise.on);
    // Escape closes the answer only; then Escape quits as ever.
    EXPECT_FALSE(keyCommand(s, kEscapeKey, false).quit);
    EXPECT_EQ(s.exercise.typing, AnswerKind::none);
    EXPECT_TRUE(keyCommand(s, kEscapeKey, false).quit);
    // A menu entry is a command: it closes an open answer first.
    keyCommand(s, 'f', false);
    EXPECT_TRUE(menuCommand(s, 'x').redraw);
    EXPECT_EQ(s.exercise.typing, AnswerKind::none);
}

// A spot answer is right when it names any reflection drawn on that spot; a bad answer gets a
// hint and changes nothing, the answer stays open for a correction.
TEST(Exercise, ChecksSpotAnswersAndKeepsTheScore) {
    Session s = startCrystalSession();
    keyCommand(s, 'u', false);
    ASSERT_TRUE(s.exercise.on);
    EXPECT_EQ(exerciseScore(s.exercise), "Uebung: 0 von 0 richtig");
    const struct {
        const char* typed;
        bool read, right;
        const char* score;
    } answers[] = {
        {"1 0 0", true, true, "Uebung: 1 von 1 richtig"},
        {"0 1 0", true, true, "Uebung: 2 von 2 richtig"},   // the other reflection on the same spot
        {"1 1 0", true, false, "Uebung: 2 von 3 richtig"},
        {"eins", false, false, "Uebung: 2 von 3 richtig"},
        {"1 0", false, false, "Uebung: 2 von 3 richtig"},
        {"", false, false, "Uebung: 2 von 3 richtig"},
        {"-100", true, false, "Uebung: 2 von 4 richtig"},
    };
    for (const auto& a : answers) {
        selectSpot(s.exercise, 2, 0.1f, 0.2f, {{1, 0, 0}, {0, 1, 0}});
        const Effects fx = typeAndReturn(s, a.typed);
        ASSERT_EQ(fx.console.size(), a.read ? 2u : 1u) << a.typed;
        EXPECT_EQ(fx.console[0].find("richtig") != std::string::npos, a.right) << fx.console[0];
        EXPECT_EQ(s.exercise.typing, a.read ? AnswerKind::none : AnswerKind::spotIndices) << a.typed;
        if (!a.read) {
            EXPECT_EQ(s.exercise.answer, a.typed);
        }
        EXPECT_EQ(exerciseScore(s.exercise), a.score) << a.typed;
        EXPECT_TRUE(fx.titles);
    }
    // Leaving and entering exercise mode starts a fresh score.
    keyCommand(s, kEscapeKey, false);
    keyCommand(s, 'u', false);
    EXPECT_EQ(exerciseScore(s.exercise), "");
    keyCommand(s, 'u', false);
    EXPECT_EQ(exerciseScore(s.exercise), "Uebung: 0 von 0 richtig");
}

// The axis along the rotation axis is the shortest lattice translation along laboratory z.
// At the start orientation a* and b* lie in the x-y plane, so c (normal to both) lies along z
// and the answer is the cell's c, whatever the angles; turned 90 degrees about x, b lies there.
TEST(Exercise, TheAxisAlongTheRotationAxisAndItsAnswers) {
    const struct {
        double cell[6];
        double turnAboutX;  // degrees
        double want;        // 0: no lattice row along z
    } cases[] = {
        {{5, 5, 5, 90, 90, 90}, 0, 5},
        {{5, 6, 7, 90, 90, 90}, 0, 7},
        {{5, 6, 7, 90, 100, 90}, 0, 7},
        {{5, 6, 7, 80, 95, 100}, 0, 7},     // triclinic
        {{4, 4, 9, 90, 90, 120}, 0, 9},     // hexagonal
        {{5, 6, 7, 90, 90, 90}, 90, 6},
        {{5, 5, 5, 90, 90, 90}, 10, 0},
    };
    for (const auto& c : cases) {
        Session s = newSession(makeCrystal(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5], 1), 1.5418);
        turnMatrix(s.orientation, c.turnAboutX, 1, 0, 0);
        const std::optional<double> axis = axisAlongRotationAxis(s);
        ASSERT_EQ(axis.has_value(), c.want > 0) << c.cell[0] << " " << c.turnAboutX;
        if (axis) {
            EXPECT_NEAR(*axis, c.want, 1e-9 * c.want);
        }
        // The spin about z keeps the row along z.
        turnMatrix(s.orientation, 37.0, 0, 0, 1);
        EXPECT_EQ(axisAlongRotationAxis(s).has_value(), c.want > 0);
    }

    Session s = newSession(makeCrystal(5, 6, 7, 90, 90, 90, 1), 1.5418);
    EXPECT_EQ(keyCommand(s, 'g', false).console.size(), 1u);  // only in exercise mode
    EXPECT_EQ(s.exercise.typing, AnswerKind::none);
    keyCommand(s, 'u', false);
    const struct {
        const char* typed;
        const char* reply;  // part of the reply
        int right, answered;
    } answers[] = {
        {"7.1", "richtig", 1, 1}, {"6,9", "richtig", 2, 2},   // within 2 % of 7
        {"7.2", "zu lang", 2, 3}, {"6.8", "zu kurz", 2, 4},
        {"0", "positive Zahl", 2, 4}, {"sieben", "positive Zahl", 2, 4},
    };
    for (const auto& a : answers) {
        keyCommand(s, kEscapeKey, false);  // closes an answer left open by a bad one
        keyCommand(s, 'g', false);
        ASSERT_EQ(s.exercise.typing, AnswerKind::axisLength);
        const Effects fx = typeAndReturn(s, a.typed);
        ASSERT_FALSE(fx.console.empty());
        EXPECT_NE(fx.console[0].find(a.reply), std::string::npos) << fx.console[0];
        EXPECT_EQ(s.exercise.right, a.right) << a.typed;
        EXPECT_EQ(s.exercise.answered, a.answered) << a.typed;
    }
    // A crystal turned off every lattice row asks for no axis.
    keyCommand(s, kEscapeKey, false);
    turnMatrix(s.orientation, 10, 1, 0, 0);
    keyCommand(s, 'g', false);
    EXPECT_EQ(s.exercise.typing, AnswerKind::none);
}

// Outside exercise mode f asks for a reflection and marks it; f again takes the mark away. In
// exercise mode f finds nothing.
TEST(Exercise, FindsAReflectionOutsideExerciseMode) {
    Session s = startCrystalSession();
    keyCommand(s, 'f', false);
    typeAndReturn(s, "1 2");
    EXPECT_FALSE(s.exercise.marked);
    keyCommand(s, kBackspaceKey, false);
    typeAndReturn(s, "-1 2");
    ASSERT_TRUE(s.exercise.marked);
    EXPECT_TRUE(s.exercise.mark == (MillerTriple{1, -1, 2}));
    keyCommand(s, 'f', false);
    EXPECT_FALSE(s.exercise.marked);
    EXPECT_EQ(s.exercise.typing, AnswerKind::none);
    keyCommand(s, 'u', false);
    keyCommand(s, 'f', false);
    EXPECT_EQ(s.exercise.typing, AnswerKind::none);
}

// In English the exercise speaks English throughout: the keys' lines, the prompt, the hint for
// an unreadable answer, the replies and the score; every step's first console line (or, with
// none, the answer line) is compared whole.
TEST(Exercise, SpeaksEnglishWhenAskedTo) {
    Session s = newSession(makeCrystal(5, 6, 7, 90, 90, 90, 1), 1.5418);
    s.language = Language::english;
    const auto firstLine = [&](const Effects& fx) {
        return fx.console.empty() ? answerLine(s.exercise, s.language) : fx.console[0];
    };
    EXPECT_EQ(firstLine(keyCommand(s, 'g', false)), "The axis is found in the exercise (u).");
    EXPECT_EQ(firstLine(keyCommand(s, 'f', false)), "Find a reflection, h k l: _");
    EXPECT_EQ(firstLine(typeAndReturn(s, "1 2 3")), "Reflection (1 2 3) marked (f: mark away)");
    EXPECT_EQ(firstLine(keyCommand(s, 'f', false)), "Mark removed");
    EXPECT_EQ(firstLine(keyCommand(s, 'u', false)).rfind("Exercise on: click a spot", 0), 0u);
    EXPECT_EQ(firstLine(keyCommand(s, 'f', false)), "No reflection is searched in the exercise (u ends it).");
    selectSpot(s.exercise, 2, 0.1f, 0.2f, {{1, 0, 0}});
    EXPECT_EQ(answerLine(s.exercise, s.language), "Indices h k l of the spot: _");
    const Effects right = typeAndReturn(s, "1 0 0");
    ASSERT_EQ(right.console.size(), 2u);
    EXPECT_EQ(right.console[0], "(1 0 0): right");
    EXPECT_EQ(right.console[1], "Exercise: 1 of 1 right");
    selectSpot(s.exercise, 2, 0.1f, 0.2f, {{1, 0, 0}});
    EXPECT_EQ(firstLine(typeAndReturn(s, "0 0 1")), "(0 0 1): wrong");
    selectSpot(s.exercise, 2, 0.1f, 0.2f, {{1, 0, 0}});
    EXPECT_EQ(firstLine(typeAndReturn(s, "one")), "Please type three integers h k l, e.g. 1 -1 0.");
    EXPECT_EQ(firstLine(keyCommand(s, kEscapeKey, false)), "Answer cancelled");
    keyCommand(s, 'g', false);
    EXPECT_EQ(answerLine(s.exercise, s.language), "Axis along the rotation axis in \u00c5: _");
    EXPECT_EQ(firstLine(typeAndReturn(s, "7.5")), "Axis 7.5 \u00c5: wrong, too long");
    EXPECT_EQ(exerciseScore(s.exercise, s.language), "Exercise: 1 of 3 right");
    EXPECT_EQ(firstLine(keyCommand(s, 'u', false)), "Exercise off");
}
