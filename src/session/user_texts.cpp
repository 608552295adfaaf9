// The table of each language's user texts.
#include "session/user_texts.h"

#include <cstdio>
#include <iterator>
#include <string_view>

#include "session/user_texts_en.h"

namespace weissenberg {

namespace {

// Aggregate initialisation fills UserTexts by position, so each entry must sit at the place of its
// field in the struct; two const char* fields swapped still compile and show the wrong text. The
// Weissenberg title is given as a format literal here, since the header builds its own German
// title by string concatenation rather than offering a format constant.
constexpr UserTexts kGermanTexts = {
    kMainWindowTitle, kRotationWindowTitle, "Weissenberg %d. Schicht", kFrozenFilmNote,
    kHelpTitle, kHelpText, kMenuEntries, std::size(kMenuEntries),
    kLegendOthers, kLegendSameAsBefore, kSpotLabelFormat, kSpotLayerFormat,
    kSafeColoursOnLine, kSafeColoursOffLine, kNoAtomsLine, kIntensityOnLine, kIntensityOffLine,
    kSavedPrefix, kNotSavedPrefix, kGreeting, kUsageBoxFormat, kUsageLineFormat, kInputErrorTitle,
    kMissingValuesLine, kCifFileLineFormat, kGroupLinePrefix, kRangeCutFormat, kHiddenPointsFormat, kDrawnCutFormat,
    kUsageText,
    kExerciseOnLine, kExerciseOffLine, kNoFindInExerciseLine, kMarkRemovedLine,
    kAxisOnlyInExerciseLine, kNoLayerLinesLine, kNoLayerLinesAnyMoreLine, kAnswerCancelledLine,
    kSpotPrompt, kFindPrompt, kAxisPrompt, kIndicesHint, kAxisHint, kRightReply, kWrongReply,
    kTooLongReply, kTooShortReply, kAxisReplyFormat, kMarkedReplyFormat, kScoreFormat,
    kCrossingTableFullFormat,
    kListLastJoin, kRadiansOneFormat, kRadiansSeveralFormat,
    kEdgeProblemFormat, kAngleProblemFormat, kLambdaProblemFormat, kNoCellFormat, kFlatCellFormat,
    kInfiniteCellFormat, kLambdaOutOfRangeFormat, kLambdaNoDiameterFormat, kLambdaTooSmall,
    kLambdaTooLargeFormat, kLambdaRange, kMissingOptionValueFormat, kBadLanguageFormat,
    kBadCameraFormat, kBadTurnFormat, kBadLayerFormat, kWorksheetWithoutExport,
    kCifWithoutLambdaFormat, kCifTooManyFormat, kNotANumberFormat, kExportMissingValues,
    kUnknownGroupFormat, kGroupInSeveralValuesNote,
    kLatticeMismatchFormat, kLatticeDemandNames, kGroupNumberPrefix, kUnnamedGroupName,
    kExportFailedPrefix, kExportBadTurn, kExportNoDirectoryFormat, kExportEmptyPictureFormat,
    kExportStartFormat, kExportWorksheetNote, kExportWrittenPrefix, kOffscreenFailureFormats,
    kCannotWriteFormat, kFileExistsFormat, kNoFreeNumberFormat, kFileErrorWordings, std::size(kFileErrorWordings),
    kCifMessageFormats, kCifParserWordings, std::size(kCifParserWordings),
    kCaptionCellPrefix, kCaptionGroupPrefix, kCaptionNumberPrefix, kCaptionTurnedFormat, kCaptionNotTurned,
    kCaptionLayerPrefix, kCaptionOneLayerNote, kCaptionFontMissingFormat,
};

// Same field order as the German table. The file error and CIF parser wordings are nullptr with
// count 0, which the struct's comments define as showing the system's or the parser's own English
// words unchanged.
constexpr UserTexts kEnglishTexts = {
    english::kMainWindowTitle, english::kRotationWindowTitle, english::kWeissenbergTitleFormat,
    english::kFrozenFilmNote, english::kHelpTitle, english::kHelpText, english::kMenuEntries,
    std::size(english::kMenuEntries), english::kLegendOthers, english::kLegendSameAsBefore,
    english::kSpotLabelFormat, english::kSpotLayerFormat, english::kSafeColoursOnLine,
    english::kSafeColoursOffLine, english::kNoAtomsLine, english::kIntensityOnLine, english::kIntensityOffLine,
    english::kSavedPrefix, english::kNotSavedPrefix, english::kGreeting, english::kUsageBoxFormat,
    english::kUsageLineFormat, english::kInputErrorTitle, english::kMissingValuesLine,
    english::kCifFileLineFormat, english::kGroupLinePrefix, english::kRangeCutFormat, english::kHiddenPointsFormat, english::kDrawnCutFormat,
    english::kUsageText,
    english::kExerciseOnLine, english::kExerciseOffLine, english::kNoFindInExerciseLine,
    english::kMarkRemovedLine, english::kAxisOnlyInExerciseLine, english::kNoLayerLinesLine,
    english::kNoLayerLinesAnyMoreLine, english::kAnswerCancelledLine, english::kSpotPrompt,
    english::kFindPrompt, english::kAxisPrompt, english::kIndicesHint, english::kAxisHint,
    english::kRightReply, english::kWrongReply, english::kTooLongReply, english::kTooShortReply,
    english::kAxisReplyFormat, english::kMarkedReplyFormat, english::kScoreFormat,
    english::kCrossingTableFullFormat,
    english::kListLastJoin, english::kRadiansOneFormat,
    english::kRadiansSeveralFormat, english::kEdgeProblemFormat, english::kAngleProblemFormat,
    english::kLambdaProblemFormat, english::kNoCellFormat, english::kFlatCellFormat,
    english::kInfiniteCellFormat, english::kLambdaOutOfRangeFormat,
    english::kLambdaNoDiameterFormat, english::kLambdaTooSmall, english::kLambdaTooLargeFormat,
    english::kLambdaRange, english::kMissingOptionValueFormat, english::kBadLanguageFormat,
    english::kBadCameraFormat, english::kBadTurnFormat, english::kBadLayerFormat,
    english::kWorksheetWithoutExport, english::kCifWithoutLambdaFormat, english::kCifTooManyFormat,
    english::kNotANumberFormat, english::kExportMissingValues, english::kUnknownGroupFormat,
    english::kGroupInSeveralValuesNote, english::kLatticeMismatchFormat, english::kLatticeDemandNames,
    english::kGroupNumberPrefix, english::kUnnamedGroupName, english::kExportFailedPrefix,
    english::kExportBadTurn, english::kExportNoDirectoryFormat, english::kExportEmptyPictureFormat,
    english::kExportStartFormat, english::kExportWorksheetNote, english::kExportWrittenPrefix,
    english::kOffscreenFailureFormats,
    english::kCannotWriteFormat, english::kFileExistsFormat, english::kNoFreeNumberFormat, nullptr, 0,
    english::kCifMessageFormats, nullptr, 0,
    english::kCaptionCellPrefix, english::kCaptionGroupPrefix, english::kCaptionNumberPrefix,
    english::kCaptionTurnedFormat, english::kCaptionNotTurned, english::kCaptionLayerPrefix,
    english::kCaptionOneLayerNote, english::kCaptionFontMissingFormat,
};

// These arrays reach UserTexts as bare pointers with no count, and callers index them by a kind's
// number; equal sizes keep any index that is valid in one language valid in the other.
static_assert(std::size(kCifMessageFormats) == std::size(english::kCifMessageFormats), "one CIF message per message");
static_assert(std::size(kOffscreenFailureFormats) == std::size(english::kOffscreenFailureFormats),
              "one off-screen failure per failure");
static_assert(std::size(kMenuEntries) == std::size(english::kMenuEntries), "one menu entry per entry");
// latticeMismatchLine reads this array at the LatticeDemand value minus one, so every demand after
// none needs its name in both languages.
static_assert(std::size(kLatticeDemandNames) == 9 && std::size(english::kLatticeDemandNames) == 9,
              "one name per lattice demand");

}  // namespace

const UserTexts& userTexts(Language language) {
    // Every value other than english, today only german, gets the German table.
    return language == Language::english ? kEnglishTexts : kGermanTexts;
}

namespace {

// Each "%s" of the text the next value while there are values; "%l" the list where one is given.
template <typename Values>
std::string filledIn(const char* text, const Values& values, const std::string* list) {
    // The result is built by one pass over the text, so text inserted from a value is never
    // scanned again for placeholders.
    std::string out;
    auto next = std::begin(values);
    for (const char* c = text; *c != '\0'; ++c) {
        // Substitution happens only while values remain; once they run out, "%s" falls to the last
        // branch and is copied character by character. A '%' at the very end reads only the
        // terminating '\0' at c[1], never past it.
        if (c[0] == '%' && c[1] == 's' && next != std::end(values)) {
            // Example: "Achse %s: %s" with {"5.4", "richtig"} appends "5.4" here, skips the 's',
            // and ends as "Achse 5.4: richtig".
            out += *next++;
            // Steps past the 's' or 'l'; the loop's own ++c then moves beyond the placeholder.
            ++c;
        } else if (list != nullptr && c[0] == '%' && c[1] == 'l') {
            out += *list;
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

}  // namespace

std::string fillIn(const char* text, std::initializer_list<std::string> values) {
    // No list is passed, so a "%l" in the text is left as it stands.
    return filledIn(text, values, nullptr);
}

std::string fillIn(const char* text, const std::vector<std::string>& values, const std::string& list) {
    // The list is taken by address and read only during this call, so a temporary argument lives
    // long enough.
    return filledIn(text, values, &list);
}

std::string weissenbergWindowTitle(int layer, Language language) {
    char title[64];
    // The format must take exactly one int; a title longer than 63 characters is cut by snprintf,
    // which always ends the buffer with '\0'.
    std::snprintf(title, sizeof title, userTexts(language).weissenbergTitleFormat, layer);
    return title;
}

bool languageFromCode(const std::string& code, Language* language) {
    // Only the exact lowercase codes match, so "DE" or "en-GB" return false.
    if (code == "de") *language = Language::german;
    else if (code == "en") *language = Language::english;
    else return false;
    // On false the caller's language is left as it was, so a default set beforehand survives an
    // unknown code.
    return true;
}

}  // namespace weissenberg
