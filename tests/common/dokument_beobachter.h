#pragma once
// What the document commands of a window (new, open, save, save as) did to
// the window, for the tests of those commands without the window: the hooks
// of a DokumentAnschluss count and record every call, and the file-info
// dialog answers from a queue. Each kind's fixture adds only what its own
// kind does on new and on taking a file over.
#include "core/records_g.h"
#include "core/ui/dokument_befehle.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace lunqar::test {

struct DokumentBeobachter {
    int neu = 0;
    int uebernommen = 0;
    std::vector<int> aktualisiert;
    QString titel;
    std::deque<int> infoAntworten;   // DateiInfoIndex the dialog returns, 0 (save) once empty
    std::vector<QString> infoTitel;

    // Fills the common hooks of a: neuesDokument and dateiUebernehmen count
    // and then run the kind's own step; the file-info dialog stores its
    // answer in dateiInfoIndex, as the kind's dialog does.
    template <typename Anschluss>
    Anschluss anschliessen(Anschluss a, std::function<void()> neuesDokument, std::function<void()> uebernehmen,
                           std::function<Integer&()> dateiInfoIndex)
    {
        a.neuesDokument = [this, neuesDokument] {
            ++neu;
            neuesDokument();
        };
        a.dateiUebernehmen = [this, uebernehmen] {
            ++uebernommen;
            uebernehmen();
        };
        a.aktualisieren = [this](int f) { aktualisiert.push_back(f); };
        a.titelSetzen = [this](const QString& t) { titel = t; };
        a.dateiInfo = [this, dateiInfoIndex](const QString& t) {
            infoTitel.push_back(t);
            const int i = infoAntworten.empty() ? 0 : infoAntworten.front();
            if (!infoAntworten.empty())
                infoAntworten.pop_front();
            dateiInfoIndex() = static_cast<Integer>(i);
            return i;
        };
        return a;
    }
};

} // namespace lunqar::test
