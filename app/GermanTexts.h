// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own dialogs and buttons (Yes, No, Open, Look in, the print dialog) and the editor's
// context menu speak German like the rest of the program, whatever the desktop's language.
// Missing translation files leave them in English; false then.
bool UseGermanStandardTexts(QCoreApplication& application);
