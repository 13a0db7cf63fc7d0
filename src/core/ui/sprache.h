#pragma once
// The dialogue language beyond our own dictionary: Qt's own texts (file
// dialogs, the context menus of text fields, Qt's error strings) and every
// open window taking its captions again.
#include <QString>

namespace lunqar::ui {

// Folder of Qt's translation files (Debian: /usr/share/qt6/translations,
// package qt6-translations-l10n).
QString QtUebersetzungsOrdner();

// Loads Qt's translations for a language index (0 Deutsch ... 7 Japanese)
// from the folder, in place of those loaded before: qtbase_<lang>, or where
// that is missing the older whole catalogue qt_<lang> (Swedish on Debian 12),
// and qtserialport_<lang>. The texts of the program's Qt dialogs that the
// dictionary has (texts 8500-8599) come from it, before any catalogue's
// wording; the catalogues answer the rest. English and a missing file leave
// Qt's texts English. Answers how many files were loaded.
int QtTexteLaden(int sprache, const QString& ordner = QtUebersetzungsOrdner());

// Qt's texts in the language, Qt's default locale that of the language (the
// system's where it speaks it): Qt's dialogs write dates, sizes and file
// types in it; the program's own numbers keep the regional settings
// (core/formate.h). Then every open window and dialog gets a LanguageChange
// at once (the measuring windows run their caption routine again, see
// MessFenster).
void SpracheAnwenden(int sprache);

} // namespace lunqar::ui
