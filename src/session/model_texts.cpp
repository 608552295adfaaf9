// The model's results worded through the language's table of user texts.
#include "session/model_texts.h"

#include <cstring>

namespace weissenberg {

std::string fileErrorText(int errorNumber, Language language) {
    const std::string original = std::strerror(errorNumber);
    const UserTexts& t = userTexts(language);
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
    return "";
}

}  // namespace weissenberg
