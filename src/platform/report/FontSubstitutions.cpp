/*
 * Registers a fixed table of Windows and printer font names, each mapped to a Liberation or DejaVu
 * family, as Qt font substitutions, so a QFont asking for the first resolves to the second.
 */
#include "FontSubstitutions.h"

#include <QFont>

void InstallFontSubstitutions()
{
    static const char* const substitutions[][2] = {
        {"Arial", "Liberation Sans"},          {"Tahoma", "Liberation Sans"},      {"MS Sans Serif", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},    {"Draft 10cpi", "Liberation Mono"}, {"Roman 20cpi", "Liberation Serif"},
        {"Bookman Old Style", "DejaVu Serif"},
    };
    for (const auto& s : substitutions)
        QFont::insertSubstitution(QLatin1String(s[0]), QLatin1String(s[1]));
}
