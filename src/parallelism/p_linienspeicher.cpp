#include "parallelism/p_linienspeicher.h"

#include "core/datei_fehler.h"
#include "core/leerwert.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/messwerte.h"
#include "core/sicher_schreiben.h"
#include "parallelism/p_auswertung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunqar {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An error of the store: the number and description for the box.
struct SpeicherFehler {
    int nr = 0;
    QString text;
};

// The description names the store: the user may need to free its disk.
SpeicherFehler fehlerVon(const ParArbeit& a, int nr, int e, DateiSchritt schritt = DateiSchritt::Unbestimmt)
{
    return {nr, DicFormat(8001, {QDir::toNativeSeparators(a.speicherPfad), DateiFehlerText(e, schritt)})};
}

// A descriptor of the store, closed when it goes.
struct Offen {
    int fd = -1;
    Offen() = default;
    Offen(const Offen&) = delete;
    Offen& operator=(const Offen&) = delete;
    ~Offen()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens the store for one operation. To write, it is made empty where it is
// missing. To read, it is opened for reading only, so a store on a drive
// that has become read-only still gives back its lines, and a store not made
// yet holds no line (fehlt; nothing is made on disk); a store whose folder
// is gone is an error, as the lines stored there are.
bool oeffnen(const ParArbeit& a, bool schreiben, Offen& offen, SpeicherFehler& fehler, bool* fehlt = nullptr)
{
    if (fehlt)
        *fehlt = false;
    const QByteArray pfad = QFile::encodeName(a.speicherPfad);
    offen.fd = schreiben ? ::open(pfad.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)
                         : ::open(pfad.constData(), O_RDONLY | O_CLOEXEC);
    if (offen.fd >= 0)
        return true;
    const int e = errno;
    if (!schreiben && e == ENOENT && fehlt && QFileInfo(QFileInfo(a.speicherPfad).absolutePath()).isDir()) {
        *fehlt = true;
        return true;
    }
    fehler = fehlerVon(a, static_cast<int>(QFileDevice::OpenError), e);
    return false;
}

// The store's length in records (0 for a store not made yet).
bool zaehlen(const ParArbeit& a, int& anzahl, SpeicherFehler& fehler)
{
    anzahl = 0;
    if (a.speicherPfad.isEmpty())
        return true; // no store: no line stored
    Offen offen;
    bool fehlt = false;
    if (!oeffnen(a, false, offen, fehler, &fehlt))
        return false;
    if (fehlt)
        return true;
    struct stat st {};
    if (::fstat(offen.fd, &st) != 0) {
        fehler = fehlerVon(a, static_cast<int>(QFileDevice::ReadError), errno);
        return false;
    }
    anzahl = p_SatzAnzahl(st.st_size);
    return true;
}

// The bytes of record n of an open store; read past QFile, so a read error
// comes back as the system's error (else 0). The last record of a store cut
// short reads with zeros for what is missing.
int satzBytes(int fd, int n, QByteArray& daten)
{
    daten = QByteArray(MLSatzGroesse, '\0');
    qint64 fertig = 0;
    while (fertig < MLSatzGroesse) {
        const ssize_t k = ::pread(fd, daten.data() + fertig, size_t(MLSatzGroesse - fertig),
                                  off_t(n - 1) * MLSatzGroesse + fertig);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return errno;
        if (k == 0)
            break;
        fertig += k;
    }
    return 0;
}

// Record n of an open store into satz.
bool satzAusOffen(const ParArbeit& a, int fd, int n, MLSatz_P& satz, SpeicherFehler& fehler)
{
    QByteArray daten;
    if (const int e = satzBytes(fd, n, daten)) {
        fehler = fehlerVon(a, static_cast<int>(QFileDevice::ReadError), e);
        return false;
    }
    if (!satz.lesen(daten)) {
        fehler = {static_cast<int>(QFileDevice::ReadError), QStringLiteral("Bad record")};
        return false;
    }
    return true;
}

// A damaged record is read without an error (gelesen false), and named in
// beschaedigt so the caller can say that its line starts new.
bool satzLesen(const ParArbeit& a, int n, int& anzahl, bool& gelesen, SpeicherFehler& fehler,
               bool* beschaedigt = nullptr)
{
    gelesen = false;
    anzahl = 0;
    if (a.speicherPfad.isEmpty())
        return true;
    Offen offen;
    bool fehlt = false;
    if (!oeffnen(a, false, offen, fehler, &fehlt))
        return false;
    if (fehlt)
        return true; // nothing stored yet: the line comes up new
    struct stat st {};
    if (::fstat(offen.fd, &st) != 0) {
        fehler = fehlerVon(a, static_cast<int>(QFileDevice::ReadError), errno);
        return false;
    }
    anzahl = p_SatzAnzahl(st.st_size);
    if (n < 1 || anzahl < n)
        return true; // no such record: the line comes up new
    MLSatz_P satz;
    if (!satzAusOffen(a, offen.fd, n, satz, fehler))
        return false;
    // Zeros where a record should be (a store cut short, or written past its
    // end) or a damaged record are no line.
    if (p_LinieRichten(satz, n).befund != LinienBefund::Gut) {
        if (beschaedigt)
            *beschaedigt = true;
        return true;
    }
    *a.ml = satz;
    gelesen = true;
    return true;
}

// Whether record n of the store holds these bytes already. Read only: a
// drive that has become read-only still answers.
bool schonGespeichert(const ParArbeit& a, int n, const QByteArray& daten)
{
    Offen offen;
    SpeicherFehler fehler;
    bool fehlt = false;
    if (!oeffnen(a, false, offen, fehler, &fehlt) || fehlt)
        return false;
    struct stat st {};
    if (::fstat(offen.fd, &st) != 0 || p_SatzAnzahl(st.st_size) < n)
        return false;
    QByteArray gespeichert;
    return satzBytes(offen.fd, n, gespeichert) == 0 && gespeichert == daten;
}

bool satzSchreiben(const ParArbeit& a, int n, SpeicherFehler& fehler)
{
    if (n < 1 || n > MaxLinien) {
        fehler = {static_cast<int>(QFileDevice::WriteError), QStringLiteral("Bad record number")};
        return false;
    }
    // A line stored as it is needs no write: switching, printing and saving
    // store the current line first, and on a drive that has become
    // read-only the lines not changed since still go.
    const QByteArray daten = a.ml->schreiben();
    if (schonGespeichert(a, n, daten))
        return true;
    Offen offen;
    if (!oeffnen(a, true, offen, fehler))
        return false;
    // Written past QFile's buffer, so the system's own error comes back (a
    // full disk is told as such). What the disk took of a record it refused
    // stays: a part of a record is no line, and the current line stays in
    // the live records.
    qint64 fertig = 0;
    while (fertig < daten.size()) {
        const ssize_t k = ::pwrite(offen.fd, daten.constData() + fertig, size_t(daten.size() - fertig),
                                   off_t(n - 1) * MLSatzGroesse + fertig);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0) {
            const int e = k < 0 ? errno : ENOSPC;
            fehler = fehlerVon(a, DiskVoll(e) ? FehlerDiskVoll : static_cast<int>(QFileDevice::WriteError), e,
                               DateiSchritt::Schreiben);
            return false;
        }
        fertig += k;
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

int p_SatzAnzahl(qint64 laenge)
{
    if (laenge <= 0)
        return 0;
    const double k = std::nearbyint(static_cast<double>(laenge) / static_cast<double>(MLSatzGroesse));
    return k > 32767.0 ? 32767 : static_cast<int>(k);
}

void p_LinieSetzen(ParArbeit& a, int n, const MLSatz_P* satz)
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
    if (satz) {
        a.x->Werte = satz->X;
        a.y->Werte = satz->Y;
        kopf.MPBlock = satz->MPBlock;
        kopf.LinienKopf_P = satz->LinienKopf_P;
    }
}

bool p_GetML(ParArbeit& a, int n)
{
    p_LinieSetzen(a, n, nullptr);
    int anzahl = 0;
    bool gelesen = false;
    bool beschaedigt = false;
    SpeicherFehler fehler;
    if (!satzLesen(a, n, anzahl, gelesen, fehler, &beschaedigt)) {
        p_FehlerBox(QStringLiteral("p_GetML"), fehler.nr, DicNr(1101), fehler.text);
        return false;
    }
    // The line is current all the same, as a new line: the user is told, and
    // every caller goes on as on a line not stored yet.
    if (beschaedigt)
        p_FehlerBox(QStringLiteral("p_GetML"), static_cast<int>(QFileDevice::ReadError), DicNr(1101),
                    DicFormat(8643, {QString::number(n)}));
    if (gelesen)
        p_LinieSetzen(a, n, a.ml);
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
    if (a.speicherPfad.isEmpty())
        return false;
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
        if (a.speicherPfad.isEmpty())
            ergebnis = n == a.kopf->LinienKopf_P.LinienNr; // no store: the current line stays
        else if (MLDateiPosOK(a, n) && p_PutML(a))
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
    while (kopf.LinienKopf_P.LinienNr > 1 && p_SetML(a, kopf.LinienKopf_P.LinienNr - 1)) {
    }
    // A step that fails (no store, a store error shown) ends the walk: the
    // line it stays on is not a measuring line to reset.
    for (int linie = 2; linie <= MaxLinien; ++linie) {
        if (kopf.LinienKopf_P.LinienNr != linie - 1 || !p_SetML(a, linie))
            break;
        kopf.MPBlock.Distanz = laenge;
        kopf.MPBlock.AnzMPs = static_cast<Integer>(anzMPs);
        p_ResetML(a);
        kopf.LinienKopf_P.LinienName = QString();
        kopf.LinienKopf_P.Gueltig = 1;
    }
    while (kopf.LinienKopf_P.LinienNr > k && p_SetML(a, kopf.LinienKopf_P.LinienNr - 1)) {
    }
}

void p_BezugslinieGeometrieSetzen(ParArbeit& a, int anzMPs, double laenge)
{
    MessKopf_P& kopf = *a.kopf;
    const int k = kopf.LinienKopf_P.LinienNr;
    while (kopf.LinienKopf_P.LinienNr > 1 && p_SetML(a, kopf.LinienKopf_P.LinienNr - 1)) {
    }
    if (kopf.LinienKopf_P.LinienNr != 1)
        return; // the reference line could not be reached: no other line is reset
    kopf.MPBlock.Distanz = laenge;
    kopf.MPBlock.AnzMPs = static_cast<Integer>(anzMPs);
    p_ResetML(a);
    a.datei->X.Regression_P.Gueltig = 0;
    a.datei->Y.Regression_P.Gueltig = 0;
    kopf.LinienKopf_P.Gueltig = 1;
    while (kopf.LinienKopf_P.LinienNr < k && p_SetML(a, kopf.LinienKopf_P.LinienNr + 1)) {
    }
}

LinienPruefung p_LinieRichten(MLSatz_P& satz, int n)
{
    LinienPruefung p;
    p.linie = n;
    p.anzMPs = satz.MPBlock.AnzMPs;
    p.xAnzahl = satz.X[0];
    p.yAnzahl = satz.Y[0];
    p.nummer = satz.LinienKopf_P.LinienNr;
    // A count must name an element of the arrays (NaN fails both tests).
    const auto zaehlOk = [](double w0) { return w0 >= 0.0 && w0 <= MaxMPs; };
    if (p.anzMPs < 2 || p.anzMPs > MaxMPs)
        p.befund = LinienBefund::MPAnzahl;
    else if (!zaehlOk(p.xAnzahl) || !zaehlOk(p.yAnzahl))
        p.befund = LinienBefund::WerteAnzahl;
    else if (p.nummer < 1 || p.nummer > MaxLinien)
        p.befund = LinienBefund::Nummer;
    if (p.befund != LinienBefund::Gut)
        return p;

    // The counts stay as the record holds them: they decide what is a
    // reading (core/messwerte.h), and what the record holds past them is
    // carried and written back as it was read. Only a reading the record
    // counted past the line's MP count, which is never shown, is news for
    // the user.
    p.werteUeberLinie = MesswerteUeberLinie(satz.X, p.anzMPs) || MesswerteUeberLinie(satz.Y, p.anzMPs);
    if (p.nummer != n) {
        satz.LinienKopf_P.LinienNr = static_cast<Integer>(n);
        p.nummerAngeglichen = true;
    }
    return p;
}

QString p_LinienText(const LinienPruefung& p)
{
    const QString linie = QString::number(p.linie);
    switch (p.befund) {
    case LinienBefund::MPAnzahl:
        return DicFormat(8644, {linie, QString::number(p.anzMPs)});
    case LinienBefund::WerteAnzahl: {
        const bool x = !(p.xAnzahl >= 0.0 && p.xAnzahl <= MaxMPs);
        return DicFormat(8645, {linie, x ? QStringLiteral("X") : QStringLiteral("Y"),
                                QString::number(x ? p.xAnzahl : p.yAnzahl)});
    }
    case LinienBefund::Nummer:
        return DicFormat(8646, {linie, QString::number(p.nummer)});
    case LinienBefund::Gut:
        break;
    }
    QStringList texte;
    if (p.werteUeberLinie)
        texte << DicFormat(8648, {linie, QString::number(p.anzMPs), QString::number(p.xAnzahl),
                                  QString::number(p.yAnzahl)});
    if (p.nummerAngeglichen)
        texte << DicFormat(8647, {linie, QString::number(p.nummer)});
    return texte.join(kCrLf);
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

bool p_AlleLinienLesen(const ParArbeit& a, QList<MLSatz_P>& linien, int* fehlerNr, QString* fehlerText)
{
    linien.clear();
    SpeicherFehler fehler;
    auto fehlschlag = [&] {
        linien.clear();
        if (fehlerNr)
            *fehlerNr = fehler.nr;
        if (fehlerText)
            *fehlerText = fehler.text;
        return false;
    };
    if (a.speicherPfad.isEmpty())
        return true;
    Offen offen;
    bool fehlt = false;
    if (!oeffnen(a, false, offen, fehler, &fehlt))
        return fehlschlag();
    if (fehlt)
        return true;
    struct stat st {};
    if (::fstat(offen.fd, &st) != 0) {
        fehler = fehlerVon(a, static_cast<int>(QFileDevice::ReadError), errno);
        return fehlschlag();
    }
    const int anzahl = p_SatzAnzahl(st.st_size);
    if (anzahl > MaxLinien) {
        fehler = {0, QDir::toNativeSeparators(a.speicherPfad) + kCrLf + DicText(1197)};
        return fehlschlag();
    }
    for (int n = 1; n <= anzahl; ++n) {
        MLSatz_P satz;
        if (!satzAusOffen(a, offen.fd, n, satz, fehler))
            return fehlschlag();
        // A line that is no line would be left out or shown empty: the
        // caller wants every line as it is, or none.
        if (p_LinieRichten(satz, n).befund != LinienBefund::Gut) {
            fehler = {static_cast<int>(QFileDevice::ReadError),
                      DicFormat(8001, {QDir::toNativeSeparators(a.speicherPfad), DicFormat(8746, {QString::number(n)})})};
            return fehlschlag();
        }
        linien << satz;
    }
    return true;
}

void p_SpeicherLoeschen(ParArbeit& a)
{
    if (!a.speicherPfad.isEmpty())
        QFile::remove(a.speicherPfad);
}

} // namespace lunqar
