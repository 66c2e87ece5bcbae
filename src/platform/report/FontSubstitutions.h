#pragma once

// Maps the Windows and printer font names that windows and reports ask for
// to the fonts this machine has (Liberation, DejaVu). Call once at start-up.
void InstallFontSubstitutions();
