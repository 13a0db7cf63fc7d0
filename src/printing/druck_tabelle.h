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

// Heading at y: the bold title at x 20, "MP" at 60, the z label (metric at
// 85, imperial at 90), the value labels; the rule from 20 to ruleEnde at y + 6.
void DruckTabellenKopf(DruckSeite& s, double y, const QString& titel, const std::vector<TabellenSpalte>& spalten,
                       int massArt, double ruleEnde);
// The y of row mp on a page.
double TabellenZeileY(const TabellenSeite& seite, int mp);
// A value cell at (x, y): DruckWert with the pattern, width and unit text.
void DruckZelle(DruckSeite& s, double x, double y, double wert, int breite, const QString& muster,
                const QString& einheit);

} // namespace lunqar
