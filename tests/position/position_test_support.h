#pragma once
// Shared set-up of the position tests: a private record set, a private
// settings file, the dictionary, and a plain locale for number texts.
#include "common/einstellungs_datei.h"
#include "common/test_support.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace lunqar::test {

// A value of the settings file exactly as written there (the settings store
// trims what it reads): the text after "key=" in the section; "<none>" when
// it is missing.
inline QString rohLesen(const QString& datei, const char* sektion, const char* schluessel)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<none>");
    const QString kopf = QLatin1Char('[') + QLatin1String(sektion) + QLatin1Char(']');
    bool drin = false;
    for (const QString& zeile : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (zeile.startsWith(QLatin1Char('[')))
            drin = zeile.trimmed() == kopf;
        else if (drin && zeile.startsWith(QLatin1String(schluessel) + QLatin1Char('=')))
            return zeile.mid(int(qstrlen(schluessel)) + 1);
    }
    return QStringLiteral("<none>");
}

inline std::unique_ptr<SharedRecords> neueRecords()
{
    return std::make_unique<SharedRecords>();
}

// Each test gets its own folder, a settings file (empty) in a folder of its
// own beside it, the dictionary open and the English (US) locale, whose
// separators are "." "/" ":".
class PositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        ASSERT_TRUE(einstellungsOrdner.isValid());
        ASSERT_TRUE(writeAll(einstellungsDatei(), QByteArray()));
        if (!DicOffen())
            DicOeffnen(DicStandardPfad());
        lunqar::RegionaleinstellungenSetzen(QLocale(QLocale::English, QLocale::UnitedStates));
        resetAppState();
        r = neueRecords();
    }
    void TearDown() override
    {
        lunqar::RegionaleinstellungenSetzen(QLocale::c());
    }
    QString pfad(const QString& name) const { return ordner.filePath(name); }
    QString einstellungsDatei() const { return einstellungsOrdner.filePath(QStringLiteral("lunqar.ini")); }

    QTemporaryDir ordner;
    QTemporaryDir einstellungsOrdner;
    EinstellungsDatei einstellungen{einstellungsDatei()};
    std::unique_ptr<SharedRecords> r;
};

// Raw little-endian access to file bytes at fixed offsets, apart from the
// program's record code.
namespace roh {

inline qint16 i16(const QByteArray& b, qsizetype off)
{
    return qFromLittleEndian<qint16>(b.constData() + off);
}
inline double f64(const QByteArray& b, qsizetype off)
{
    const quint64 bits = qFromLittleEndian<quint64>(b.constData() + off);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline QByteArray text(const QByteArray& b, qsizetype off, qsizetype n)
{
    return b.mid(off, n);
}
inline void setI16(QByteArray& b, qsizetype off, qint16 v)
{
    qToLittleEndian<qint16>(v, b.data() + off);
}
inline void setF64(QByteArray& b, qsizetype off, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint64>(bits, b.data() + off);
}
inline void setText(QByteArray& b, qsizetype off, qsizetype n, const QByteArray& t)
{
    for (qsizetype i = 0; i < n; ++i)
        b[off + i] = i < t.size() ? t[i] : ' ';
}

} // namespace roh

} // namespace lunqar::test
