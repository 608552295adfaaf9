// The lesson's exercises as plain values and functions: exercise mode, the answer the student
// types (the indices h k l of a spot or of a reflection to find, or the length of the axis
// along the rotation axis), reading and checking it, the score, and what a key does while an
// answer is being typed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/user_texts.h"

namespace weissenberg {

// Codes of the keys that end, cancel or edit a typed answer (Escape also ends the program
// when no answer is open).
constexpr unsigned char kReturnKey = 13;
constexpr unsigned char kLineFeedKey = 10;
constexpr unsigned char kEscapeKey = 27;
constexpr unsigned char kBackspaceKey = 8;
constexpr unsigned char kDeleteKey = 127;

// Miller indices of one reflection.
struct MillerTriple {
    int h = 0, k = 0, l = 0;
};
inline bool operator==(const MillerTriple& a, const MillerTriple& b) { return a.h == b.h && a.k == b.k && a.l == b.l; }

// What the keys type into now.
enum class AnswerKind {
    none,            // nothing: the keys are commands
    spotIndices,     // exercise mode: h k l of the selected spot
    findReflection,  // h k l of the reflection to mark
    axisLength,      // exercise mode: the axis along the rotation axis, in Å
};

// The spot a click on a film selected in exercise mode.
struct SelectedSpot {
    bool set = false;
    int film = 0;                        // 1 rotation photograph, 2 Weissenberg photograph
    float x = 0.0f, y = 0.0f;            // its film position (-1..1, y up), as drawn
    std::vector<MillerTriple> accepted;  // every reflection drawn on that very spot: each is a right answer
};

struct Exercise {
    bool on = false;                      // u: exercise mode (one spot colour, no colour code, no names)
    AnswerKind typing = AnswerKind::none; // what the keys type into; none while no answer is open
    std::string answer;                   // the text typed so far (printable ASCII, at most kMaxAnswerLength)
    std::string reply;                    // the program's last reply ("richtig", a hint), shown until the next answer
    SelectedSpot spot;                    // exercise mode: the spot being indexed (ringed on its film)
    int answered = 0;                     // answers checked since exercise mode went on
    int right = 0;                        //   of them right
    bool marked = false;                  // a reflection to find is marked (ringed in the main view and on the films)
    MillerTriple mark;                    //   its indices
};

// The longest answer kept; further characters are left out.
constexpr std::size_t kMaxAnswerLength = 40;

// An axis length within this fraction of the true one counts as right.
constexpr double kAxisTolerance = 0.02;

// The indices in an answer: three integers separated by blanks ("1 -1 0"), or, without
// blanks, three one-digit indices each with an optional minus ("1-10"). Anything else
// (letters, two numbers, a comma list, an empty line) is no answer.
std::optional<MillerTriple> parseIndices(const std::string& text);

// An axis length: one number (decimal point or comma), positive and finite; else none.
std::optional<double> parseAxisLength(const std::string& text);

// What a key did to the open answer.
enum class AnswerKey {
    notTyping,  // no answer is open: the key is a command
    edited,     // a character added or taken back (Backspace, Delete)
    submitted,  // Return: the answer is to be checked
    cancelled,  // Escape: the answer is closed unchecked
    ignored,    // any other key: swallowed, it never reaches the commands
};

// Routes a character key while an answer may be open: printable characters go into the
// answer (up to kMaxAnswerLength), Backspace and Delete take the last one back, Return
// submits, Escape cancels (closing the answer; the program goes on).
AnswerKey typeAnswerKey(Exercise& e, unsigned char key);

// Opens an answer of the kind; what was typed before and the last reply go.
void beginAnswer(Exercise& e, AnswerKind kind);

// The result of checking a submitted answer: the reply (in the language asked for) and whether it was read
// (a bad answer leaves everything as it was, the answer open for a correction).
struct AnswerReply {
    bool read = false;
    bool right = false;
    std::string text;
};

// Checks h k l of the selected spot: right when it names any reflection drawn on it. A read
// answer counts in the score and closes the answer.
AnswerReply answerSpotIndices(Exercise& e, Language language = Language::german);

// Checks the axis length against the true `axisLength` (Å): right within kAxisTolerance,
// else too long or too short. A read answer counts in the score and closes the answer.
AnswerReply answerAxisLength(Exercise& e, double axisLength, Language language = Language::german);

// Marks the reflection the answer names; the answer closes.
AnswerReply answerFindReflection(Exercise& e, Language language = Language::german);

// Exercise mode on (a fresh score, nothing selected) or off (no selection; an open answer
// of the exercise closes). The mark of a reflection to find goes either way.
void setExerciseMode(Exercise& e, bool on);

// A spot selected on a film: its place and the reflections drawn on it; opens its answer.
void selectSpot(Exercise& e, int film, float x, float y, std::vector<MillerTriple> accepted);

// "Uebung: 7 von 9 richtig" ("Exercise: 7 of 9 right") while exercise mode is on, else empty.
std::string exerciseScore(const Exercise& e, Language language = Language::german);

// What the pictures show of the answer: the prompt with the text typed so far, or the last
// reply; empty when there is neither.
std::string answerLine(const Exercise& e, Language language = Language::german);

// "(1 -1 0)".
std::string indicesText(const MillerTriple& m);

}  // namespace weissenberg
