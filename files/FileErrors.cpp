// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileErrors.h"

#include <cerrno>
#include <cstring>

namespace q5 {

// Gives German texts for errno values and puts them in place of the system's text in finished
// messages. GermanFileError is the table, with strerror as fallback for other numbers.
// GermanSystemMessage has no number to go by, so it compares the end of the message with the
// strerror text of each known one; this works only while strerror answers in the language the
// message was written in.
QString GermanFileError(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: return QStringLiteral("Kein freier Speicherplatz auf dem Gerät");
    case EDQUOT: return QStringLiteral("Das Speicherkontingent ist überschritten");
    case EACCES: return QStringLiteral("Zugriff verweigert");
    case EPERM: return QStringLiteral("Der Vorgang ist nicht erlaubt");
    case ENOENT: return QStringLiteral("Datei oder Verzeichnis nicht gefunden");
    case EISDIR: return QStringLiteral("Ist ein Verzeichnis");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Verzeichnis");
    case EROFS: return QStringLiteral("Das Dateisystem ist nur lesbar");
    case EFBIG: return QStringLiteral("Die Datei ist zu groß");
    case EIO: return QStringLiteral("Ein-/Ausgabefehler");
    case ENAMETOOLONG: return QStringLiteral("Der Dateiname ist zu lang");
    case ELOOP: return QStringLiteral("Zu viele Ebenen symbolischer Verknüpfungen");
    case EMFILE:
    case ENFILE: return QStringLiteral("Zu viele offene Dateien");
    case EEXIST: return QStringLiteral("Die Datei existiert bereits");
    case ETXTBSY: return QStringLiteral("Die Datei wird gerade ausgeführt");
    case EBUSY: return QStringLiteral("Gerät oder Ressource belegt");
    case ENXIO:
    case ENODEV: return QStringLiteral("Kein solches Gerät");
    case ENOMEM: return QStringLiteral("Nicht genügend Hauptspeicher");
    case EINVAL: return QStringLiteral("Ungültiges Argument");
    case EAGAIN: return QStringLiteral("Die Ressource ist zur Zeit nicht verfügbar");
    case ESTALE: return QStringLiteral("Die Datei auf dem Netzlaufwerk ist nicht mehr gültig");
    case ENOTEMPTY: return QStringLiteral("Das Verzeichnis ist nicht leer");
    case EXDEV: return QStringLiteral("Ungültige Verknüpfung über Gerätegrenzen hinweg");
    }
    // Rare enough to need no translation of its own; the number lets a helper look it up.
    return QStringLiteral("Systemfehler %1 (%2)")
        .arg(errorNumber)
        .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

QString GermanSystemMessage(const QString& message)
{
    // The numbers with a case in GermanFileError. A case added there has to be added here too, or
    // messages with that error keep the system's text.
    static constexpr int Known[] = {ENOSPC, EDQUOT,       EACCES, EPERM,  ENOENT, EISDIR,    ENOTDIR, EROFS, EFBIG,
                                    EIO,    ENAMETOOLONG, ELOOP,  EMFILE, ENFILE, EEXIST,    ETXTBSY, EBUSY, ENXIO,
                                    ENODEV, ENOMEM,       EINVAL, EAGAIN, ESTALE, ENOTEMPTY, EXDEV};
    for (const int errorNumber : Known) {
        // The ": " in front makes the whole system text match, not just the tail of a longer one.
        const QString system = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errorNumber));
        // The - 2 keeps the ": ". For "a.txt: No such file or directory" the ending is 27
        // characters long, 25 are cut, and "a.txt: " stays in front of the German text.
        if (message.endsWith(system)) return message.chopped(system.size() - 2) + GermanFileError(errorNumber);
    }
    return message;
}

QString FileMessage(const QString& path, const QString& text)
{
    // An empty path counts as contained, so the text then comes back without a stray ": " in
    // front.
    return text.contains(path) ? text : path + QStringLiteral(": ") + text;
}

}  // namespace q5
