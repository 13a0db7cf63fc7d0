// Settings saved with nothing changed ask nothing about the open
// measurement's readings, in every settings dialog that asks it: the
// measurement holds readings and was taken with other values than the
// settings hold (a file opened, a change answered No), and OK leaves its
// readings, its geometry, measuring time and mounting as they were. Changed,
// what the readings depend on is asked about as before.
#include "einstellungs_fixture.h"
#include "offene_messung.h"
#include "../parallelism/p_testdaten.h"

#include "core/app_state.h"
#include "core/leerwert.h"
#include "core/offene_fenster.h"
#include "position/ui/form_position.h"
#include "settings/g_einstellungen.h"
#include "settings/p_einstellungen.h"
#include "settings/ui/form_options_g.h"
#include "settings/ui/form_options_h.h"
#include "settings/ui/form_options_o.h"
#include "settings/ui/form_options_p.h"
#include "settings/ui/form_options_t.h"
#include "straightness/mp_positionen.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace lunqar::test {
namespace {

using ui::EinstellungsDialog;

// The open measurement of one dialog's kind, with readings, taken with
// values the settings do not hold.
struct Offen {
    virtual ~Offen() = default;
    virtual std::unique_ptr<EinstellungsDialog> dialog() = 0;
    // What the question protects, as it stands now.
    virtual QString stand() const = 0;
    // The change in the dialog that needs the question.
    virtual void aendern(EinstellungsDialog& d) = 0;
};

struct OffenG : Offen {
    StillesFenster fenster;
    OffenG()
    {
        SharedRecords& r = app().records;
        geradheitMitLesung(r);
        r.GerX.Werte[2] = 0.012;
        fensterAnmelden(MessArt::Geradheit, &fenster);
    }
    ~OffenG() override { fensterAbmelden(MessArt::Geradheit, &fenster); }
    std::unique_ptr<EinstellungsDialog> dialog() override { return std::make_unique<ui::FormOptionsG>(); }
    QString stand() const override
    {
        const SharedRecords& r = app().records;
        return QStringLiteral("%1 MPs %2 mm, code %3, mounting %4, MP 2 %5")
            .arg(r.GerKopf.MPBlock.AnzMPs)
            .arg(r.GerKopf.MPBlock.Distanz)
            .arg(r.GerKopf.KameraPort.Filter.text())
            .arg(r.GerKopf.KameraPort.Montage)
            .arg(r.GerX.Werte[2]);
    }
    void aendern(EinstellungsDialog& d) override { d.feld(GFeld::AnzMPs)->setText("6"); }
};

struct OffenP : Offen {
    ParMessung m{2};
    StillesFenster fenster;
    OffenP()
    {
        EinstellungsDatei::setzen(qEnvironmentVariable("LUNQAR_SETTINGS"));
        m.neu(7, 800.0);
        // The base line measured with one code, the measuring lines set to
        // another: the list shows the base line's, the current one.
        m.kopf.KameraPort.Filter = "1";
        m.kopf.KameraPort.Filter1 = "1";
        m.kopf.KameraPort.FilterN = "3";
        m.kopf.KameraPort.Montage = 1;
        m.kopf.KameraPort.Montage1 = 1;
        m.kopf.KameraPort.MontageN = 2;
        m.x.Werte[1] = 0.01;
        app().AktMessArt = MessArt::Parallelitaet;
        ui::FormOptionsP::arbeit() = [this] { return m.a; };
        fensterAnmelden(MessArt::Parallelitaet, &fenster);
    }
    ~OffenP() override
    {
        ui::FormOptionsP::arbeit() = [] { return parArbeit(); };
        fensterAbmelden(MessArt::Parallelitaet, &fenster);
    }
    std::unique_ptr<EinstellungsDialog> dialog() override { return std::make_unique<ui::FormOptionsP>(); }
    QString stand() const override
    {
        return QStringLiteral("%1 MPs %2 mm, codes %3 %4, mountings %5 %6, MP 1 %7")
            .arg(m.datei.MPBasis.AnzMPs)
            .arg(m.datei.MPBasis.Distanz)
            .arg(m.kopf.KameraPort.Filter1.text(), m.kopf.KameraPort.FilterN.text())
            .arg(m.kopf.KameraPort.Montage1)
            .arg(m.kopf.KameraPort.MontageN)
            .arg(m.x.Werte[1]);
    }
    void aendern(EinstellungsDialog& d) override { d.feld(PFeld::BasisAnz)->setText("9"); }
};

// The position measurement's header: a series of points, taken with a code
// and mounting the settings do not hold.
void positionsKopf()
{
    MessKopf_O& k = app().records.PosKopf;
    k.KameraPort_O.Filter = QStringLiteral("1");
    k.KameraPort_O.Montage = 1;
    k.MessAblauf_O.AnzPunkte = 5;
    k.MessAblauf_O.Countdown = -1;
    k.MessAblauf_O.Intervall = 10;
}

QString positionsStand()
{
    const MessKopf_O& k = app().records.PosKopf;
    return QStringLiteral("code %1, mounting %2, %3 points")
        .arg(k.KameraPort_O.Filter.text())
        .arg(k.KameraPort_O.Montage)
        .arg(k.MessAblauf_O.AnzPunkte);
}

template <typename Dialog>
struct OffenPosition : Offen {
    ui::FormPosition fenster;   // open (its measurement), not shown
    OffenPosition() { positionsKopf(); }
    std::unique_ptr<EinstellungsDialog> dialog() override { return std::make_unique<Dialog>(); }
    QString stand() const override { return positionsStand(); }
    void aendern(EinstellungsDialog& d) override { d.liste(DialogName::Montage)->setCurrentIndex(3); }
};

struct OffenFernsteuerung : Offen {
    StillesFenster fenster;
    OffenFernsteuerung()
    {
        positionsKopf();
        fensterAnmelden(MessArt::Tcp, &fenster);
    }
    ~OffenFernsteuerung() override { fensterAbmelden(MessArt::Tcp, &fenster); }
    std::unique_ptr<EinstellungsDialog> dialog() override { return std::make_unique<ui::FormOptionsT>(); }
    QString stand() const override { return positionsStand(); }
    void aendern(EinstellungsDialog& d) override { d.liste(DialogName::Filter)->setCurrentIndex(4); }
};

struct Fall {
    const char* name;
    std::function<std::unique_ptr<Offen>()> oeffnen;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class UnveraendertGespeichert : public EinstellungsTest, public ::testing::WithParamInterface<Fall> {};

TEST_P(UnveraendertGespeichert, FragtNichtNachDenMesswerten)
{
    standardBaum();
    // The settings hold other values than the measurement was taken with.
    setzen("MessInfo_G", "AnzMPs", "11");
    setzen("MessInfo_G", "Distanz", "2000");
    for (const char* s : {"MessInfo_G", "MessInfo_P", "MessInfo_O"}) {
        setzen(s, "Filter", "3");
        setzen(s, "Montage", "2");
    }
    setzen("Bezugslinie_P", "AnzMPs", "11");
    std::unique_ptr<Offen> offen = GetParam().oeffnen();
    const QString vorher = offen->stand();

    for (int befehl : {EinstellungsDialog::Uebernehmen, EinstellungsDialog::Ok}) {
        SCOPED_TRACE(befehl == EinstellungsDialog::Ok ? "OK" : "apply");
        std::unique_ptr<EinstellungsDialog> d = offen->dialog();
        d->druecken(befehl);
        EXPECT_TRUE(m_msgs.script.boxes.empty()) << m_msgs.script.boxes.front().text.toStdString();
        EXPECT_EQ(m_msgs.script.beeps, 0);
        EXPECT_EQ(offen->stand().toStdString(), vorher.toStdString());
    }

    // A change the readings depend on is asked about; No keeps them.
    std::unique_ptr<EinstellungsDialog> d = offen->dialog();
    offen->aendern(*d);
    m_msgs.script.antworten = {MsgAntwort::No};
    d->druecken(EinstellungsDialog::Ok);
    EXPECT_EQ(m_msgs.script.boxes.size(), 1u);
    EXPECT_EQ(offen->stand().toStdString(), vorher.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Dialoge, UnveraendertGespeichert,
    ::testing::Values(Fall{"Geradheit", [] { return std::unique_ptr<Offen>(new OffenG); }},
                      Fall{"Parallelitaet", [] { return std::unique_ptr<Offen>(new OffenP); }},
                      Fall{"Position", [] { return std::unique_ptr<Offen>(new OffenPosition<ui::FormOptionsO>); }},
                      Fall{"Geraete", [] { return std::unique_ptr<Offen>(new OffenPosition<ui::FormOptionsH>); }},
                      Fall{"Fernsteuerung", [] { return std::unique_ptr<Offen>(new OffenFernsteuerung); }}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lunqar::test
