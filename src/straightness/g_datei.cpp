#include "core/leerwert.h"
#include "straightness/g_datei.h"

#include "core/datei_lesen.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/messwerte.h"
#include "straightness/g_auswertung.h"
#include "core/sicher_schreiben.h"

#include <algorithm>
#include <cmath>

namespace lunqar {

namespace {

constexpr qint64 LaengeAktuell = DateiSatz_G::DiskGroesse;

// Where the fields of an older record lie (bytes from the start; -1 = the
// layout has no such field). Rows that start a run of fields name its first.
struct AlteLage {
    GDateiVersion version;
    qint64 laenge;
    int n;              // highest index of Werte and Z
    int versionText;
    int achseX, achseY;
    int anzeige, dateiStand, druck;
    int kameraPort;     // the whole 24-byte block from V5.02 on, the 12-byte one in V5.01
    int distoPort;
    int firmaPfad, messTexte;
    int nkStellen;      // NKStellen, Messart, REF1, REF2
    int offsetMP;
    int sFak;
    int aktMP, distanz, anzMPs, z, mpAbstand, zOffset;
    int adapt;
};

constexpr AlteLage AlteLagen[] = {
    {GDateiVersion::V501, 3231, 101, -1, 0, 922, 1844, 1856, 1902, 1910, -1, 1922, 2094, 2359, -1, 2367,
     2369, 2371, 2379, 2381, 3197, -1, 3205},
    {GDateiVersion::V502, 3243, 101, -1, 0, 922, 1844, 1856, 1902, 1910, -1, 1934, 2106, 2371, -1, 2379,
     2381, 2383, 2391, 2393, 3209, -1, 3217},
    {GDateiVersion::V550, 5643, 201, -1, 0, 1722, 3444, 3456, 3502, 3510, -1, 3534, 3706, 3971, -1, 3979,
     3981, 3983, 3991, 3993, 5609, -1, 5617},
    {GDateiVersion::V602, 5676, 201, 0, 8, 1730, 3452, 3464, 3510, 3518, 3542, 3559, 3731, 3996, -1, 4004,
     4006, 4008, 4016, 4018, 5634, 5642, 5650},
    {GDateiVersion::V613, 5678, 201, 0, 8, 1730, 3452, 3464, 3510, 3518, 3542, 3559, 3731, 3996, 4004, 4006,
     4008, 4010, 4018, 4020, 5636, 5644, 5652},
};

// The shortest file of this kind: a shorter one is no layout at all.
constexpr qint64 KuerzesteLaenge = [] {
    qint64 k = LaengeAktuell;
    for (const auto& l : AlteLagen)
        k = std::min(k, l.laenge);
    return k;
}();

const AlteLage* lageFuer(GDateiVersion v)
{
    for (const auto& l : AlteLagen)
        if (l.version == v)
            return &l;
    return nullptr;
}

template <class R>
void leseBlock(const QByteArray& daten, int offset, R& ziel)
{
    BinLeser l(daten, offset);
    ziel.lesen(l);
}

qint16 leseI16(const QByteArray& daten, int offset)
{
    BinLeser l(daten, offset);
    return l.i16();
}

double leseF64(const QByteArray& daten, int offset)
{
    BinLeser l(daten, offset);
    return l.f64();
}

template <std::size_t N>
void leseText(const QByteArray& daten, int offset, FestText<N>& ziel)
{
    BinLeser l(daten, offset);
    l.text(ziel);
}

// One axis block of an older layout: Werte(0..n), Bereich, StatBlock_G.
void leseAlteAchse(const QByteArray& daten, int offset, int nAlt, MPFeld& werte, Bereich& bereich,
                   StatBlock_G& stat)
{
    BinLeser l(daten, offset);
    for (int i = 0; i <= nAlt; ++i)
        werte[static_cast<std::size_t>(i)] = l.f64();
    bereich.lesen(l);
    stat.lesen(l);
}

bool setzeGrund(int* grundText, int nr)
{
    if (grundText)
        *grundText = nr;
    return false;
}

QString titelFehler(const char* prozedur, int nummer)
{
    return FehlerTitel(QLatin1String(prozedur), nummer);
}

QString titelFenster()
{
    return DicText(8020);
}

// The MP count of a series as the file holds it: it must name an index of
// the arrays.
bool zaehlerGueltig(double w0, int grenze)
{
    return w0 >= 0.0 && w0 <= grenze; // NaN fails both
}

} // namespace

GDateiVersion g_VersionAusLaenge(qint64 laenge)
{
    if (laenge == LaengeAktuell)
        return GDateiVersion::Aktuell;
    for (const auto& l : AlteLagen)
        if (l.laenge == laenge)
            return l.version;
    return GDateiVersion::Unbekannt;
}

QString g_VersionsText(GDateiVersion v)
{
    switch (v) {
    case GDateiVersion::V501: return QStringLiteral("V5.01");
    case GDateiVersion::V502: return QStringLiteral("V5.02");
    case GDateiVersion::V550: return QStringLiteral("V5.50");
    case GDateiVersion::V602: return QStringLiteral("V6.02");
    case GDateiVersion::V613: return QStringLiteral("V6.13");
    default: return {};
    }
}

QString SatzKorrektur::text(int anzMPs) const
{
    QStringList texte;
    if (zaehler)
        texte << DicFormat(GDateiText::WerteUeberLinie,
                           {QString::number(anzMPs), QString::number(xAnzahl), QString::number(yAnzahl)});
    if (indexe)
        texte << DicText(GDateiText::IndexKorrigiert);
    return texte.join(QStringLiteral("\r\n"));
}

SatzBefund g_SatzPruefen(DateiSatz_G& satz, SatzKorrektur* korrektur)
{
    MessKopf_G& k = satz.MessKopf_G;
    const int n = k.MPBlock.AnzMPs;
    if (!zaehlerGueltig(satz.X.Werte[0], MaxMPs) || !zaehlerGueltig(satz.Y.Werte[0], MaxMPs) || n < 2 ||
        n > MaxMPs)
        return SatzBefund::Unbrauchbar;

    SatzKorrektur kor;
    kor.xAnzahl = satz.X.Werte[0];
    kor.yAnzahl = satz.Y.Werte[0];
    // The counts stay as the file holds them: they decide what is a reading
    // (core/messwerte.h), and what the record holds past them is written
    // back as it was read. Only a reading the file counted past the line's
    // MP count, which is never shown, is news for the user; a count below
    // the MP count (a line the distance meter lengthened) is no news.
    kor.zaehler = MesswerteUeberLinie(satz.X.Werte, n) || MesswerteUeberLinie(satz.Y.Werte, n);

    bool korrigiert = false;
    auto aufLinie = [n](int mp) { return mp >= 1 && mp <= n; };
    if (!aufLinie(k.REF1) || !aufLinie(k.REF2)) {
        k.REF1 = 1;
        k.REF2 = static_cast<Integer>(n);
        korrigiert = true;
    }
    if (!aufLinie(k.MPBlock.AktMP)) {
        k.MPBlock.AktMP = 1;
        korrigiert = true;
    }
    if (k.OffsetMP != -1 && !aufLinie(k.OffsetMP)) {
        k.OffsetMP = -1;
        korrigiert = true;
    }
    kor.indexe = korrigiert;
    if (korrektur)
        *korrektur = kor;
    return korrigiert || kor.zaehler ? SatzBefund::Korrigiert : SatzBefund::Gut;
}

bool g_SatzAusBytes(const QByteArray& daten, DateiSatz_G& ziel, int* grundText, SatzKorrektur* korrektur)
{
    DateiSatz_G neu;
    if (!neu.lesen(daten))
        return setzeGrund(grundText, 0);
    if (g_SatzPruefen(neu, korrektur) == SatzBefund::Unbrauchbar)
        return setzeGrund(grundText, GDateiText::MPAnzahlUngueltig);
    ziel = std::move(neu);
    return true;
}

bool g_SatzKonvertieren(const QByteArray& daten, DateiSatz_G& ziel, int* grundText, SatzKorrektur* korrektur)
{
    const AlteLage* l = lageFuer(g_VersionAusLaenge(daten.size()));
    if (!l)
        return setzeGrund(grundText, 0);

    // Everything the old record lacks starts from a defined state.
    DateiSatz_G neu;
    neu.X.Werte.fill(LeerWert);
    neu.Y.Werte.fill(LeerWert);
    MessKopf_G& k = neu.MessKopf_G;
    k.OffsetMP = -1;
    k.MPBlock.ZOffset = LeerWert;
    k.DistoPort.DistoON = 0;

    MPFeld xAlt{}, yAlt{};
    leseAlteAchse(daten, l->achseX, l->n, xAlt, neu.X.Bereich, neu.X.StatBlock_G);
    leseAlteAchse(daten, l->achseY, l->n, yAlt, neu.Y.Bereich, neu.Y.StatBlock_G);
    MPFeld zAlt{};
    for (int i = 0; i <= l->n; ++i)
        zAlt[static_cast<std::size_t>(i)] = leseF64(daten, l->z + 8 * i);

    // The old record is taken whole, counts included: what lies past the
    // X count (the points a line the distance meter lengthened holds past
    // it, their positions) is carried as it was and, as in a current file,
    // the counts decide what is a reading.
    if (!zaehlerGueltig(xAlt[0], l->n))
        return setzeGrund(grundText, GDateiText::MPAnzahlZuGross);
    for (int i = 0; i <= l->n; ++i) {
        neu.X.Werte[i] = xAlt[i];
        neu.Y.Werte[i] = yAlt[i];
        k.MPBlock.Z[i] = zAlt[i];
    }

    if (l->versionText >= 0)
        leseText(daten, l->versionText, neu.Version);
    leseBlock(daten, l->anzeige, k.AnzeigeSchalter_G);
    leseBlock(daten, l->dateiStand, k.DateiStand);
    leseBlock(daten, l->druck, k.DruckSchalter_G);
    if (l->version == GDateiVersion::V501) {
        // The oldest port block has no baud rate: 12 bytes.
        BinLeser r(daten, l->kameraPort);
        KameraPort& p = k.KameraPort;
        p.PortNr = r.i16();
        r.text(p.KameraID);
        p.Montage = r.i16();
        r.text(p.Filter);
        p.Montage1 = r.i16();
        p.MontageN = r.i16();
        r.text(p.Filter1);
        r.text(p.FilterN);
        p.BaudRate = "115200,N,8,1";
    } else {
        leseBlock(daten, l->kameraPort, k.KameraPort);
    }
    if (l->distoPort >= 0)
        leseBlock(daten, l->distoPort, k.DistoPort);
    leseBlock(daten, l->firmaPfad, k.FirmaPfad);
    leseBlock(daten, l->messTexte, k.MessTexte);
    k.NKStellen = leseI16(daten, l->nkStellen);
    k.Messart = leseI16(daten, l->nkStellen + 2);
    k.REF1 = leseI16(daten, l->nkStellen + 4);
    k.REF2 = leseI16(daten, l->nkStellen + 6);
    if (l->offsetMP >= 0)
        k.OffsetMP = leseI16(daten, l->offsetMP);
    k.SFak = leseI16(daten, l->sFak);
    k.MPBlock.AktMP = leseI16(daten, l->aktMP);
    k.MPBlock.Distanz = leseF64(daten, l->distanz);
    k.MPBlock.AnzMPs = leseI16(daten, l->anzMPs);
    k.MPBlock.MPAbstand = leseF64(daten, l->mpAbstand);
    if (l->zOffset >= 0)
        k.MPBlock.ZOffset = leseF64(daten, l->zOffset);
    leseBlock(daten, l->adapt, k.AdaptParameter);

    if (g_SatzPruefen(neu, korrektur) == SatzBefund::Unbrauchbar)
        return setzeGrund(grundText, GDateiText::MPAnzahlUngueltig);
    // A converted measurement differs from its file: it is marked modified
    // in the record the caller takes over, so closing it asks to save.
    k.DateiStand.Geaendert = -1;
    ziel = std::move(neu);
    return true;
}

DateiSatz_G g_SatzAusMessung(const AchsDaten_G& x, const AchsDaten_G& y, const MessKopf_G& kopf)
{
    DateiSatz_G s;
    s.Version = DateiVersion;
    s.X = AchsDatei_G::aus(x);
    s.Y = AchsDatei_G::aus(y);
    s.MessKopf_G = kopf;
    return s;
}

QByteArray g_SatzBytes(const DateiSatz_G& satz)
{
    return satz.schreiben();
}

bool g_DateiSpeichern(const GerArbeit& arbeit, QString& pfad, bool textExport, const GSegmente* segmente,
                      const char* prozedur)
{
    while (pfad.endsWith(QLatin1Char(' ')))
        pfad.chop(1);
    DateiSatz_G& datei = *arbeit.datei;
    datei = g_SatzAusMessung(*arbeit.x, *arbeit.y, *arbeit.kopf);
    SchreibFehler f;
    if (!SicherSchreiben(pfad, g_SatzBytes(datei), &f)) {
        Warnung(titelFehler(prozedur, f.nummer), DicText(1102) + QStringLiteral("\r\n") + f.meldung());
        return false;
    }
    if (textExport)
        g_AsciiDateiSpeichern(arbeit, pfad + QLatin1Char('$'), segmente);
    return true;
}

bool g_DateiKonvertieren(const QString& pfad, DateiSatz_G& datei)
{
    // No known version is longer than the current record; read no more.
    const DateiInhalt d = DateiLesen(pfad, LaengeAktuell);
    return d.befund == LeseBefund::Gelesen && g_SatzKonvertieren(d.bytes, datei);
}

QString g_UmwandelnFrage(GDateiVersion version)
{
    return DicFormat(8728, {g_VersionsText(version)});
}

namespace {

// No known version is longer than the current record, or shorter than the
// oldest: a longer file is too large, a shorter one (an empty one among
// them) too short, and neither is read or asked about.
DateiInhalt lesen(const QString& pfad)
{
    return DateiLesen(pfad, LaengeAktuell, LaengeAktuell, KuerzesteLaenge);
}

// What g_DateiLaden does with the bytes it read.
LadeBefund ausInhalt(const GerArbeit& arbeit, const QString& pfad, const DateiInhalt& inhalt, const char* prozedur,
                     AltesFormat altesFormat, GDateiVersion* gefunden)
{
    if (inhalt.befund != LeseBefund::Gelesen) {
        Warnung(titelFehler(prozedur, LeseFehlerNummer(inhalt)),
                DicText(1101) + QStringLiteral("\r\n") + LeseFehlerText(pfad, inhalt));
        return LadeBefund::Abgelehnt;
    }
    const QByteArray& daten = inhalt.bytes;
    const GDateiVersion version = g_VersionAusLaenge(inhalt.laenge);
    if (gefunden)
        *gefunden = version;
    QString msgText = DicText(8401);

    if (version == GDateiVersion::Unbekannt) {
        Warnung(titelFehler(prozedur, 0),
                DicText(1101) + QStringLiteral("\r\n") + DicFormat(8001, {pfad, msgText}));
        return LadeBefund::Abgelehnt;
    }

    int grund = 0;
    SatzKorrektur korrektur;
    DateiSatz_G neu;
    if (version == GDateiVersion::Aktuell) {
        if (!g_SatzAusBytes(daten, neu, &grund, &korrektur)) {
            Warnung(titelFehler(prozedur, 0), DicText(1101) + QStringLiteral("\r\n")
                                                  + DicFormat(8001, {pfad, grund ? DicText(grund) : msgText}));
            return LadeBefund::Abgelehnt;
        }
    } else {
        // An older version is converted only when the caller says so; a
        // declined conversion is not an error and shows nothing.
        if (altesFormat == AltesFormat::Melden)
            return LadeBefund::Umwandeln;
        if (altesFormat == AltesFormat::Ablehnen)
            return LadeBefund::Abgelehnt;
        // Not the question again: what could not be converted, and why.
        if (!g_SatzKonvertieren(daten, neu, &grund, &korrektur)) {
            Warnung(titelFehler(prozedur, 0),
                    DicFormat(8729, {g_VersionsText(version)}) + QStringLiteral("\r\n")
                        + DicFormat(8001, {pfad, grund ? DicText(grund) : DicText(1101)}));
            return LadeBefund::Abgelehnt;
        }
        arbeit.kopf->DateiStand.Geaendert = -1;
    }

    // Index fields reset, or readings counted past the line: the user is
    // told so.
    if (const QString text = korrektur.text(neu.MessKopf_G.MPBlock.AnzMPs); !text.isEmpty())
        Warnung(titelFenster(), text);
    *arbeit.datei = std::move(neu);
    return LadeBefund::Geladen;
}

} // namespace

bool g_DateiLadenMitFrage(const GerArbeit& arbeit, const QString& pfad,
                          const std::function<bool(const QString& titel, const QString& text)>& frage,
                          const char* prozedur)
{
    // Read once: the bytes the question was asked about are the bytes
    // converted, whatever becomes of the file while the question is open
    // (another program may replace it, with a file of another version or
    // none at all).
    const DateiInhalt inhalt = lesen(pfad);
    GDateiVersion version = GDateiVersion::Unbekannt;
    LadeBefund b = ausInhalt(arbeit, pfad, inhalt, prozedur, AltesFormat::Melden, &version);
    if (b == LadeBefund::Umwandeln) {
        const bool ja = frage && frage(DicText(8020), g_UmwandelnFrage(version));
        b = ausInhalt(arbeit, pfad, inhalt, prozedur, ja ? AltesFormat::Umwandeln : AltesFormat::Ablehnen, nullptr);
    }
    return b == LadeBefund::Geladen;
}

LadeBefund g_DateiLaden(const GerArbeit& arbeit, const QString& pfad, const char* prozedur, AltesFormat altesFormat,
                        GDateiVersion* gefunden)
{
    return ausInhalt(arbeit, pfad, lesen(pfad), prozedur, altesFormat, gefunden);
}

} // namespace lunqar
