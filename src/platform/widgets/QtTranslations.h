#pragma once

// Loads Qt's own Brazilian Portuguese translations, so that standard dialogs,
// buttons and context menus speak the program's language. Call once at
// start-up, after the application object exists. Answers whether they were
// found (without them Qt's texts stay in English).
bool InstallQtTranslations();
