#include "test_support.h"

#include "core/dictionary.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace lunqar::test {

QString exportText(int n)
{
    QString s = DicText(n);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QStringList exportZeilen(const QByteArray& text)
{
    return QString::fromLatin1(text).split(QStringLiteral("\r\n"));
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(LUNQAR_SOURCE_DIR "/") + relative;
}

QString binPath(const QString& relative)
{
    return QStringLiteral(LUNQAR_BIN_DIR "/") + relative;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

double zeitFaktor()
{
    static const double faktor = [] {
        bool ok = false;
        const double f = qEnvironmentVariable("LUNQAR_TEST_TIME_FACTOR").toDouble(&ok);
        return ok && std::isfinite(f) ? std::clamp(f, 1.0, 100.0) : 1.0;
    }();
    return faktor;
}

int frist(int ms)
{
    return int(ms * zeitFaktor());
}

bool warten(const std::function<bool()>& bedingung, int ms)
{
    return QTest::qWaitFor(bedingung, frist(ms));
}

} // namespace lunqar::test
