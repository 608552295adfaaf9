// The sentences for what the model reports, in the user's language: why a file could not be
// saved, and the reasons of failed file calls.
#pragma once

#include <string>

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

}  // namespace weissenberg
