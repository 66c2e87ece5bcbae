#pragma once

// Maps the Windows and printer font names the program's texts and reports
// ask for to fonts of this machine. Called once at start-up.
void InstallFontSubstitutions();
