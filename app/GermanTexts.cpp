// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GermanTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Loads two translation catalogues for a fixed German locale and reports whether both were
// installed.
bool Install(QCoreApplication& application, const QLocale& locale, const char* catalogue)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QLatin1String(catalogue), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installing takes no ownership; the application, as the translator's parent, deletes it.
    return QCoreApplication::installTranslator(translator);
}

}  // namespace

bool UseGermanStandardTexts(QCoreApplication& application)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Dates and sizes in the file dialog, and the default paper size, follow the language.
    QLocale::setDefault(german);
    const bool qt = Install(application, german, "qtbase");
    const bool editor = Install(application, german, "qscintilla");
    // Both results are worked out before they are combined, so a missing first catalogue does not
    // keep the second from loading.
    return qt && editor;
}
