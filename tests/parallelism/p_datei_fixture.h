#pragma once
// The measurement file's tests share an independent reader and writer of
// its raw fields and a measurement with distinctive values.
#include "core/leerwert.h"
#include "p_testdaten.h"
#include "common/keine_datei.h"
#include "common/test_support.h"

#include "core/dictionary.h"
#include "core/formate.h"
#include "core/profile.h"
#include "core/sicher_schreiben.h"
#include "parallelism/p_ascii.h"
#include "parallelism/p_auswertung.h"
#include "parallelism/p_datei.h"
#include "parallelism/ui/parallel_befehle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace lunqar::test {

// --- independent reader and writer: raw little-endian fields at offsets ----

inline qint16 i16(const QByteArray& b, int off) { return qFromLittleEndian<qint16>(b.constData() + off); }
// The eight bytes are read as a little-endian integer and copied bit for bit into a double; off +
// 8 must lie within b.
inline double f64(const QByteArray& b, int off)
{
    const quint64 u = qFromLittleEndian<quint64>(b.constData() + off);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}
inline QByteArray txt(const QByteArray& b, int off, int n) { return b.mid(off, n); }
// Writes over bytes already there, so b must be long enough: putF64(l, 6126, 200.0) needs at least
// 6134 bytes.
inline void putI16(QByteArray& b, int off, qint16 v) { qToLittleEndian<qint16>(v, b.data() + off); }
inline void putF64(QByteArray& b, int off, double v)
{
    quint64 u;
    std::memcpy(&u, &v, 8);
    qToLittleEndian<quint64>(u, b.data() + off);
}
// Writes exactly n bytes, s cut to n or filled with spaces: "CW" with n = 3 gives "CW ".
inline void putTxt(QByteArray& b, int off, int n, const QByteArray& s)
{
    for (int i = 0; i < n; ++i)
        b[off + i] = i < s.size() ? s[i] : ' ';
}
// Fills with spaces as putTxt does, so pad("X", 3) equals what putTxt writes for "X" in 3 bytes.
inline QByteArray pad(const QByteArray& s, int n) { return s + QByteArray(n - s.size(), ' '); }

// A measurement with distinctive values in many fields, lines 1..3 stored and
// line 4 current.
inline void fixture(ParMessung& m)
{
    // The measurement and its lines alone: the text export has its own test.
    PutProfile("LunqarInfo", "AsciiDatei", "0");
    m.neu(3, 1000.0);
    MessKopf_P& k = m.kopf;
    k.AnzeigeSchalter_P.Gitter = -1;
    k.AnzeigeSchalter_P.GerOderPar = 0;
    k.AnzeigeSchalter_P.t = -1;
    k.DateiStand.Datum = "4.07 2025 / 10:11:12";
    k.DateiStand.Geaendert = -1;
    k.DateiStand.DateiStatus = 2;
    k.DruckSchalter_P.Messlinien = -1;
    k.KameraPort.PortNr = 3;
    k.KameraPort.BaudRate = "115200,N,8,1";
    k.KameraPort.KameraID = "0";
    k.KameraPort.Montage1 = 1;
    k.KameraPort.MontageN = 2;
    k.KameraPort.Filter1 = "2";
    k.KameraPort.FilterN = "3";
    k.WinkelDaten_P.Sollwinkel = 90.0;
    k.WinkelDaten_P.PentaFehler = 0.001;
    k.WinkelDaten_P.MessEbene = "X";
    k.WinkelDaten_P.WinkelRichtung = "CW";
    k.FirmaPfad.FirmaName = QString::fromUtf8("Mühlenbau AG");
    k.FirmaPfad.Pfad = "/tmp/m.R";
    k.MessTexte.Bezeichnung = "Spindel zu Tisch";
    k.MessTexte.Messart = "LUNQAR-Rechtwinkligkeit";
    k.NKStellen = 2;
    k.Auswertung = 1;
    k.SFak = 2;
    k.AdaptParameter.AutoAdapt = -1;
    m.datei.Version = "ABCDEFGH";
    m.datei.X.TolBasis = {0.01, 0.02, 0.005, 500.0};
    m.datei.X.TolML = {0.03, 0.04, 0.006, 250.0};
    m.datei.Y.TolML = {0.05, 0.06, 0.007, 125.0};
    p_GetML(m.a, 1);
    m.x.Bereich = {0.05, 0.01, 1, -1, 0};
    m.y.Bereich = {0.07, 0.02, 2, 0, -1};
    m.x.StatBlock_P.ToleranzBezug = 2;
    m.x.StatBlock_P.Winkel = LeerWert;
    m.x.StatBlock_P.LokalStartMP = 32767;
    m.y.StatBlock_P.Mittel = -0.0015;
    for (int n = 1; n <= 3; ++n) {
        m.werte(m.x, {0.0 + n * 0.001, 0.010, 0.020 + n * 0.001});
        m.werte(m.y, {0.002, LeerWert, -0.001 * n});
        m.kopf.LinienKopf_P.LinienName = QStringLiteral("Linie %1").arg(n);
        // On failure ASSERT_TRUE returns only from fixture; the calling test goes on unless it
        // checks.
        ASSERT_TRUE(p_SetML(m.a, n + 1));
    }
}


} // namespace lunqar::test
