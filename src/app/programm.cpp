#include "app/programm.h"

#include "app/start.h"

namespace lunqar::ui {

int programmLaufen(QApplication& anwendung, const std::function<void(MainWindow&)>& vorDemZeigen)
{
    SchichtenAnschluss schichten;
    schichten.anhaengen = [](MainWindow& fenster) {
        alleSchichtenAnhaengen(fenster);
        return true;
    };
    return programmStarten(anwendung, schichten, vorDemZeigen);
}

} // namespace lunqar::ui
