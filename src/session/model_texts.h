// The sentences for what the model reports, in the user's language: why a file could not be
// saved, the reasons of failed file calls, why a CIF file cannot be used and how its setting
// was read, and the name a space group is shown under.
#pragma once

#include <string>

#include "model/cif_input.h"
#include "model/safe_file.h"
#include "session/user_texts.h"

namespace weissenberg {

// The reason of a failed file call: in German the program's words with the system's text in
// parentheses ("kein Platz mehr auf dem Datentraeger (No space left on device)"), the
// system's text alone for an errno without German words; in English the system's text.
std::string fileErrorText(int errorNumber, Language language);

// "Die Datei „PATH“ kann nicht geschrieben werden: REASON" and the other failures of a save;
// "" for a failure of kind none.
std::string fileFailureText(const FileFailure& failure, Language language);

// The name a space group is shown under: its Hermann-Mauguin symbol; for a file's setting
// known by its operations alone that the file names nowhere the language's "(ohne Namen)";
// "" for a group known by its number only.
std::string spaceGroupName(const SpaceGroupChoice& group, Language language);

// A message about a CIF file as one sentence (a piece of one for the pieces of a list). In
// German the CIF parser's English messages take the program's words, the original after
// them in parentheses; in English they stand as the parser says them.
std::string cifMessageText(const CifMessage& message, Language language);

}  // namespace weissenberg
