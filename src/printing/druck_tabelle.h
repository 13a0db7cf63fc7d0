#pragma once
// The mechanics the protocol tables share: the heading line with its title,
// column labels and rule, the rows at a 6 mm pitch with right-aligned value
// cells and a rule under each, the legend at the page foot.
#include "printing/druck_seite.h"

#include <QString>
#include <vector>

namespace lunqar {

// The MPs of one table page and where its rows start.
struct TabellenSeite {
    int erster = 0;
    int letzter = 0;
    double kopfY = 0;
    double basisY = 0;
};

struct TabellenSpalte {
    double x;
    QString label;
    bool balken = false;   // a 2 mm bar over the label's first letter
};

// Heading at y: the bold title at x 20, the bold column labels, line width
// 3, the rule from 20 to ruleEnde at y + 6.
void DruckTabellenKopfZeile(DruckSeite& s, double y, const QString& titel,
                            const std::vector<TabellenSpalte>& spalten, double ruleEnde);
// The heading of a table over MPs: the MP label (by default "MP" at 60), the
// z label (metric at 85, imperial at 90), the value labels.
void DruckTabellenKopf(DruckSeite& s, double y, const QString& titel, const std::vector<TabellenSpalte>& spalten,
                       int massArt, double ruleEnde);
void DruckTabellenKopf(DruckSeite& s, double y, const QString& titel, const TabellenSpalte& mpSpalte,
                       const std::vector<TabellenSpalte>& spalten, int massArt, double ruleEnde);
// The legend at the page foot (20, 268), 7 pt: the bold "Legend: ", then
// the text in regular type.
void DruckLegende(DruckSeite& s, const QString& text);
// The legend text of the tolerance marks: "?.?=no reading (Tolerance
// reference: 0= from minimum; 1= symmetric; 2= from maximum)".
QString LegendeToleranz();
// The value columns chosen by the table switches: both axes at x1 and x2
// ("X[mm]", "Y[mm]"; "[mil]" in the imperial system), else the one axis at x1
// (X when nurX, else Y).
std::vector<TabellenSpalte> WertSpalten(bool beide, bool nurX, double x1, double x2, int massArt);
// The value cells of a row by the same switches: both axes at x1 and x2,
// else the one axis at x1, each with its mark as the unit text.
void DruckWertZellen(DruckSeite& s, double y, bool beide, bool nurX, double x1, double x2, double wx,
                     const QString& markeX, double wy, const QString& markeY, const QString& muster);
// The y of row mp on a page.
double TabellenZeileY(const TabellenSeite& seite, int mp);
// A value cell at (x, y): DruckWert with the pattern, width and unit text.
void DruckZelle(DruckSeite& s, double x, double y, double wert, int breite, const QString& muster,
                const QString& einheit);

} // namespace lunqar
