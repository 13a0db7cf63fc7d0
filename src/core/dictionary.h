#pragma once
// Text dictionary: every text the user sees is looked up by number in the
// current language (SQLite database lunqar.db beside the program, table DIC).
#include <QString>
#include <QStringList>

namespace lunqar {

// Path of the dictionary: LUNQAR_DICTIONARY when set (tests), else lunqar.db
// beside the program.
QString DicStandardPfad();

// Opens the dictionary database. False (with a reason) when it is missing or
// damaged; start-up then ends the program with a message.
bool DicOeffnen(const QString& pfad, QString* fehler = nullptr);
void DicSchliessen();
bool DicOffen();
// Sets the column of the current language: 0 Deutsch ... 7 Japanese, else Deutsch.
void DicSprache(int sprache);
// Column name of a language index ("Deutsch" for any index outside 0..7).
QString DicSpalte(int sprache);
// Text number n in the current language, German when that cell is Null,
// empty or blank, or the dictionary has no column for the language (one made
// elsewhere). A number missing from the dictionary, or without wording in
// German either, gives the visible placeholder "[#n]".
// A text read once is kept until the language or the file changes.
QString DicText(int n);
// How many look-ups so far gave the placeholder (DicText, DicTextAnsi,
// DicTextIn): a text made between two readings of it that differ holds
// one where its wording should be.
qint64 DicLueckenAnzahl();
// Text number n in the language sprache (0 Deutsch ... 7 Japanese), whatever
// the current one, with the same fallbacks; not kept. The accelerators of
// Chinese and Japanese menus take their letter from the English wording.
QString DicTextIn(int n, int sprache);
// Text number n for a text file, which is written in the Windows code page
// (core/codepage.h): the wording of the current language when the code page
// holds all of it, else the English wording (Chinese and Japanese), so a text
// export names its values in words a reader can read instead of "?".
QString DicTextAnsi(int n);

// Text n as a label, with the colon its language writes: text 8000 is the
// pattern ("%1:", French "%1 :" with a no-break space, Chinese and Japanese
// "%1："), so no caption adds an ASCII colon of its own. A dictionary without
// the pattern gives text n and ":".
QString DicLabel(int n);
// Text n as the label of a line of a text export: its wording for a text
// file (DicTextAnsi) without trailing blanks, then ":" in every language.
// The layout of the exports is fixed, "label:" TAB value, the tolerance
// lines "X-t" and text 5000 (ExportToleranzLabel), the tables headed "MP"
// and the column heads: the programs that read them look for these bytes,
// whatever the language of the words.
QString DicLabelAnsi(int n);
QString ExportToleranzLabel(const QString& achse);
// A label or a sentence and the blanks that part it from what follows on the
// same line: a protocol's value ("X-Diagramm:" and two blanks), a path after
// a message's label, the next sentence of a message ("Ende der Messung." and
// one). After a full-width mark of Chinese or Japanese ("：", "。", "，",
// "、", "）"), which holds its own room, there are none: "X 图表：原始值",
// "多段测量结束。测量已更改…".
QString DicLabelAbstand(const QString& label, int blanks);
// A label and its value on one line (text 8001: "%1: %2" as the language
// writes it): "Receiver: medium", "Récepteur : moyen", "接收器：中".
QString DicLabelWert(int n, const QString& wert);
// Text n with its placeholders %1, %2 ... filled in order. A text without
// them (a dictionary made before the number had them) gets the values
// after a blank, so nothing the user should read goes missing.
QString DicFormat(int n, const QStringList& werte);

// Marks a text number kept anywhere before it reaches a look-up (menu tables,
// lists, constants, variables, a helper's argument), so that the reader and
// the dictionary tests see it: write DicNr(1018), never a bare 1018
// (data/dictionary/README.md, "Text numbers in the code").
constexpr int DicNr(int n) { return n; }

// Shared translations of settings codes.
QString BefestigungText(int montage);            // 0..3 -> texts 3029..3032, else "?"
// "0".."4" -> texts 3200..3204, "???" for any other code.
QString FilterText(const QString& code);
QString BaudText(int index);                     // 0 "9600,N,8,1", 1 "19200,N,8,1", else "115200,N,8,1"
int BaudIndex(const QString& settingsText);      // inverse of BaudText, 2 for anything else

} // namespace lunqar
