/*
 * Converts between what a settings dialog shows and the texts the settings store keeps.
 * zeilenBilden turns each table row into a profile entry via gespeicherteForm. dialogZeilen then
 * compares those entries with the ones built at loading and with the file, and picks the rows a
 * save writes. The loading helpers fill DialogWerte through laden, so a box the user does not
 * touch writes back the text it was loaded from.
 */
#include "settings/einstellungs_werte.h"

#include "core/formate.h"
#include "core/profile.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace lunqar {

QString punktText(const QString& text)
{
    QString t = text;
    const qsizetype k = t.indexOf(QLatin1Char(','));
    // Only the first comma is replaced: "1,5" becomes "1.5".
    if (k >= 0)
        t[k] = QLatin1Char('.');
    return t;
}

int ganzzahlBegrenzt(double wert, int min, int max)
{
    // Comparisons with NaN are false, so without this NaN would reach the cast.
    if (std::isnan(wert))
        return min;
    if (wert <= min)
        return min;
    if (wert >= max)
        return max;
    // Under the default rounding mode nearbyint rounds halves to even: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(wert));
}

QString gespeicherteForm(const DialogWerte& w, const SpeicherZeile& z, int massArt)
{
    switch (z.form) {
    // Lists and switches have no box index, so they skip the untouched check below.
    case SpeicherForm::Index:
        return Str(w.liste.value(QString::fromLatin1(z.name)));
    case SpeicherForm::IndexOhneBlank:
        return QString::number(w.liste.value(QString::fromLatin1(z.name)));
    case SpeicherForm::Wahr:
        return WahrText(w.schalter.value(QString::fromLatin1(z.name)));
    default:
        break;
    }
    // Example: a length loaded as "25.4" mm and shown as "1.0" inch is written back as "25.4".
    if (w.unberuehrt(z.feld))
        return w.quelle.value(z.feld);
    const QString t = w.text.value(z.feld);
    switch (z.form) {
    case SpeicherForm::Text:
        return t;
    case SpeicherForm::Zahl:
        return punktText(t);
    case SpeicherForm::Laenge:
    case SpeicherForm::Abweichung:
        // massArt 1 is the imperial system. A length of "2" inches gives 50.8 mm; a deviation of
        // "2" mils gives 0.0508 mm.
        if (massArt != 1)
            return punktText(t);
        // An empty box has no number to convert and stays empty, as in the
        // metric system; readers take it as 0.
        if (t.trimmed().isEmpty())
            return QString();
        return Str(StrToDbl(t) * (z.form == SpeicherForm::Laenge ? 25.4 : 0.0254));
    default:
        return t;
    }
}

std::vector<ProfilEintrag> zeilenBilden(const DialogWerte& w, const std::vector<SpeicherZeile>& tabelle,
                                        bool fensterOffen, int massArt, int messArt)
{
    std::vector<ProfilEintrag> zeilen;
    zeilen.reserve(tabelle.size());
    for (const SpeicherZeile& z : tabelle) {
        // The rows marked nurOhneFenster are dropped only while the window is open.
        if (z.nurOhneFenster && fensterOffen)
            continue;
        zeilen.push_back({z.e->sektionFuer(messArt), QString::fromLatin1(z.e->schluessel),
                          gespeicherteForm(w, z, massArt)});
    }
    return zeilen;
}

std::vector<ProfilEintrag> dialogZeilen(const std::vector<ProfilEintrag>& jetzt,
                                        const std::vector<ProfilEintrag>& geladen, const IniDocument& stand,
                                        const QStringList& zusammen)
{
    // A row counts as changed when geladen holds no row with the same key and exactly the same
    // value text and removal flag.
    const auto geaendert = [&geladen](const ProfilEintrag& e) {
        return std::none_of(geladen.begin(), geladen.end(), [&e](const ProfilEintrag& g) {
            return g.sektion == e.sektion && g.schluessel == e.schluessel && g.wert == e.wert
                   && g.entfernen == e.entfernen;
        });
    };
    const auto inGruppe = [&zusammen](const ProfilEintrag& e) {
        return zusammen.contains(e.schluessel, Qt::CaseInsensitive);
    };
    // One changed row of the group pulls in every row of the group.
    const bool gruppeGeaendert =
        std::any_of(jetzt.begin(), jetzt.end(), [&](const ProfilEintrag& e) { return inGruppe(e) && geaendert(e); });
    std::vector<ProfilEintrag> zeilen;
    for (ProfilEintrag e : jetzt) {
        if (geaendert(e) || (gruppeGeaendert && inGruppe(e))) {
            e.nurErgaenzen = false;
        } else {
            // An unchanged row is skipped when the file already had its key, or when it is a
            // removal. Otherwise it is written with nurErgaenzen set, so it fills only a missing
            // key.
            if (stand.value(e.sektion, e.schluessel) || e.entfernen)
                continue;
            e.nurErgaenzen = true;
        }
        zeilen.push_back(std::move(e));
    }
    return zeilen;
}

QString zahlText(double v)
{
    // Uses 15 significant digits, so 0.1 reads back as "0.1" instead of a long binary expansion.
    return QString::number(v, 'g', 15);
}

QString quelleVon(const QString& gespeichert, double wert)
{
    double v = 0;
    // The stored text is kept only when it parses strictly and equals the value exactly. Example:
    // a distance stored as "50" and held to 100 returns "100".
    if (StrToDblStreng(gespeichert, v) && v == wert)
        return gespeichert;
    return zahlText(wert);
}

void zaehlerLaden(DialogWerte& w, int feld, const QString& gespeichert, int min, int max)
{
    // Example: "3.6" in [2, 250] shows "4", and its source is "4" because 3.6 differs from 4.
    const int n = ganzzahlBegrenzt(StrToDbl(gespeichert), min, max);
    w.laden(feld, QString::number(n), quelleVon(gespeichert, n));
}

void toleranzLaden(DialogWerte& w, int feld, const QString& gespeichert, const QString& format, int massArt,
                   double teiler)
{
    double v = 0;
    // In the imperial system any text goes through StrToDbl and is divided. In the metric system
    // only a strictly parsed number is reformatted.
    if (massArt == 1)
        w.laden(feld, Format(StrToDbl(gespeichert) / teiler, format), gespeichert);
    else if (StrToDblStreng(gespeichert, v))
        w.laden(feld, Format(v, format), gespeichert);
    else
        w.laden(feld, gespeichert, gespeichert);
}

int listenCodeLesen(const QString& gespeichert, int eintraege)
{
    // A list of 3 entries gives codes 0..2: "7" becomes 2, "-1" becomes 0.
    return ganzzahlBegrenzt(StrToDbl(gespeichert), 0, eintraege - 1);
}

} // namespace lunqar
