#include "core/sicher_schreiben.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <vector>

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
    return SicherSchreiben(QList<SchreibZiel>{{pfad, daten}}, fehler);
}

bool SicherSchreiben(const QList<SchreibZiel>& ziele, SchreibFehler* fehler)
{
    auto melde = [&](const QString& pfad, int nummer, const QString& text, int dateiFehler) {
        if (fehler) {
            fehler->nummer = nummer;
            fehler->beschreibung = text;
            fehler->pfad = pfad;
            fehler->dateiFehler = dateiFehler;
        }
        return false;
    };
    for (const SchreibZiel& z : ziele) {
        if (z.pfad.isEmpty())
            return melde(z.pfad, FehlerPfadNichtGefunden, QStringLiteral("No file name given"), QFileDevice::OpenError);
        if (QFileInfo(z.pfad).isDir())
            return melde(z.pfad, FehlerPfadZugriff,
                         QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(z.pfad)), QFileDevice::OpenError);
    }
    std::vector<std::unique_ptr<QSaveFile>> dateien;
    auto abbrechen = [&] {
        for (auto& d : dateien)
            d->cancelWriting();
    };
    for (const SchreibZiel& z : ziele) {
        auto datei = std::make_unique<QSaveFile>(z.pfad);
        // Never fall back to writing into the target itself.
        datei->setDirectWriteFallback(false);
        if (!datei->open(QIODevice::WriteOnly)) {
            abbrechen();
            return melde(z.pfad, nummerBeimOeffnen(z.pfad), datei->errorString(), datei->error());
        }
        const qint64 erlaubt =
            haken() ? std::clamp<qint64>(haken()(z.daten.size()), 0, z.daten.size()) : z.daten.size();
        const qint64 geschrieben = datei->write(z.daten.constData(), erlaubt);
        if (geschrieben != z.daten.size()) {
            const QString text = datei->error() != QFileDevice::NoError ? datei->errorString()
                                                                         : QStringLiteral("Disk full");
            const int dateiFehler = datei->error() != QFileDevice::NoError ? datei->error() : QFileDevice::WriteError;
            datei->cancelWriting();
            abbrechen();
            return melde(z.pfad, FehlerDiskVoll, text, dateiFehler);
        }
        dateien.push_back(std::move(datei));
    }
    for (auto& d : dateien) {
        if (!d->commit()) {
            const int dateiFehler = d->error() != QFileDevice::NoError ? d->error() : QFileDevice::WriteError;
            const QString pfad = d->fileName();
            const QString text = d->errorString();
            abbrechen();
            return melde(pfad, dateiFehler == QFileDevice::WriteError ? FehlerDiskVoll : FehlerGeraet, text,
                         dateiFehler);
        }
    }
    return true;
}

} // namespace lunqar
