// A settings dialog's save beside the world: where the file system refuses
// the lock it saves; where the save fails (a full disk, a lock file that is
// no file, another program holding the lock) it says why and stays open with
// the user's entries; and it writes only the rows the user changed, so what
// another program stored meanwhile stays, whatever form the file holds it in.
#include "einstellungs_fixture.h"

#include "common/einstellungs_hindernis.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/einstellungen.h"
#include "core/settings_store.h"
#include "core/sicher_schreiben.h"
#include "core/ui/form_adapt_fehler.h"
#include "instruments/ui/info_box.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/form_options_t.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;

template <class Dialog>
std::unique_ptr<EinstellungsDialog> neu()
{
    return std::make_unique<Dialog>();
}

struct DialogFall {
    const char* name;
    int art;
    std::function<std::unique_ptr<EinstellungsDialog>()> dialog;
    int kommentar;   // a box the dialog stores as typed
    const char* sektion;
    const char* schluessel;
};

const std::vector<DialogFall>& jederDialog()
{
    static const std::vector<DialogFall> f = {
        {"straightness", MessArt::Geradheit, neu<ui::FormOptionsG>, GFeld::Kommentar, "MessInfo_G", "Kommentar"},
        {"parallelism", MessArt::Parallelitaet, neu<ui::FormOptionsP>, PFeld::Kommentar, "MessInfo_P", "Kommentar"},
        {"squareness", MessArt::Rechtwinkligkeit, neu<ui::FormOptionsP>, PFeld::Kommentar, "MessInfo_R", "Kommentar"},
        {"position", MessArt::Position, neu<ui::FormOptionsO>, OFeld::Kommentar, "MessInfo_O", "Kommentar"},
        {"device", MessArt::Geradheit, neu<ui::FormOptionsH>, HFeld::Bezeichnung, "MessInfo_O", "Bezeichnung"},
        {"remote control", MessArt::Tcp, neu<ui::FormOptionsT>, TFeld::Kommentar, "MessInfo_O", "Kommentar"},
    };
    return f;
}

class DialogSpeichern : public EinstellungsTest {
protected:
    QString datei() const { return m_umgebung.einstellungsDatei(); }
    QString sperre() const { return datei() + ".lock"; }
    QByteArray inhalt() const { return readAll(datei()); }
};

// Where the file system refuses the lock (NFS, a mount answering ENOLCK),
// every dialog saves, as before there was a lock.
TEST_F(DialogSpeichern, OhneSperreDesDateisystemsSpeichertJederDialog)
{
    for (const char* art : {"nfs", "enolck"}) {
        for (const DialogFall& f : jederDialog()) {
            SCOPED_TRACE(std::string(art) + " " + f.name);
            ASSERT_TRUE(SettingsStore::deleteTree());
            standardBaum();
            app().AktMessArt = f.art;
            const SperrNaht naht(art);
            const std::unique_ptr<EinstellungsDialog> d = f.dialog();
            d->feld(f.kommentar)->setText(QStringLiteral("gespeichert %1").arg(art));
            d->druecken(EinstellungsDialog::Ok);
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_TRUE(m_msgs.script.boxes.empty());
            EXPECT_EQ(wert(f.sektion, f.schluessel), QStringLiteral("gespeichert %1").arg(art));
        }
    }
}

// A save that cannot be written says so, with its cause, and the dialog
// stays open with what the user typed: OK does not close, apply keeps its
// state, and the file is as it was. Once the cause is gone, the same entries
// are saved.
TEST_F(DialogSpeichern, EinFehlgeschlagenesSpeichernSagtWarumUndDerDialogBleibtOffen)
{
    struct Hindernis {
        const char* name;
        std::function<void(const QString& sperre)> setzen;
        std::function<QString(const QString& datei)> grund;
    };
    const Hindernis hindernisse[] = {
        {"disk full", [](const QString&) { SetzeSchreibHaken([](qint64 n) { return n / 3; }); },
         [](const QString& datei) { return DicText(8706) + "\r\n" + datei; }},
        {"lock file a FIFO",
         [](const QString& s) {
             QFile::remove(s);
             ::mkfifo(QFile::encodeName(s).constData(), 0600);
         },
         [](const QString& datei) { return DicText(8703) + "\r\n" + datei + ".lock"; }},
    };
    standardBaum();
    for (const Hindernis& h : hindernisse) {
        for (const DialogFall& f : jederDialog()) {
            SCOPED_TRACE(std::string(h.name) + " " + f.name);
            app().AktMessArt = f.art;
            const std::unique_ptr<EinstellungsDialog> d = f.dialog();
            const QString getippt = QStringLiteral("%1 %2").arg(h.name, f.name);
            d->feld(f.kommentar)->setText(getippt);
            const QByteArray vorher = inhalt();
            h.setzen(sperre());
            const bool uebernehmen = d->befehl(EinstellungsDialog::Uebernehmen)->isEnabled();
            for (const auto befehl : {EinstellungsDialog::Uebernehmen, EinstellungsDialog::Ok}) {
                m_msgs.script.boxes.clear();
                d->druecken(befehl);
                ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
                EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8700));
                EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8701) + "\r\n\r\n" + h.grund(datei()));
                EXPECT_NE(d->result(), QDialog::Accepted);
                EXPECT_EQ(d->feld(f.kommentar)->text(), getippt);
                EXPECT_EQ(d->befehl(EinstellungsDialog::Uebernehmen)->isEnabled(), uebernehmen);
                EXPECT_EQ(inhalt(), vorher);
            }
            SetzeSchreibHaken(nullptr);
            QFile::remove(sperre());
            m_msgs.script.boxes.clear();
            d->druecken(EinstellungsDialog::Ok);
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_TRUE(m_msgs.script.boxes.empty());
            EXPECT_EQ(wert(f.sektion, f.schluessel), getippt);
        }
    }
}

// The info box likewise: it stays open with the three values typed.
TEST_F(DialogSpeichern, DieInfoBoxDieNichtSpeichernKannBleibtOffen)
{
    standardBaum();
    ui::InfoBox box;
    box.firma()->setText(QStringLiteral("Muster AG"));
    box.serie()->setText(QStringLiteral("4711"));
    box.intensitaet()->setText(QStringLiteral("77"));
    app().ErstStart = -1;
    const QByteArray vorher = inhalt();
    SetzeSchreibHaken([](qint64) { return qint64(0); });
    box.ok();
    SetzeSchreibHaken(nullptr);
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8701) + "\r\n\r\n" + DicText(8706) + "\r\n" + datei());
    EXPECT_NE(box.result(), QDialog::Accepted);
    EXPECT_EQ(box.firma()->text(), "Muster AG");
    EXPECT_EQ(app().ErstStart, -1);   // the transmitter's values may still be typed
    EXPECT_EQ(inhalt(), vorher);
    box.ok();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(wert("LunqarInfo", "FirmaName"), "Muster AG");
    EXPECT_EQ(wert("LunqarInfo", "NormInt_Laser"), "77");
}

// The distance-meter switch writes at its click: one that could not be
// written says why and goes back.
TEST_F(DialogSpeichern, DerDistanzmesserSchalterDerNichtGespeichertWurdeGehtZurueck)
{
    standardBaum();
    for (const int art : {int(MessArt::Geradheit), int(MessArt::Position)}) {
        SCOPED_TRACE(art);
        app().AktMessArt = art;
        m_msgs.script.boxes.clear();
        const std::unique_ptr<EinstellungsDialog> d =
            art == MessArt::Position ? neu<ui::FormOptionsO>() : neu<ui::FormOptionsH>();
        QAbstractButton* schalter = d->schalter(DialogName::Disto);
        ASSERT_NE(schalter, nullptr);
        ASSERT_FALSE(schalter->isChecked());
        SetzeSchreibHaken([](qint64) { return qint64(0); });
        schalter->click();
        SetzeSchreibHaken(nullptr);
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8700));
        EXPECT_FALSE(schalter->isChecked());
        EXPECT_EQ(wert("LunqarInfo", "DistoON"), "0");
    }
}

// The adaptation-error dialog stores the longer time it offers: one that
// cannot be stored is not taken (the window keeps its time), the dialog says
// why and stays open; accepted again once the disk has room, it is stored.
TEST_F(DialogSpeichern, DerAdaptFehlerDialogNimmtKeineZeitDieNichtGespeichertWurde)
{
    standardBaum();
    struct Fall {
        const Einstellung* zeit;
        int art;
        const char* sektion;
    };
    for (const Fall& f : {Fall{&E::G::MessZeitMax, -1, "MessInfo_G"},
                          Fall{&E::P::MessZeitMax, int(MessArt::Rechtwinkligkeit), "MessInfo_R"}}) {
        SCOPED_TRACE(f.sektion);
        m_msgs.script.boxes.clear();
        const QString vorher = wert(f.sektion, "MessZeitMax");
        ui::FormAdaptFehlerG::Werte w;
        w.genauX = w.genauY = 0.004;
        w.limitX = w.limitY = 0.002;
        w.zeitMax = 10;
        w.zeitMaxEinstellung = f.zeit;
        w.art = f.art;
        ui::FormAdaptFehlerG d(w);
        ASSERT_TRUE(d.knopf(0)->isEnabled());
        const QString vorschlag = QString::number(d.vorschlag());
        ASSERT_NE(vorschlag, vorher);
        SetzeSchreibHaken([](qint64) { return qint64(0); });
        d.knopf(0)->click();
        SetzeSchreibHaken(nullptr);
        ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
        EXPECT_EQ(m_msgs.script.boxes[0].titel, DicText(8700));
        EXPECT_EQ(m_msgs.script.boxes[0].text, DicText(8701) + "\r\n\r\n" + DicText(8706) + "\r\n" + datei());
        EXPECT_FALSE(d.angenommen());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(wert(f.sektion, "MessZeitMax"), vorher);
        d.knopf(0)->click();
        EXPECT_TRUE(d.angenommen());
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(wert(f.sektion, "MessZeitMax").trimmed(), vorschlag);
    }
}

// Another program holds the lock longer than the program waits: the save
// gives up after one bounded wait (the lock asked for again every 2 ms for
// 2 s, so no more than kSperrFrist / 2 + 1 times: the dialog's save is one
// write, never a second wait) while the lock is still held, and names it;
// the dialog stays open. Once the lock is free, OK saves at the first ask.
TEST_F(DialogSpeichern, EineFremdeSperreLaesstDenDialogOffen)
{
    standardBaum();
    app().AktMessArt = MessArt::Geradheit;
    ui::FormOptionsG d;
    d.feld(GFeld::XGesamt)->setText(QStringLiteral("0.050"));
    const QByteArray vorher = inhalt();
    {
        const FremdeSperre fremd(sperre());
        ASSERT_TRUE(fremd.gehalten());
        const int versuche = SettingsStore::sperrVersuche();
        d.druecken(EinstellungsDialog::Ok);
        EXPECT_GT(SettingsStore::sperrVersuche() - versuche, 1);
        EXPECT_LE(SettingsStore::sperrVersuche() - versuche, kSperrFrist / 2 + 1);
        EXPECT_FALSE(sperreFrei(sperre()));
    }
    ASSERT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(m_msgs.script.boxes[0].text,
              DicText(8701) + "\r\n\r\n" + DicFormat(8702, {"2"}) + "\r\n" + sperre());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(inhalt(), vorher);
    const int versuche = SettingsStore::sperrVersuche();
    const int schreibvorgaenge = SettingsStore::schreibvorgaenge();
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(SettingsStore::sperrVersuche() - versuche, 1);
    EXPECT_EQ(SettingsStore::schreibvorgaenge() - schreibvorgaenge, 1);
    EXPECT_EQ(wert("Toleranz_G", "XGesamt"), "0.050");
}

// Rows the user did not touch are not written, whatever form the file holds
// them in: another program sets the decimals to 0.000 and a port search
// stores port and baud rate while the dialog is open (the default tree holds
// "2" where a dialog writes " 2"); the dialog's save of its comment keeps
// them all, and writes that comment.
TEST_F(DialogSpeichern, UnberuehrteZeilenBehaltenWasEinAndererSchrieb)
{
    for (const DialogFall& f : jederDialog()) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(SettingsStore::deleteTree());
        standardBaum();
        ASSERT_EQ(wert("LunqarInfo", "NKStellen"), "2");
        ASSERT_EQ(wert("LunqarInfo", "BaudRate"), "2");
        app().AktMessArt = f.art;
        const std::unique_ptr<EinstellungsDialog> d = f.dialog();
        // The other writers, between opening and saving.
        ASSERT_TRUE(ProfileSchreiben({{"LunqarInfo", "NKStellen", "3"}}));
        ASSERT_TRUE(ProfileSchreiben({{"LunqarInfo", "PortNr", "7"}, {"LunqarInfo", "BaudRate", "1"}}));
        ASSERT_TRUE(ProfileSchreiben({{"LunqarInfo", "DistoBaudRate", "1"}, {"MessInfo_G", "Filter", "4"}}));
        d->feld(f.kommentar)->setText(QStringLiteral("nur das"));
        d->druecken(EinstellungsDialog::Ok);
        ASSERT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(wert(f.sektion, f.schluessel), "nur das");
        EXPECT_EQ(wert("LunqarInfo", "NKStellen"), "3");
        EXPECT_EQ(wert("LunqarInfo", "PortNr"), "7");
        EXPECT_EQ(wert("LunqarInfo", "BaudRate"), "1");
        EXPECT_EQ(wert("LunqarInfo", "DistoBaudRate"), "1");
        EXPECT_EQ(wert("MessInfo_G", "Filter"), "4");
    }
}

// A row the user did change is written in the dialog's form, also where it
// only differs in form from what another program stored meanwhile.
TEST_F(DialogSpeichern, EineGeaenderteZeileWirdGeschrieben)
{
    standardBaum();
    app().AktMessArt = MessArt::Geradheit;
    ui::FormOptionsG d;
    ASSERT_TRUE(ProfileSchreiben({{"LunqarInfo", "NKStellen", "1"}}));
    QComboBox* stellen = d.liste(DialogName::AnzStellen);
    stellen->setCurrentIndex(stellen->findData(3));
    ASSERT_EQ(stellen->currentData().toInt(), 3);
    d.druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(wert("LunqarInfo", "NKStellen"), " 3");
}

// With the multi-segment mode off, a plan that comes out whole follows the
// line's points; one that does not is stored as none: its counts leave the
// file, and ticking the mode computes them afresh.
TEST_F(DialogSpeichern, OhneMehrsegmentModusKeinPlanDerNichtAufgeht)
{
    struct Fall {
        const char* punkte;
        const char* m;   // nullptr: no plan stored
    };
    const Fall faelle[] = {{"22", "12"}, {"21", nullptr}, {"20", "11"}};
    standardBaum();
    app().AktMessArt = MessArt::Geradheit;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.punkte);
        setzen("MessInfo_G", "QVS_ON", "0");
        setzen("MessInfo_G", "AnzMPs", "30");
        setzen("MessInfo_G", "AnzSegment", "2");
        setzen("MessInfo_G", "AnzMP_Segment", "16");
        setzen("MessInfo_G", "AnzMP_Ueberlappung", "2");
        ui::FormOptionsG d;
        d.feld(GFeld::AnzMPs)->setText(QString::fromLatin1(f.punkte));
        d.druecken(EinstellungsDialog::Ok);
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(m_msgs.script.boxes.empty());
        EXPECT_EQ(wert("MessInfo_G", "AnzMPs"), f.punkte);
        if (f.m) {
            EXPECT_EQ(wert("MessInfo_G", "AnzSegment"), "2");
            EXPECT_EQ(wert("MessInfo_G", "AnzMP_Segment"), f.m);
            EXPECT_EQ(wert("MessInfo_G", "AnzMP_Ueberlappung"), "2");
        } else {
            for (const char* k : {"AnzSegment", "AnzMP_Segment", "AnzMP_Ueberlappung"})
                EXPECT_EQ(wert("MessInfo_G", k), "<none>") << k;
        }
    }
}

} // namespace
} // namespace lunqar::test
