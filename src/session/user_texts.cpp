// The table of each language's user texts.
#include "session/user_texts.h"

#include <cstdio>
#include <iterator>

#include "session/user_texts_en.h"

namespace weissenberg {

namespace {

constexpr UserTexts kGermanTexts = {
    kMainWindowTitle, kRotationWindowTitle, "Weissenberg %d. Schicht", kFrozenFilmNote,
    kHelpTitle, kHelpText, kMenuEntries, std::size(kMenuEntries),
    kLegendOthers, kLegendSameAsBefore, kSpotLabelFormat, kSpotLayerFormat,
    kSafeColoursOnLine, kSafeColoursOffLine, kNoAtomsLine, kIntensityOnLine, kIntensityOffLine,
    kSavedPrefix, kNotSavedPrefix, kGreeting, kUsageBoxFormat, kUsageLineFormat, kInputErrorTitle,
    kMissingValuesLine, kCifFileLineFormat, kRangeCutFormat, kHiddenPointsFormat, kDrawnCutFormat,
    kUsageText,
};

constexpr UserTexts kEnglishTexts = {
    english::kMainWindowTitle, english::kRotationWindowTitle, english::kWeissenbergTitleFormat,
    english::kFrozenFilmNote, english::kHelpTitle, english::kHelpText, english::kMenuEntries,
    std::size(english::kMenuEntries), english::kLegendOthers, english::kLegendSameAsBefore,
    english::kSpotLabelFormat, english::kSpotLayerFormat, english::kSafeColoursOnLine,
    english::kSafeColoursOffLine, english::kNoAtomsLine, english::kIntensityOnLine, english::kIntensityOffLine,
    english::kSavedPrefix, english::kNotSavedPrefix, english::kGreeting, english::kUsageBoxFormat,
    english::kUsageLineFormat, english::kInputErrorTitle, english::kMissingValuesLine,
    english::kCifFileLineFormat, english::kRangeCutFormat, english::kHiddenPointsFormat, english::kDrawnCutFormat,
    english::kUsageText,
};

static_assert(std::size(kMenuEntries) == std::size(english::kMenuEntries), "one menu entry per entry");

}  // namespace

const UserTexts& userTexts(Language language) {
    return language == Language::english ? kEnglishTexts : kGermanTexts;
}

std::string weissenbergWindowTitle(int layer, Language language) {
    char title[64];
    std::snprintf(title, sizeof title, userTexts(language).weissenbergTitleFormat, layer);
    return title;
}

bool languageFromCode(const std::string& code, Language* language) {
    if (code == "de") *language = Language::german;
    else if (code == "en") *language = Language::english;
    else return false;
    return true;
}

}  // namespace weissenberg
