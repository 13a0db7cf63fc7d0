#pragma once
// A parallelism measurement of its own for every test: records, a line store
// in a temporary folder, settings in a temporary INI file.
#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/leerwert.h"
#include "core/message_service.h"
#include "core/records_p.h"
#include "parallelism/p_linienspeicher.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace lunqar::test {

struct ParMessung {
    QTemporaryDir ordner;
    EinstellungsDatei einstellungen{QDir(ordner.path()).filePath(QStringLiteral("lunqar.ini"))};
    MessKopf_P kopf;
    AchsDaten_P x;
    AchsDaten_P y;
    DateiSatz_P datei;
    MLSatz_P ml;
    ParArbeit a;

    explicit ParMessung(int messArt = 2, int massArt = 0)
    {
        a.kopf = &kopf;
        a.x = &x;
        a.y = &y;
        a.datei = &datei;
        a.ml = &ml;
        a.speicherPfad = QDir(ordner.path()).filePath("LUNQAR.TMP");
        a.aktMessArt = messArt;
        a.massArt = massArt;
        // The settings file is there, empty: a change goes only into one that is.
        writeAll(pfad(QStringLiteral("lunqar.ini")), QByteArray());
    }
    QString pfad(const QString& name) const { return QDir(ordner.path()).filePath(name); }

    // Geometry templates: n MPs over the length, equidistant from 0.
    static MPBlock block(int n, double laenge)
    {
        MPBlock b;
        b.AnzMPs = static_cast<Integer>(n);
        b.Distanz = laenge;
        b.MPAbstand = laenge / (n - 1);
        b.AktMP = 1;
        for (int i = 1; i <= n; ++i)
            b.Z[static_cast<std::size_t>(i)] = (i - 1) * b.MPAbstand;
        return b;
    }
    // A new measurement: templates, line 1 current and empty.
    void neu(int n, double laenge)
    {
        datei.MPBasis = block(n, laenge);
        datei.MPMess = block(n, laenge);
        p_GetML(a, 1);
    }
    void werte(AchsDaten_P& achse, std::initializer_list<double> v)
    {
        int i = 1;
        for (double w : v)
            achse.Werte[static_cast<std::size_t>(i++)] = w;
    }
};

} // namespace lunqar::test
