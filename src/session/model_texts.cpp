// The model's results worded through the language's table of user texts.
#include "session/model_texts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace weissenberg {

// The format table must hold exactly one wording per CifMessageKind, so adding a kind without its
// wording stops compilation.
static_assert(std::size(kCifMessageFormats) == kCifMessageKindCount, "one wording per kind of CIF message");

namespace {

// The parser's message in the language's words where its table knows the message's start:
// "words: what it names (the original message)"; leading blanks kept.
std::string parserMessageText(const std::string& what, const UserTexts& t) {
    // For an all-blank text, npos is clamped to the size, so the message is empty.
    const size_t start = std::min(what.find_first_not_of(' '), what.size());
    const std::string message = what.substr(start);
    for (size_t i = 0; i < t.cifParserWordingCount; ++i) {
        const std::string original = t.cifParserWordings[i].original;
        const size_t at = message.find(original);
        if (at == std::string::npos) continue;
        std::string tail = message.substr(at + original.size());
        tail.erase(0, std::min(tail.find_first_not_of(": "), tail.size()));
        return what.substr(0, start) + message.substr(0, at) + t.cifParserWordings[i].words +
               (tail.empty() ? "" : ": " + tail) + " (" + message + ")";
    }
    // With no match, the message stands unchanged, leading blanks included.
    return what;
}

}  // namespace

std::string fileErrorText(int errorNumber, Language language) {
    const std::string original = std::strerror(errorNumber);
    const UserTexts& t = userTexts(language);
    // The first entry with the same errno gives its words followed by the system text in
    // parentheses.
    for (size_t i = 0; i < t.fileErrorWordingCount; ++i)
        if (t.fileErrorWordings[i].errorNumber == errorNumber)
            return std::string(t.fileErrorWordings[i].words) + " (" + original + ")";
    return original;
}

std::string fileFailureText(const FileFailure& failure, Language language) {
    const UserTexts& t = userTexts(language);
    switch (failure.kind) {
        case FileFailure::Kind::none: return "";
        case FileFailure::Kind::cannotWrite:
            return fillIn(t.cannotWriteFormat, {failure.path, fileErrorText(failure.errorNumber, language)});
        case FileFailure::Kind::exists: return fillIn(t.fileExistsFormat, {failure.path});
        case FileFailure::Kind::noFreeNumber: return fillIn(t.noFreeNumberFormat, {failure.path});
    }
    // Reached only for a kind outside the enumerators.
    return "";
}

std::string spaceGroupName(const SpaceGroupChoice& group, Language language) {
    // A non-empty symbol is returned as it is. An empty symbol with no operations stays empty.
    // Only an unnamed setting that has operations gets the language's name.
    if (!group.hm.empty() || group.operations.empty()) return group.hm;
    return userTexts(language).unnamedGroupName;
}

std::string cifMessageText(const CifMessage& message, Language language) {
    const UserTexts& t = userTexts(language);
    if (message.kind == CifMessageKind::parserMessage)
        return message.values.empty() ? "" : parserMessageText(message.values[0], t);
    std::string list;
    // List pieces are worded recursively, joined by ", ", and passed to the kind's format with the
    // values.
    for (const CifMessage& piece : message.list) list += (list.empty() ? "" : ", ") + cifMessageText(piece, language);
    return fillIn(t.cifMessageFormats[static_cast<size_t>(message.kind)], message.values, list);
}

}  // namespace weissenberg
