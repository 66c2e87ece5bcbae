/*
 * Registers a fixed table with QFont's substitution list, so a font asked for by one of these
 * family names resolves to the listed family.
 */
#include "FontSubstitutions.h"

#include <QFont>

void InstallFontSubstitutions()
{
    struct Substitution {
        const char* family;
        const char* substitute;
    };
    // All names are plain ASCII, hence the Latin-1 conversion.
    static const Substitution table[] = {
        {"Arial", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Draft 10cpi", "Liberation Mono"},
        {"Roman 20cpi", "DejaVu Serif Condensed"},
        {"Bookman Old Style", "DejaVu Serif"},
    };
    for (const Substitution& s : table)
        QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.substitute));
}
