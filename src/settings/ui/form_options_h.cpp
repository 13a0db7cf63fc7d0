#include "settings/ui/form_options_h.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/offene_fenster.h"
#include "core/profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace lunqar::ui {

namespace {

QString d(int n)
{
    return DicText(n);
}

QString dp(int n)
{
    return DicText(n) + QLatin1Char(':');
}

} // namespace

void distoSchalterGeklickt(bool an, qint16& kopfFlag)
{
    if (an) {
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("DistoON"), QStringLiteral("-1"));
        meldungen().msgBox(QStringLiteral("To connect Disto-BT please restart WIN-LUNQAR Software"),
                           MsgStil::Exclamation | MsgStil::OkOnly, QStringLiteral("DISTO  -  ON"));
    } else {
        PutProfile(QStringLiteral("LunqarInfo"), QStringLiteral("DistoON"), QStringLiteral("0"));
        kopfFlag = 0;
    }
}

FormOptionsH::FormOptionsH(QWidget* parent) : EinstellungsDialog(8000, 5750, parent)
{
    setObjectName(QStringLiteral("FormOptionsH"));
    positionOffen_ = offenesFenster(MessArt::Position) != nullptr;
    aufbauen();
    // The two instrument switches show what is stored; setting them here runs
    // no click action, so a stored "on" neither writes nor shows anything.
    schalter(HName::Disto)->setChecked(IstWahr(GetProfile(QStringLiteral("LunqarInfo"), QStringLiteral("DistoON"),
                                                           QStringLiteral("0"))));
    schalter(HName::V3)->setChecked(IstWahr(GetProfile(QStringLiteral("LunqarInfo"),
                                                       QStringLiteral("LaserPowerControl"), QStringLiteral("0"))));
    setCaptions();
    laden();
}

void FormOptionsH::aufbauen()
{
    using namespace HFeld;
    tabLeiste(0, 0, 7692, 4700);
    QWidget* allgemein = seiteAnlegen(QStringLiteral("TabAllgemein"));
    QWidget* hardware = seiteAnlegen(QStringLiteral("TabHardware"));
    befehleAnlegen(4920, 3600, 5040, 6480);

    const std::pair<int, const char*> texte[] = {{Firma, "lblFirmaname"}, {Bezeichnung, "lblBezeichnung"},
                                                 {Pfad, "lblPfad"}, {Bediener, "lblBediener"},
                                                 {Kommentar, "lblKommentar"}};
    double t = 360;
    for (auto [feld, name] : texte) {
        beschriftung(allgemein, QString::fromLatin1(name), 240, t + 30, 1900, 255);
        feldAnlegen(feld, allgemein, 2300, t, 5000);
        t += 540;
    }
    feld(Firma)->setEnabled(false);
    beschriftung(allgemein, QStringLiteral("LblCheckAscii"), 240, t + 60, 1900, 255);
    pruefkastenAnlegen(HName::Ascii, allgemein, 2300, t + 60, 300);

    QGroupBox* ger = rahmen(hardware, QStringLiteral("FrmGeraet"), 240, 120, 7210, 1110);
    beschriftung(ger, QStringLiteral("lblPortNr"), 150, 330, 900, 255);
    feldAnlegen(PortNr, ger, 1050, 300, 500);
    listeAnlegen(HName::BpS, ger, 1700, 300, 1500, {{BaudText(0), 0}, {BaudText(1), 1}, {BaudText(2), 2}});
    beschriftung(ger, QStringLiteral("lblFilter"), 150, 750, 1500, 255);
    std::vector<std::pair<QString, int>> filter;
    for (int i = 0; i <= 4; ++i)
        filter.push_back({FilterText(QString::number(i)), i});
    listeAnlegen(HName::Filter, ger, 1700, 720, 2150, filter);
    beschriftung(ger, QStringLiteral("lblMontage"), 3400, 330, 1100, 255);
    listeAnlegen(HName::Montage, ger, 4500, 300, 1800,
                 {{BefestigungText(0), 0}, {BefestigungText(1), 1}, {BefestigungText(2), 2}, {BefestigungText(3), 3}});
    montageBildAnlegen(ger, 6450, 250, 650, 650);

    QGroupBox* v3 = rahmen(hardware, QStringLiteral("FrmLUNQAR_V3"), 240, 1320, 7210, 1335);
    beschriftung(v3, QStringLiteral("LbLV3On"), 150, 360, 1800, 255, QStringLiteral("LaserAutoPower:"));
    pruefkastenAnlegen(HName::V3, v3, 2000, 360, 300);
    beschriftung(v3, QStringLiteral("LblV3PortNr"), 2400, 360, 700, 255, QStringLiteral("PortNr:"));
    feldAnlegen(LevelPortNr, v3, 3100, 330, 500);
    listeAnlegen(HName::V3Bps, v3, 3750, 330, 1500, {{BaudText(HLevelBaudIndex), HLevelBaudIndex}});
    beschriftung(v3, QStringLiteral("LblSerialNr"), 150, 840, 1500, 255, QStringLiteral("LUNQAR Serie-Nr."));
    feldAnlegen(Seriennummer, v3, 1700, 810, 1200);
    beschriftung(v3, QStringLiteral("LblNomPower"), 3100, 840, 1400, 255, QStringLiteral("Nominal LaserP"));
    feldAnlegen(NormInt, v3, 4550, 810, 600);
    beschriftung(v3, QStringLiteral("LblProz"), 5200, 840, 300, 255, QStringLiteral("%"));

    QGroupBox* disto = rahmen(hardware, QStringLiteral("FrmDisto"), 240, 2760, 7210, 1335);
    beschriftung(disto, QStringLiteral("LblDistoOn"), 150, 360, 1800, 255);
    pruefkastenAnlegen(HName::Disto, disto, 2000, 360, 300);
    beschriftung(disto, QStringLiteral("LblDistoPort"), 2400, 360, 700, 255);
    feldAnlegen(DistoPortNr, disto, 3100, 330, 500);
    listeAnlegen(HName::DistoBps, disto, 3750, 330, 1500, {{BaudText(HDistoBaudIndex), HDistoBaudIndex}});
    beschriftung(disto, QStringLiteral("lblDistoIntervall"), 150, 840, 2700, 255);
    feldAnlegen(DistoIntervall, disto, 3100, 810, 500);
    beschriftung(disto, QStringLiteral("LblDistoTim"), 3650, 840, 400, 255, QStringLiteral("ea."));
}

void FormOptionsH::setCaptions()
{
    using namespace HFeld;
    setWindowTitle(d(2037) + QStringLiteral(": ") + d(505));
    tabs()->setTabText(0, d(2220));
    tabs()->setTabText(1, d(2222));
    tabs()->setTabToolTip(0, d(2225));
    tabs()->setTabToolTip(1, d(2227));
    const auto setze = [this](const char* name, const QString& text, const QString& tipp = {}) {
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(text);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(text);
            if (!tipp.isEmpty())
                w->setToolTip(tipp);
        }
    };
    setze("FrmLUNQAR_V3", d(2238));
    setze("FrmGeraet", d(2203));
    setze("FrmDisto", d(2239));
    setze("lblFirmaname", dp(3005));
    setze("lblBezeichnung", dp(3044));
    setze("lblPfad", dp(3007));
    setze("lblBediener", dp(3008));
    setze("lblKommentar", dp(3009));
    setze("lblPortNr", dp(3045), d(3039));
    setze("LblDistoOn", dp(2233));
    setze("LblDistoPort", dp(3045), d(3039));
    setze("lblFilter", dp(3013));
    setze("lblMontage", dp(3014));
    setze("lblDistoIntervall", dp(3076));
    setze("LblCheckAscii", d(3019), d(3036));
    feld(PortNr)->setToolTip(d(3039));
    feld(Seriennummer)->setToolTip(d(3110));
    feld(LevelPortNr)->setToolTip(d(3039));
    feld(NormInt)->setToolTip(d(3111));
    feld(DistoPortNr)->setToolTip(d(3039));
    feld(DistoIntervall)->setToolTip(d(3076));
    schalter(HName::Ascii)->setToolTip(d(3036));
    liste(HName::Filter)->setToolTip(d(3040));
    liste(HName::Montage)->setToolTip(d(3041));
    montageBild()->setToolTip(d(3041));
    for (const char* n : {HName::BpS, HName::DistoBps, HName::V3Bps})
        liste(QString::fromLatin1(n))->setToolTip(d(3024));

    if (positionOffen_) {
        for (int i : {PortNr, DistoPortNr, DistoIntervall}) {
            feld(i)->setEnabled(false);
            feld(i)->hide();
        }
        for (const char* n : {HName::BpS, HName::DistoBps, HName::V3Bps}) {
            liste(QString::fromLatin1(n))->setEnabled(false);
            liste(QString::fromLatin1(n))->hide();
        }
        for (const char* n : {"lblPortNr", "lblDistoIntervall", "LblDistoTim", "LblDistoPort", "LblV3PortNr"})
            findChild<QLabel*>(QString::fromLatin1(n))->hide();
        // The transmitter's settings are not written while the position
        // measurement is open, so they cannot be edited either.
        schalter(HName::V3)->setEnabled(false);
        for (int i : {LevelPortNr, Seriennummer, NormInt})
            feld(i)->setEnabled(false);
    }
}

void FormOptionsH::laden()
{
    DialogWerte w = hLaden();
    // The switches keep what the load step gave them.
    w.schalter.remove(HName::Disto);
    w.schalter.remove(HName::V3);
    werteSetzen(w);
    schalter(HName::Disto)->setEnabled(true);
    befehl(Uebernehmen)->setText(d(3096));
    befehl(Abbrechen)->setText(d(3053));
    befehl(Ok)->setText(d(3054));
    befehl(Uebernehmen)->setEnabled(false);
    befehl(Abbrechen)->setEnabled(true);
    befehl(Ok)->setEnabled(false);
}

void FormOptionsH::showEvent(QShowEvent* e)
{
    EinstellungsDialog::showEvent(e);
    if (erstAufruf_) {
        erstAufruf_ = false;
        befehl(Abbrechen)->setFocus(Qt::OtherFocusReason);
    }
}

bool FormOptionsH::hatPruefung(int index) const
{
    return hHatPruefung(index);
}

bool FormOptionsH::feldPruefen(int index, bool)
{
    QLineEdit* e = feld(index);
    if (!e || !hHatPruefung(index) || !e->isEnabled())
        return true;
    QString text = e->text();
    const bool ok = hFeldPruefen(index, text);
    e->setText(text);
    return ok;
}

void FormOptionsH::geklickt(const QString& name, bool an)
{
    if (name == QLatin1String(HName::Disto))
        distoSchalterGeklickt(an, app().records.GerKopf.DistoPort.DistoON);
}

void FormOptionsH::speichern()
{
    const DialogWerte w = werte();
    if (positionOffen_)
        hPositionAnwenden(w.liste.value(HName::Filter), w.liste.value(HName::Montage), {});
    ProfileSchreiben(zeilenBilden(w, hSpeicherTabelle(), positionOffen_, app().MassArt));
}

} // namespace lunqar::ui
