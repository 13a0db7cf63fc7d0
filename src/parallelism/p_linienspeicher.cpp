#include "parallelism/p_linienspeicher.h"

#include "core/leerwert.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "parallelism/p_auswertung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lunqar {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An error of the store: the number and description for the box.
struct SpeicherFehler {
    int nr = 0;
    QString text;
};

SpeicherFehler fehlerVon(const QFile& f)
{
    return {static_cast<int>(f.error()), f.errorString()};
}

// Opens the store for one operation, creating it empty when it is missing.
bool oeffnen(const ParArbeit& a, QFile& f, SpeicherFehler& fehler)
{
    f.setFileName(a.speicherPfad);
    if (!f.open(QIODevice::ReadWrite)) {
        fehler = fehlerVon(f);
        if (fehler.nr == 0)
            fehler.nr = static_cast<int>(QFileDevice::OpenError);
        return false;
    }
    return true;
}

bool zaehlen(const ParArbeit& a, int& anzahl, SpeicherFehler& fehler)
{
    QFile f;
    if (!oeffnen(a, f, fehler))
        return false;
    anzahl = p_SatzAnzahl(f.size());
    return true;
}

bool satzLesen(const ParArbeit& a, int n, int& anzahl, bool& gelesen, SpeicherFehler& fehler)
{
    gelesen = false;
    QFile f;
    if (!oeffnen(a, f, fehler))
        return false;
    anzahl = p_SatzAnzahl(f.size());
    if (n < 1 || anzahl < n)
        return true; // no such record: the line comes up new
    if (!f.seek(static_cast<qint64>(n - 1) * MLSatzGroesse)) {
        fehler = fehlerVon(f);
        return false;
    }
    QByteArray daten = f.read(MLSatzGroesse);
    if (daten.size() < MLSatzGroesse) {
        // The last record of a store cut short: what is missing reads as zeros.
        daten.append(QByteArray(MLSatzGroesse - daten.size(), '\0'));
    }
    MLSatz_P satz;
    if (!satz.lesen(daten)) {
        fehler = {static_cast<int>(QFileDevice::ReadError), QStringLiteral("Bad record")};
        return false;
    }
    *a.ml = satz;
    gelesen = true;
    return true;
}

bool satzSchreiben(const ParArbeit& a, int n, SpeicherFehler& fehler)
{
    if (n < 1 || n > MaxLinien) {
        fehler = {static_cast<int>(QFileDevice::WriteError), QStringLiteral("Bad record number")};
        return false;
    }
    QFile f;
    if (!oeffnen(a, f, fehler))
        return false;
    const QByteArray daten = a.ml->schreiben();
    if (!f.seek(static_cast<qint64>(n - 1) * MLSatzGroesse) || f.write(daten) != daten.size()) {
        fehler = fehlerVon(f);
        if (fehler.nr == 0)
            fehler.nr = static_cast<int>(QFileDevice::WriteError);
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        fehler = fehlerVon(f);
        return false;
    }
    return true;
}

void filterUndMontage(ParArbeit& a)
{
    KameraPort& k = a.kopf->KameraPort;
    if (a.kopf->LinienKopf_P.LinienNr == 1) {
        k.Montage = k.Montage1;
        k.Filter = k.Filter1;
    } else {
        k.Montage = k.MontageN;
        k.Filter = k.FilterN;
    }
}

} // namespace

void p_FehlerBox(const QString& routine, int fehlerNr, int textNr, const QString& beschreibung)
{
    Warnung(FehlerTitel(routine, fehlerNr), DicText(textNr) + kCrLf + beschreibung);
}

namespace {

QString speicherName(qint64 pid) { return QStringLiteral("LUNQAR.%1.TMP").arg(pid); }
QString sperrName(qint64 pid) { return QStringLiteral("LUNQAR.%1.lock").arg(pid); }

// A lock file held with flock: the system lets it go when its program ends,
// killed or not, so a lock that can be taken has no running program. -1
// when it is held (or cannot be opened); else the open handle, locked.
int sperreNehmen(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The store of this program, its lock held until the program ends.
struct EigenerSpeicher {
    SpeicherOrt ort;
    QString pfad;
    int sperre = -1;

    EigenerSpeicher()
    {
        ort = p_SpeicherOrt();
        const qint64 pid = QCoreApplication::applicationPid();
        p_VerwaisteSpeicherEntfernen(ort.ordner);
        sperre = sperreNehmen(QDir(ort.ordner).filePath(sperrName(pid)));
        pfad = QDir(ort.ordner).filePath(speicherName(pid));
        // Nothing of a killed program that had this process id before is
        // taken for lines.
        QFile::remove(pfad);
    }
    ~EigenerSpeicher()
    {
        QFile::remove(pfad);
        if (sperre >= 0) {
            QFile::remove(QDir(ort.ordner).filePath(sperrName(QCoreApplication::applicationPid())));
            ::close(sperre);
        }
    }
};

EigenerSpeicher& eigenerSpeicher()
{
    static EigenerSpeicher s;
    return s;
}

// A folder of the user's that can take the stores: made when missing.
bool brauchbar(const QString& ordner, const QString& programm)
{
    if (ordner.isEmpty() || !QDir().mkpath(ordner))
        return false;
    const QFileInfo info(ordner);
    if (!info.isDir() || !info.isWritable())
        return false;
    return programm.isEmpty() || info.canonicalFilePath() != QFileInfo(programm).canonicalFilePath();
}

} // namespace

SpeicherOrt p_SpeicherOrtWaehlen(const QString& laufzeit, const QString& cache, const QString& temp,
                                 const QString& programm)
{
    // The runtime folder itself is the session's (made at log-in): never
    // made here, only the program's folder in it.
    const QFileInfo lz(laufzeit);
    if (!laufzeit.isEmpty() && lz.isDir() && lz.isWritable()) {
        const QString ordner = QDir(laufzeit).filePath(QStringLiteral("lunqar"));
        if (brauchbar(ordner, programm))
            return {ordner, false};
    }
    if (brauchbar(cache, programm))
        return {cache, true};
    const QString eigen = QDir(temp).filePath(QStringLiteral("lunqar-%1").arg(::getuid()));
    if (brauchbar(eigen, programm)) {
        QFile::setPermissions(eigen, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return {eigen, true};
    }
    return {temp, true};
}

SpeicherOrt p_SpeicherOrt()
{
    return p_SpeicherOrtWaehlen(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QDir::tempPath(),
                                QCoreApplication::applicationDirPath());
}

int p_VerwaisteSpeicherEntfernen(const QString& ordner)
{
    const QDir dir(ordner);
    QSet<qint64> pids;
    static const QRegularExpression name(QStringLiteral("^LUNQAR\\.(\\d+)\\.(TMP|lock)$"));
    for (const QString& datei : dir.entryList({QStringLiteral("LUNQAR.*")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = name.match(datei);
        if (m.hasMatch())
            pids.insert(m.captured(1).toLongLong());
    }
    int entfernt = 0;
    const qint64 eigene = QCoreApplication::applicationPid();
    for (const qint64 pid : pids) {
        if (pid == eigene)
            continue;
        const QString sperrPfad = dir.filePath(sperrName(pid));
        const int sperre = sperreNehmen(sperrPfad);
        if (sperre < 0)
            continue;   // its program runs
        if (QFile::remove(dir.filePath(speicherName(pid))))
            ++entfernt;
        QFile::remove(sperrPfad);
        ::close(sperre);
    }
    return entfernt;
}

QString p_StandardSpeicherPfad()
{
    // A store of its own for a process that names one (the test processes
    // run side by side).
    const QString eigener = qEnvironmentVariable("LUNQAR_LINE_STORE");
    if (!eigener.isEmpty())
        return eigener;
    return eigenerSpeicher().pfad;
}

QString p_SpeicherHinweis()
{
    if (!qEnvironmentVariable("LUNQAR_LINE_STORE").isEmpty())
        return QString();
    const SpeicherOrt& ort = eigenerSpeicher().ort;
    return ort.ausweich ? DicText(1185) + kCrLf + QDir::toNativeSeparators(ort.ordner) : QString();
}

int p_SatzAnzahl(qint64 laenge)
{
    if (laenge <= 0)
        return 0;
    const double k = std::nearbyint(static_cast<double>(laenge) / static_cast<double>(MLSatzGroesse));
    return k > 32767.0 ? 32767 : static_cast<int>(k);
}

bool p_GetML(ParArbeit& a, int n)
{
    MessKopf_P& kopf = *a.kopf;
    const MPBlock* vorlage = nullptr;
    if (n == 1) {
        a.x->StatBlock_P.TolWerte_P = a.datei->X.TolBasis;
        a.y->StatBlock_P.TolWerte_P = a.datei->Y.TolBasis;
        vorlage = &a.datei->MPBasis;
    } else {
        a.x->StatBlock_P.TolWerte_P = a.datei->X.TolML;
        a.y->StatBlock_P.TolWerte_P = a.datei->Y.TolML;
        a.x->Regression_P = a.datei->X.Regression_P;
        a.y->Regression_P = a.datei->Y.Regression_P;
        vorlage = &a.datei->MPMess;
    }
    kopf.MPBlock = *vorlage;
    kopf.LinienKopf_P.Gueltig = 1;
    kopf.LinienKopf_P.LinienNr = static_cast<Integer>(n);
    kopf.LinienKopf_P.LinienName = QString();
    kopf.LinienKopf_P.ErsterMP = 1;
    kopf.LinienKopf_P.LetzterMP = kopf.MPBlock.AnzMPs;
    p_ResetML(a);

    int anzahl = 0;
    bool gelesen = false;
    SpeicherFehler fehler;
    if (!satzLesen(a, n, anzahl, gelesen, fehler)) {
        p_FehlerBox(QStringLiteral("p_GetML"), fehler.nr, DicNr(1101), fehler.text);
        return false;
    }
    if (gelesen) {
        a.x->Werte = a.ml->X;
        a.y->Werte = a.ml->Y;
        kopf.MPBlock = a.ml->MPBlock;
        kopf.LinienKopf_P = a.ml->LinienKopf_P;
    }
    return true;
}

bool p_PutML(ParArbeit& a)
{
    MessKopf_P& kopf = *a.kopf;
    if (kopf.LinienKopf_P.LinienNr == 1) {
        p_Regression(kopf, a.x->Werte, a.datei->X.Regression_P);
        p_Regression(kopf, a.y->Werte, a.datei->Y.Regression_P);
    }
    a.ml->X = a.x->Werte;
    a.ml->Y = a.y->Werte;
    a.ml->LinienKopf_P = kopf.LinienKopf_P;
    a.ml->MPBlock = kopf.MPBlock;
    SpeicherFehler fehler;
    if (!satzSchreiben(a, kopf.LinienKopf_P.LinienNr, fehler)) {
        p_FehlerBox(QStringLiteral("p_PutML"), fehler.nr, DicNr(1102), fehler.text);
        return false;
    }
    return true;
}

bool p_SetML(ParArbeit& a, int n)
{
    bool ergebnis = false;
    if (n >= 1 && n <= MaxLinien) {
        if (MLDateiPosOK(a, n) && p_PutML(a))
            ergebnis = p_GetML(a, n);
    }
    filterUndMontage(a);
    return ergebnis;
}

bool MLDateiPosOK(ParArbeit& a, int n)
{
    int anzahl = 0;
    SpeicherFehler fehler;
    if (!zaehlen(a, anzahl, fehler)) {
        p_FehlerBox(QStringLiteral("MLDateiPosOK"), fehler.nr, DicNr(1103), fehler.text);
        return false;
    }
    return n <= anzahl + 2;
}

int p_LastMLNr(ParArbeit& a)
{
    int anzahl = 0;
    SpeicherFehler fehler;
    if (!zaehlen(a, anzahl, fehler)) {
        p_FehlerBox(QStringLiteral("p_LastMLNr"), fehler.nr, DicNr(1101), fehler.text);
        return -1;
    }
    return anzahl;
}

void p_ResetML(ParArbeit& a)
{
    MessKopf_P& kopf = *a.kopf;
    a.x->Werte[0] = kopf.MPBlock.AnzMPs;
    a.y->Werte[0] = kopf.MPBlock.AnzMPs;
    for (int i = 1; i <= MaxMPs; ++i) {
        a.x->Werte[static_cast<std::size_t>(i)] = LeerWert;
        a.y->Werte[static_cast<std::size_t>(i)] = LeerWert;
    }
    kopf.MPBlock.MPAbstand = kopf.MPBlock.Distanz / (kopf.MPBlock.AnzMPs - 1);
    p_MPPositionenSetzen(kopf);
    kopf.LinienKopf_P.ErsterMP = 1;
    kopf.LinienKopf_P.LetzterMP = kopf.MPBlock.AnzMPs;
    kopf.MPBlock.AktMP = 1;
}

void p_ResetZoom(ParArbeit& a)
{
    a.x->Bereich.LetzterBereich = 0.0;
    a.y->Bereich.LetzterBereich = 0.0;
}

void p_MesslinienGeometrieSetzen(ParArbeit& a, int anzMPs, double laenge)
{
    MessKopf_P& kopf = *a.kopf;
    const int k = kopf.LinienKopf_P.LinienNr;
    for (int i = 1; i <= k - 1; ++i)
        p_SetML(a, kopf.LinienKopf_P.LinienNr - 1);
    for (int linie = 2; linie <= MaxLinien; ++linie) {
        p_SetML(a, kopf.LinienKopf_P.LinienNr + 1);
        kopf.MPBlock.Distanz = laenge;
        kopf.MPBlock.AnzMPs = static_cast<Integer>(anzMPs);
        p_ResetML(a);
        kopf.LinienKopf_P.LinienName = QString();
        kopf.LinienKopf_P.Gueltig = 1;
    }
    for (int i = 1; i <= MaxLinien - k; ++i)
        p_SetML(a, kopf.LinienKopf_P.LinienNr - 1);
}

void p_BezugslinieGeometrieSetzen(ParArbeit& a, int anzMPs, double laenge)
{
    MessKopf_P& kopf = *a.kopf;
    const int k = kopf.LinienKopf_P.LinienNr;
    for (int i = 1; i <= k - 1; ++i)
        p_SetML(a, kopf.LinienKopf_P.LinienNr - 1);
    kopf.MPBlock.Distanz = laenge;
    kopf.MPBlock.AnzMPs = static_cast<Integer>(anzMPs);
    p_ResetML(a);
    a.datei->X.Regression_P.Gueltig = 0;
    a.datei->Y.Regression_P.Gueltig = 0;
    kopf.LinienKopf_P.Gueltig = 1;
    for (int i = 1; i <= k - 1; ++i)
        p_SetML(a, kopf.LinienKopf_P.LinienNr + 1);
}

bool p_LinieLesen(const ParArbeit& a, int n, MLSatz_P& satz)
{
    if (n < 1 || n > MaxLinien || !QFileInfo::exists(a.speicherPfad))
        return false;
    ParArbeit b = a;
    b.ml = &satz;
    int anzahl = 0;
    bool gelesen = false;
    SpeicherFehler fehler;
    return satzLesen(b, n, anzahl, gelesen, fehler) && gelesen;
}

void p_SpeicherLoeschen(ParArbeit& a) { QFile::remove(a.speicherPfad); }

} // namespace lunqar
