#include "parallelism/p_datei.h"

#include "core/datei_lesen.h"
#include "core/einstellungen.h"
#include "core/dictionary.h"
#include "core/formate.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/sicher_schreiben.h"
#include "parallelism/p_ascii.h"
#include "parallelism/p_auswertung.h"

#include <cmath>

namespace lunqar {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Texts of the file checks that the loader reports beside 1101.
constexpr int TextMPAnzahl = DicNr(1196);   // an MP count or line number out of range
constexpr int TextZuVieleLinien = DicNr(1197); // more than 26 lines

// A line has at least two MPs, as the line store wants of every line record:
// a block with fewer would start a line the store refuses once it is stored.
bool mpBlockOk(const MPBlock& b) { return b.AnzMPs >= 2 && b.AnzMPs <= MaxMPs; }

QString ohneBlanks(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QString artMaske(int aktMessArt) { return aktMessArt == 3 ? QStringLiteral("*.R") : QStringLiteral("*.P"); }

// The box of a file that could not be read: missing, no regular file (a
// folder, a FIFO), longer or shorter than any of its kind, or refused by the
// system.
void leseFehler(const QString& routine, int textNr, const QString& pfad, const DateiInhalt& d)
{
    p_FehlerBox(routine, LeseFehlerNummer(d), textNr, LeseFehlerText(pfad, d));
}

} // namespace

P_Pruefung p_DateiPruefen(const QByteArray& datei, QByteArray& linien, DateiSatz_P& satz,
                          QList<LinienPruefung>* befunde)
{
    if (datei.size() != DateiSatzGroesse)
        return P_Pruefung::FalscheLaenge;
    DateiSatz_P neu;
    if (!neu.lesen(datei))
        return P_Pruefung::FalscheLaenge;
    if (!mpBlockOk(neu.MessKopf_P.MPBlock) || !mpBlockOk(neu.MPBasis) || !mpBlockOk(neu.MPMess))
        return P_Pruefung::KopfUngueltig;
    // The line that was current at saving becomes current again after loading.
    const Integer aktuell = neu.MessKopf_P.LinienKopf_P.LinienNr;
    if (aktuell < 1 || aktuell > MaxLinien)
        return P_Pruefung::KopfUngueltig;
    // The lines are counted as the store counts them, to the nearest whole
    // record: a file shorter than half a record holds no line at all.
    if (p_SatzAnzahl(linien.size()) == 0)
        return P_Pruefung::KeineLinien;
    if (linien.size() % MLSatzGroesse != 0)
        return P_Pruefung::LinienUnvollstaendig;
    const qsizetype anzahl = linien.size() / MLSatzGroesse;
    if (anzahl > MaxLinien)
        return P_Pruefung::ZuVieleLinien;
    QByteArray gerichtet = linien;
    QList<LinienPruefung> gemeldet;
    for (qsizetype k = 0; k < anzahl; ++k) {
        const QByteArray satzBytes = linien.mid(k * MLSatzGroesse, MLSatzGroesse);
        MLSatz_P ml;
        if (!ml.lesen(satzBytes))
            return P_Pruefung::LinieUngueltig;
        const LinienPruefung p = p_LinieRichten(ml, static_cast<int>(k + 1));
        if (p.befund != LinienBefund::Gut) {
            if (befunde)
                *befunde = {p};
            return P_Pruefung::LinieUngueltig;
        }
        if (const QByteArray richtig = ml.schreiben(); richtig != satzBytes)
            gerichtet.replace(k * MLSatzGroesse, MLSatzGroesse, richtig);
        if (p.melden())
            gemeldet << p;
    }
    linien = gerichtet;
    if (befunde)
        *befunde = gemeldet;
    satz = std::move(neu);
    return P_Pruefung::Ok;
}

bool p_DateiSpeichern(ParArbeit& a, QString& pfad)
{
    const QString routine = QStringLiteral("p_DateiSpeichern");
    pfad = ohneBlanks(pfad);
    const QString linienPfad = pfad + QLatin1Char('1');

    // Without a store no line is kept, and a measurement is its lines.
    if (a.speicherPfad.isEmpty()) {
        p_FehlerBox(routine, 0, DicNr(1102), DicText(8641));
        return false;
    }
    // The current line goes into the store first. A failure has shown its
    // box: the lines in the store are then not the measurement's, and the old
    // pair stays as it was.
    if (!p_PutML(a))
        return false;

    a.datei->X.Bereich = a.x->Bereich;
    a.datei->X.StatBlock_P = a.x->StatBlock_P;
    a.datei->Y.Bereich = a.y->Bereich;
    a.datei->Y.StatBlock_P = a.y->StatBlock_P;
    a.datei->MessKopf_P = *a.kopf;

    // The file stores the measurement as saved: not modified.
    DateiSatz_P satz = *a.datei;
    satz.MessKopf_P.DateiStand.Geaendert = 0;
    const QByteArray datei = satz.schreiben();

    // The line file is a copy of the whole records of the store. A store that
    // cannot be read, or whose records would not load again (a length that is
    // not whole records, no line, a damaged record), fails the save before
    // anything is written: the old pair stays as it was.
    DateiInhalt gelesen = DateiLesen(a.speicherPfad, (MaxLinien + 1) * MLSatzGroesse);
    if (gelesen.befund != LeseBefund::Gelesen) {
        leseFehler(routine, DicNr(1102), a.speicherPfad, gelesen);
        return false;
    }
    QByteArray linien = std::move(gelesen.bytes);
    DateiSatz_P probe;
    QList<LinienPruefung> linienBefund;
    const P_Pruefung befund = p_DateiPruefen(datei, linien, probe, &linienBefund);
    if (befund != P_Pruefung::Ok) {
        QString t = a.speicherPfad + kCrLf + DicText(DicNr(1107));
        if (befund == P_Pruefung::ZuVieleLinien)
            t += kCrLf + DicText(TextZuVieleLinien);
        else if (befund == P_Pruefung::LinieUngueltig && !linienBefund.isEmpty())
            t = a.speicherPfad + kCrLf + p_LinienText(linienBefund.front());
        else if (befund == P_Pruefung::LinieUngueltig || befund == P_Pruefung::KopfUngueltig)
            t += kCrLf + DicText(TextMPAnzahl);
        p_FehlerBox(routine, 0, DicNr(1102), t);
        return false;
    }

    // Both are written completely, then the line file is put in place first,
    // so that a measurement file is never newer than its lines.
    SchreibFehler f;
    if (!SicherSchreiben({{linienPfad, linien}, {pfad, datei}}, &f)) {
        p_FehlerBox(routine, f.nummer, DicNr(1102), f.meldung());
        return false;
    }

    const QString ascii = einstellungText(E::AsciiDatei);
    if (StrToDbl(ascii) == -1.0)
        p_AsciiDateiSpeichern(a, pfad + QLatin1Char('$'));
    return true;
}

LadeBefund p_DateiLaden(ParArbeit& a, const QString& pfad)
{
    const QString routine = QStringLiteral("p_DateiLaden");
    const QString linienPfad = pfad + QLatin1Char('1');

    // Only a file of one record loads, and there is no other layout: a
    // longer one is too large, a shorter one (an empty one among them) too
    // short, named so before its line file is looked at.
    const DateiInhalt gelesen = DateiLesen(pfad, DateiSatzGroesse, DateiSatzGroesse, DateiSatzGroesse);
    if (gelesen.befund != LeseBefund::Gelesen) {
        leseFehler(routine, DicNr(1101), pfad, gelesen);
        return LadeBefund::Abgelehnt;
    }
    const QByteArray& datei = gelesen.bytes;

    // The box of a refused file: the error number 0, text 1101, the path of
    // the file at fault (the measurement file or its line file) and what is
    // wrong.
    auto abgelehnt = [&](const QString& welche, const QString& was, int zusatz) {
        QString t = welche + kCrLf + was;
        if (zusatz != 0)
            t += kCrLf + DicText(zusatz);
        p_FehlerBox(routine, 0, DicNr(1101), t);
        return LadeBefund::Abgelehnt;
    };
    auto linienBox = [&](const QString& was, int zusatz) { return abgelehnt(linienPfad, was, zusatz); };
    // Not a file of this kind, or one without lines: text 1106 names the
    // kind's file pattern.
    const QString keineMessdatei = DicFormat(1106, {artMaske(a.aktMessArt)});

    // A line file of one line more than a file may hold is refused as such
    // (text 1197); a longer one is too large, a missing one is named with its
    // own path, as is something there that is no file.
    DateiInhalt linienGelesen = DateiLesen(linienPfad, (MaxLinien + 1) * MLSatzGroesse);
    if (linienGelesen.befund != LeseBefund::Gelesen) {
        leseFehler(routine, DicNr(1101), linienPfad, linienGelesen);
        return LadeBefund::Abgelehnt;
    }
    QByteArray linien = std::move(linienGelesen.bytes);

    DateiSatz_P satz;
    QList<LinienPruefung> linienBefund;
    switch (p_DateiPruefen(datei, linien, satz, &linienBefund)) {
    case P_Pruefung::Ok:
        break;
    case P_Pruefung::FalscheLaenge: {
        // DateiLesen hands on no shorter record; named as it names one.
        DateiInhalt kurz;
        kurz.befund = LeseBefund::ZuKurz;
        kurz.laenge = datei.size();
        leseFehler(routine, DicNr(1101), pfad, kurz);
        return LadeBefund::Abgelehnt;
    }
    case P_Pruefung::KopfUngueltig:
        p_FehlerBox(routine, 0, DicNr(1101), pfad + kCrLf + DicText(TextMPAnzahl));
        return LadeBefund::Abgelehnt;
    case P_Pruefung::KeineLinien:
        return linienBox(keineMessdatei, 0);
    case P_Pruefung::LinienUnvollstaendig:
        return linienBox(DicText(1107), 0);
    case P_Pruefung::ZuVieleLinien:
        return linienBox(DicText(1107), TextZuVieleLinien);
    case P_Pruefung::LinieUngueltig:
        // What is wrong, and with which line.
        if (!linienBefund.isEmpty()) {
            p_FehlerBox(routine, 0, DicNr(1101), linienPfad + kCrLf + p_LinienText(linienBefund.front()));
            return LadeBefund::Abgelehnt;
        }
        return linienBox(DicText(1107), TextMPAnzahl);
    }

    // The file was read; what failed is writing its lines into the store
    // (a full or read-only drive, or no store at all).
    int nr = 0;
    QString text;
    if (!p_GeprueftUebernehmen(a, std::move(satz), linien, &nr, &text)) {
        p_FehlerBox(routine, nr, DicNr(1102), text);
        return LadeBefund::Abgelehnt;
    }
    // Lines that count readings past their MP count, or were set to their
    // place, are loaded so; the user hears it.
    if (!linienBefund.isEmpty()) {
        QStringList texte{linienPfad};
        for (const LinienPruefung& p : linienBefund)
            texte << p_LinienText(p);
        Warnung(ArtLunqarTitel(a.aktMessArt), texte.join(kCrLf));
    }
    return LadeBefund::Geladen;
}

bool p_GeprueftUebernehmen(ParArbeit& a, DateiSatz_P satz, const QByteArray& linien, int* fehlerNr,
                           QString* fehlerText)
{
    if (a.speicherPfad.isEmpty()) {
        if (fehlerNr)
            *fehlerNr = 0;
        if (fehlerText)
            *fehlerText = DicText(8641);
        return false;
    }
    // Replace the store in one step, then the records.
    SchreibFehler f;
    if (!SicherSchreiben(a.speicherPfad, linien, &f)) {
        if (fehlerNr)
            *fehlerNr = f.nummer;
        if (fehlerText)
            *fehlerText = f.meldung();
        return false;
    }
    *a.datei = std::move(satz);
    a.x->Bereich = a.datei->X.Bereich;
    a.x->StatBlock_P = a.datei->X.StatBlock_P;
    a.y->Bereich = a.datei->Y.Bereich;
    a.y->StatBlock_P = a.datei->Y.StatBlock_P;
    return true;
}

} // namespace lunqar
