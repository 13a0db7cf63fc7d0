#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace lunqar {

namespace {

SchreibHaken& haken()
{
    static SchreibHaken h;
    return h;
}

// The run-time error numbers the file boxes have always named.
constexpr int FehlerPfadNichtGefunden = 76;
constexpr int FehlerKeineBerechtigung = 70;
constexpr int FehlerPfadZugriff = 75;
constexpr int FehlerDiskVoll = 61;
constexpr int FehlerGeraet = 57;

int nummerBeimOeffnen(const QString& pfad)
{
    const QFileInfo info(pfad);
    const QFileInfo ordner(info.absolutePath());
    if (!ordner.exists() || !ordner.isDir())
        return FehlerPfadNichtGefunden;
    if (!ordner.isWritable() || (info.exists() && !info.isWritable()))
        return FehlerKeineBerechtigung;
    return FehlerPfadZugriff;
}

} // namespace

void SetzeSchreibHaken(SchreibHaken h)
{
    haken() = std::move(h);
}

QString StrZahl(int n)
{
    return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n);
}

bool SicherSchreiben(const QString& pfad, const QByteArray& daten, SchreibFehler* fehler)
{
    auto melde = [&](int nummer, const QString& text) {
        if (fehler) {
            fehler->nummer = nummer;
            fehler->beschreibung = text;
        }
        return false;
    };
    if (pfad.isEmpty())
        return melde(FehlerPfadNichtGefunden, QStringLiteral("No file name given"));
    if (QFileInfo(pfad).isDir())
        return melde(FehlerPfadZugriff, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(pfad)));

    QSaveFile datei(pfad);
    // Never fall back to writing into the target itself.
    datei.setDirectWriteFallback(false);
    if (!datei.open(QIODevice::WriteOnly))
        return melde(nummerBeimOeffnen(pfad), datei.errorString());

    const qint64 erlaubt = haken() ? std::clamp<qint64>(haken()(daten.size()), 0, daten.size()) : daten.size();
    const qint64 geschrieben = datei.write(daten.constData(), erlaubt);
    if (geschrieben != daten.size()) {
        const QString text = datei.error() != QFileDevice::NoError ? datei.errorString()
                                                                    : QStringLiteral("Disk full");
        datei.cancelWriting();
        return melde(FehlerDiskVoll, text);
    }
    if (!datei.commit())
        return melde(datei.error() == QFileDevice::WriteError ? FehlerDiskVoll : FehlerGeraet,
                     datei.errorString());
    return true;
}

} // namespace lunqar
