#pragma once
// What the two windows on the position series (the position window and the
// environment analysis) do alike: the scatter in its frame, the receiver's
// connection with the standard status bar, the poll tick (the start it asks
// for is the window's), going online, the key latch, the close's first step,
// the hand-over of the ports, the current point and a click into the scatter.
// Both register as the open window of the position kind.
#include "core/einstellungen.h"
#include "core/ui/messfenster.h"
#include "instruments/ui/instrument_verbindung.h"
#include "position/position_zyklus.h"

#include <QHash>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenuBar;
class QToolBar;

namespace lunqar::ui {

class StreuDiagramm;
class TwipsKlient;

class ReihenFenster : public MessFenster {
    Q_OBJECT
public:
    // --- commands ---------------------------------------------------------------
    virtual void tasteGedrueckt(const QString& key) = 0;   // tbrPosition by key
    // M_ZQKOnline: the receiver (and what the settings switch on) opened; a
    // key line held at the start drops the request and waits for it.
    virtual void onlineGehen();
    void simulationGehen();                       // M_ZQKSimulation
    // The display brought up to date; -1 marks the measurement modified.
    virtual void aktualisieren(int flag) = 0;
    void setAktuellerMP(int schritt);
    void diagrammNeuZeichnen();
    void diagrammGeklickt(double x, double y);

    // --- state, for the main window and the tests -------------------------------
    bool eingerichtet() const { return einrichtungBegonnen() && anzeigeBereit_; }
    QString tastenstatus() const { return tastenstatus_; }
    bool istOnline() const { return verbindung_->istOnline(); }
    QAction* menue(const QString& name) const { return menues_.value(name); }
    QAction* knopf(const QString& key) const { return knoepfe_.value(key); }
    QLabel* panel(const QString& name) const;     // by object name
    QString infoIcon() const { return verbindung_->infoIcon(); }
    const InstrumentVerbindung& verbindung() const { return *verbindung_; }
    StreuDiagramm* streu() const { return streu_; }

signals:
    // A reading was appended (its number in the series).
    void punktAngehaengt(int punkt);

protected:
    ReihenFenster(OUhr uhr, QWidget* parent);

    void pollingTick() override;
    void tasteLoslassen() override;
    // A request waits or a continuous run is under way: measuring keys
    // pressed meanwhile are not taken (MessFenster::messTaste).
    bool misst() const override;
    void nachSchliessAnfrage() override;
    void instrumenteWiederOnline() override;
    // What the poll's request asks for, within the tick's transaction.
    virtual void starten(OStart s) = 0;

    // The window's frame (MessFenster::rahmenAnlegen) with the grey client
    // area of both windows.
    TwipsKlient* grauerRahmen(double breite, double hoehe);
    // The frame of the diagram (design 0, 480, 12730 x 7930 twips), the
    // sunken pnlXY_ in it and the scatter (streuBreite wide) in that; the
    // frame is returned.
    QFrame* diagrammAnlegen(QWidget* client, double streuBreite);
    // The receiver's connection on the standard status bar, with the menu
    // marks of online and simulation and the key line; an carries what is
    // the window's own (messungBeenden, distoAus, kanal). The distance meter
    // is the header's when mitDisto.
    void verbindungAnlegen(QWidget* client, InstrumentVerbindung::Anschluss an, bool mitDisto);
    // The captions of the menu entries both windows have.
    void menueTexte();
    // The receiver's ID, port and speed from the settings into the header.
    void empfaengerEinstellungen();
    // The request of a key (OAnfrage), latched for the key-press time.
    void anfrage(const QString& status);
    // A measuring key's request: J or Q of a run in progress ends it at once,
    // as the receiver's key does; any other key is not taken while the window
    // measures or the request before it waits.
    void messAnfrage(const QString& status);
    void setInfoIcon(const QString& key) { verbindung_->setInfoIcon(key); }

    static MessKopf_O& kopf();                    // the position header
    // Colours of the value panels.
    static constexpr quint32 Rot = 0xFF0000;
    static constexpr quint32 Gruen = 0x00FF00;
    static constexpr quint32 Gelb = 0xFFFF00;
    static constexpr quint32 Weiss = 0xFFFFFF;

    static void reiheVollMelden();
    static void zeigerZurueck();

    QMenuBar* menuBar_ = nullptr;
    QToolBar* tbr_ = nullptr;
    QHash<QString, QAction*> menues_;
    QHash<QString, QAction*> knoepfe_;
    QFrame* pnlXY_ = nullptr;
    StreuDiagramm* streu_ = nullptr;
    QLabel* lblOffsetLbl_ = nullptr;
    QLabel* lblOffset_ = nullptr;
    InstrumentVerbindung* verbindung_ = nullptr;

    bool anzeigeBereit_ = false;
    QString tastenstatus_ = OAnfrage::Keine;
    OUhr uhr_;
};

} // namespace lunqar::ui
