#pragma once
// The toolkit's own texts (file dialogs, context menus of the fields), the
// names of file types and the numbers it writes, in Russian as the editor's
// own texts are, whatever the system's language.

// Installs Qt's Russian translation (when it is installed) and makes Russian
// the default locale. Call once, after the application object is made.
void UseRussianToolkitTexts();
