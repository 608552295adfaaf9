// Exercise mode and the answers typed: reading, checking, the score, and the keys' routing
// while an answer is open.
#include "session/exercise.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "session/command_line.h"

namespace weissenberg {

namespace {

constexpr int kLargestIndex = 9999;  // larger indices are no reflection a film can show

// One integer: an optional sign, then digits only, at most kLargestIndex.
std::optional<int> parseIndex(const std::string& word) {
    // A leading sign is skipped, and only '-' negates the result. A lone sign leaves no digits and
    // gives none. Four digits at most keeps the value within 9999 before the loop ends. Leading
    // zeros pass, so "-0042" reads as -42.
    size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (i == word.size() || word.size() - i > 4) return std::nullopt;
    int value = 0;
    for (; i < word.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return std::nullopt;
        value = 10 * value + (word[i] - '0');
    }
    if (value > kLargestIndex) return std::nullopt;
    return word[0] == '-' ? -value : value;
}

// "1-10": three one-digit indices, each with an optional minus, nothing else.
std::optional<MillerTriple> parseCompact(const std::string& text) {
    // Each index is one digit, optionally preceded by '-'. For "1-10": '1' gives 1, "-1" gives -1,
    // '0' gives 0, and i then equals the size, so the result is (1, -1, 0). A '+', a second digit
    // left over, or any trailing character gives none.
    int values[3];
    size_t i = 0;
    for (int& v : values) {
        const bool minus = i < text.size() && text[i] == '-';
        if (minus) ++i;
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        v = (minus ? -1 : 1) * (text[i] - '0');
        ++i;
    }
    if (i != text.size()) return std::nullopt;
    return MillerTriple{values[0], values[1], values[2]};
}

// Read as false: the hint becomes the reply, while the typed text and the open answer stay, so the
// student can correct them.
AnswerReply unread(Exercise& e, const char* hint) {
    e.reply = hint;
    return {false, false, hint};
}

// A read answer counts once in the score, closes the answer and clears its text; its reply stays
// until the next answer opens.
AnswerReply scored(Exercise& e, bool right, const std::string& text) {
    ++e.answered;
    if (right) ++e.right;
    e.typing = AnswerKind::none;
    e.answer.clear();
    e.reply = text;
    return {true, right, text};
}

}  // namespace

// The text is split at whitespace. One word goes to the compact form and three words each go to
// parseIndex. Any other count is none, including an empty line (zero words) or "1 2" (two).
// "1,2,3" is one word and fails on the comma.
std::optional<MillerTriple> parseIndices(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() == 1) return parseCompact(words[0]);
    if (words.size() != 3) return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> index = parseIndex(words[static_cast<size_t>(i)]);
        if (!index) return std::nullopt;
        v[i] = *index;
    }
    return MillerTriple{v[0], v[1], v[2]};
}

std::optional<double> parseAxisLength(const std::string& text) {
    const std::optional<double> v = parseNumber(text);
    // Zero, negative and non-finite numbers are rejected.
    if (!v || !std::isfinite(*v) || *v <= 0) return std::nullopt;
    return v;
}

AnswerKey typeAnswerKey(Exercise& e, unsigned char key) {
    // With no answer open, the key is left to the caller as a command and nothing changes.
    if (e.typing == AnswerKind::none) return AnswerKey::notTyping;
    switch (key) {
        case kReturnKey:
        // Submission changes nothing here; checking it is left to the caller.
        case kLineFeedKey: return AnswerKey::submitted;
        case kEscapeKey:
            e.typing = AnswerKind::none;
            e.answer.clear();
            e.reply.clear();
            return AnswerKey::cancelled;
        case kBackspaceKey:
        case kDeleteKey:
            // Backspace on an empty answer still counts as edited.
            if (!e.answer.empty()) e.answer.pop_back();
            return AnswerKey::edited;
        default: break;
    }
    // Control codes, bytes above '~' and characters past kMaxAnswerLength are swallowed.
    if (key < 32 || key > 126 || e.answer.size() >= kMaxAnswerLength) return AnswerKey::ignored;
    e.answer.push_back(static_cast<char>(key));
    return AnswerKey::edited;
}

void beginAnswer(Exercise& e, AnswerKind kind) {
    e.typing = kind;
    e.answer.clear();
    e.reply.clear();
}

AnswerReply answerSpotIndices(Exercise& e, Language language) {
    const UserTexts& t = userTexts(language);
    const std::optional<MillerTriple> m = parseIndices(e.answer);
    if (!m) return unread(e, t.indicesHint);
    // The answer is right when the triple equals any accepted reflection, so an empty accepted
    // list makes every answer wrong.
    const bool right = std::find(e.spot.accepted.begin(), e.spot.accepted.end(), *m) != e.spot.accepted.end();
    return scored(e, right, indicesText(*m) + ": " + (right ? t.rightReply : t.wrongReply));
}

AnswerReply answerAxisLength(Exercise& e, double axisLength, Language language) {
    const UserTexts& t = userTexts(language);
    const std::optional<double> v = parseAxisLength(e.answer);
    if (!v) return unread(e, t.axisHint);
    // For a true length of 5.0 Å, typing 5.08 gives a ratio of 1.016, which is within 0.02 and
    // right. Typing 5.2 gives 1.04, which is too long.
    const double ratio = *v / axisLength;
    const bool right = std::fabs(ratio - 1.0) <= kAxisTolerance;
    char text[120];
    std::snprintf(text, sizeof text, t.axisReplyFormat, *v,
                  right ? t.rightReply : ratio > 1.0 ? t.tooLongReply : t.tooShortReply);
    return scored(e, right, text);
}

AnswerReply answerFindReflection(Exercise& e, Language language) {
    const UserTexts& t = userTexts(language);
    const std::optional<MillerTriple> m = parseIndices(e.answer);
    if (!m) return unread(e, t.indicesHint);
    // Marking does not touch the score. The reply counts as both read and right.
    e.marked = true;
    e.mark = *m;
    e.typing = AnswerKind::none;
    e.answer.clear();
    char text[120];
    std::snprintf(text, sizeof text, t.markedReplyFormat, indicesText(*m).c_str());
    e.reply = text;
    return {true, true, e.reply};
}

void setExerciseMode(Exercise& e, bool on) {
    // Any open answer closes, of whatever kind. Turning the mode off keeps the counts, but
    // exerciseScore then shows nothing.
    beginAnswer(e, AnswerKind::none);
    e.on = on;
    e.spot = SelectedSpot{};
    e.marked = false;
    if (on) e.answered = e.right = 0;
}

void selectSpot(Exercise& e, int film, float x, float y, std::vector<MillerTriple> accepted) {
    e.spot.set = true;
    e.spot.film = film;
    e.spot.x = x;
    e.spot.y = y;
    e.spot.accepted = std::move(accepted);
    // Selecting a new spot replaces the previous one and discards the text typed and the last
    // reply.
    beginAnswer(e, AnswerKind::spotIndices);
}

std::string exerciseScore(const Exercise& e, Language language) {
    if (!e.on) return "";
    char text[120];
    std::snprintf(text, sizeof text, userTexts(language).scoreFormat, e.right, e.answered);
    return text;
}

std::string answerLine(const Exercise& e, Language language) {
    const UserTexts& t = userTexts(language);
    const char* prompt = nullptr;
    switch (e.typing) {
        // With no answer open, the last reply is shown, or an empty line if there is none.
        case AnswerKind::none: return e.reply;
        case AnswerKind::spotIndices: prompt = t.spotPrompt; break;
        case AnswerKind::findReflection: prompt = t.findPrompt; break;
        case AnswerKind::axisLength: prompt = t.axisPrompt; break;
    }
    // The '_' stands for the cursor after the typed text. A hint from an unread answer follows in
    // parentheses.
    std::string line = std::string(prompt) + e.answer + "_";
    if (!e.reply.empty()) line += "   (" + e.reply + ")";
    return line;
}

std::string indicesText(const MillerTriple& m) {
    return "(" + std::to_string(m.h) + " " + std::to_string(m.k) + " " + std::to_string(m.l) + ")";
}

}  // namespace weissenberg
