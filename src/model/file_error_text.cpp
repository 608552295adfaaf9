// German wordings of the errno values that reading and saving files meet.
#include "model/file_error_text.h"

#include <cerrno>
#include <cstring>

namespace weissenberg {

namespace {

struct ErrorWording {
    int errorNumber;
    const char* german;
};

// Lookup scans in order and the first matching errno wins; EBUSY and ETXTBSY share one wording.
const ErrorWording kWordings[] = {
    {ENOSPC, "kein Platz mehr auf dem Datentraeger"},
    {EDQUOT, "das Speicherkontingent ist erschoepft"},
    {EFBIG, "die Datei waere zu gross"},
    {EACCES, "keine Berechtigung"},
    {EPERM, "nicht erlaubt"},
    {EROFS, "das Dateisystem ist nur lesbar"},
    {ENOENT, "die Datei oder das Verzeichnis gibt es nicht"},
    {ENOTDIR, "ein Teil des Pfades ist kein Verzeichnis"},
    {EISDIR, "das ist ein Verzeichnis"},
    {EEXIST, "die Datei gibt es schon"},
    {ENAMETOOLONG, "der Dateiname ist zu lang"},
    {ELOOP, "zu viele symbolische Verknuepfungen im Pfad"},
    {EIO, "Ein-/Ausgabefehler des Datentraegers"},
    {EMFILE, "zu viele offene Dateien in diesem Programm"},
    {ENFILE, "zu viele offene Dateien im System"},
    {EBUSY, "die Datei ist belegt"},
    {ETXTBSY, "die Datei ist belegt"},
    {EXDEV, "Umbenennen ueber Dateisystemgrenzen geht nicht"},
    {ENOTEMPTY, "das Verzeichnis ist nicht leer"},
    {EINVAL, "ungueltiges Argument"},
    {ENOMEM, "nicht genug Speicher"},
    {EAGAIN, "voruebergehend nicht moeglich"},
    {ESTALE, "die Netzwerkdatei ist nicht mehr gueltig"},
};

}  // namespace

// Builds the German wording plus the system text in parentheses, e.g. ENOSPC gives "kein Platz
// mehr auf dem Datentraeger (No space left on device)", if the system text reads so.
std::string fileErrorText(int errorNumber) {
    // Copied into a std::string at once, since strerror may return a buffer that later calls
    // overwrite.
    const std::string original = std::strerror(errorNumber);
    for (const ErrorWording& wording : kWordings)
        if (wording.errorNumber == errorNumber) return std::string(wording.german) + " (" + original + ")";
    // A value missing from the table, including any unknown number, returns the system's text
    // alone.
    return original;
}

}  // namespace weissenberg
