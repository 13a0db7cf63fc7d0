#pragma once
// Fixed schedules for the instruments' model: how the instrument answers
// one command, and a schedule of transactions sent one after another.
#include "modell/ablauf.h"

#include "common/test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace lunqar::test {

using namespace lunqar::modell;

inline Antwortplan prompt()
{
    return Antwortplan{};
}

inline Antwortplan ueberhoert()
{
    Antwortplan p;
    p.gehoert = false;
    return p;
}

// Late by time-outs of the command it answers.
inline Antwortplan spaet(double f)
{
    Antwortplan p;
    p.spaet = f;
    p.inZeitgrenzen = true;
    return p;
}

inline Antwortplan sekunden(double s)
{
    Antwortplan p;
    p.spaet = s;
    return p;
}

// In the same read as the reply before it, while that one is not out.
inline Antwortplan mitVoriger()
{
    Antwortplan p;
    p.mitVoriger = true;
    return p;
}

inline Antwortplan abgebrochen(int bytes)
{
    Antwortplan p;
    p.form = Form::Abgebrochen;
    p.teil = bytes;
    return p;
}

inline Ablauf fall(Geraet g, int modi, std::initializer_list<const char*> befehle, QList<Antwortplan> plan,
                   Antwortplan rest = prompt())
{
    Ablauf a;
    a.geraet = g;
    a.modi = modi;
    for (const char* b : befehle)
        a.transaktionen.append(Transaktion{QByteArray(b), 0.0});
    a.plan = std::move(plan);
    a.rest = rest;
    a.muster = QStringLiteral("fixed");
    return a;
}

// A fixed schedule is a seed of the fuzz target `fuzz_reply_schedules`
// (file `name` in its seed folder) as it stands here, and comes back from
// its bytes as it is (LUNQAR_SAATEN_SCHREIBEN=1 writes the seeds anew after
// a change).
inline void istSaat(const QString& name, const Ablauf& a)
{
    const QString datei = sourcePath(QStringLiteral("fuzz/seeds/fuzz_reply_schedules/") + name);
    const QByteArray bytes = ablaufBytes(a);
    if (qEnvironmentVariableIsSet("LUNQAR_SAATEN_SCHREIBEN")) {
        ASSERT_TRUE(writeAll(datei, bytes));
    }
    EXPECT_EQ(readAll(datei), bytes) << datei.toStdString();
    const Ablauf zurueck = ablaufAusBytes(bytes);
    EXPECT_EQ(zurueck.transaktionen, a.transaktionen);
    EXPECT_EQ(zurueck.plan, a.plan);
    EXPECT_EQ(zurueck.taubWennBeschaeftigt, a.taubWennBeschaeftigt);
    EXPECT_EQ(zurueck.messzeit, a.messzeit);
    EXPECT_EQ(zurueck.aufwachen, a.aufwachen);
}

} // namespace lunqar::test
