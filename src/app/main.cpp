// lunqar: laser alignment measurement.
#include "app/programm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication anwendung(argc, argv);
    return lunqar::ui::programmLaufen(anwendung);
}
