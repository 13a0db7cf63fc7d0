#pragma once
// The remote-control window. A client program on the network (by default
// only on this computer) starts and stops the polling of the receiver and
// asks for the beam's X and Y offsets; the window shows the request/reply log
// and the receiver's state.
//
// Built on the measuring-window base (timers, two-step close, one instrument
// transaction at a time) and the instrument connection (receiver, LED, status
// icon, diagnostic lines). The protocol is remote/tcp_steuerung.h.
//
// Life of the window: created with its controls; on the first show it reads
// its settings, listens, fills the position header and opens the receiver
// (a receiver that cannot be opened: the fatal message, then closing). While
// a client has switched polling on, every 31 ms one "T" poll and, when an
// offsets request or the receiver's M key asks for it, one "M" measurement
// whose offsets go to the client. Closing takes two steps; both close the
// listening socket, the second the receiver port.
#include "core/ui/messfenster.h"
#include "instruments/antwortbuch.h"
#include "remote/tcp_steuerung.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QListView;
class QMenuBar;
class QPushButton;

namespace lunqar::ui {

class InstrumentVerbindung;
class TcpLogAnzeige;

class FormTcpKomm : public MessFenster {
    Q_OBJECT
public:
    explicit FormTcpKomm(QWidget* parent = nullptr);
    ~FormTcpKomm() override;

    // The remote-control window that is open, if any.
    static FormTcpKomm* offen();

    // M_EinrichtInfo: the settings dialog of remote control (attached by the
    // settings layer as the dialog of its kind), then the mounting picture
    // and the measuring time shown again.
    void einrichtInfo();

    // Whether a reply to a command `buch` held may still begin at `jetzt` (the
    // receiver port's clock), what the port has read since taken as read:
    // the book of a moment past, asked now.
    static bool nochGeschuldet(Antwortbuch buch, double jetzt);

    // --- state, for the tests --------------------------------------------------
    bool eingerichtet() const { return einrichtungBegonnen(); }
    TcpSteuerung& steuerung() { return steuerung_; }
    InstrumentVerbindung& verbindung() { return *verbindung_; }
    QListView* log() const { return lstCommands_; }
    // The log as the window shows it, and whether entries still wait for the
    // next update of the view (it follows the log in batches).
    QStringList logTexte() const;
    bool logWartet() const;
    QPushButton* endeKnopf() const { return cmdEnd_; }
    QAction* menue(const QString& name) const { return menues_.value(name); }
    QString kameraText() const;
    QString statusText() const;
    QLabel* montageBild() const;
    // Receiver transactions since the window opened.
    int transaktionen() const;

    // --- OffenesFenster -------------------------------------------------------
    bool untaetig() const override;
    void instrumenteFreigeben() override;
    void instrumenteWiederOnline() override;

protected:
    void pollingTick() override;
    void tasteLoslassen() override;
    void nachSchliessAnfrage() override;
    void ersteEinrichtung() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void baueMenues();
    void baueFlaechen();
    void baueVerbindung(QWidget* client);
    void setCaptions();
    void neuesDokument();
    void einstellungenUebernehmen();
    void empfaengerOeffnen();
    void kameraFehler();
    void pollingAbgleichen();
    void montageZeigen();
    void filterZeigen();
    void schwererFehler(int fehler);
    // A stop ended a reading: its m reply may still come, and the receiver
    // answers the polls after it behind it. Their silence meanwhile is no
    // silent receiver: what is due waits for a poll that is answered.
    void schnittMerken();
    bool schnittOffen() const;

    QMenuBar* menuBar_ = nullptr;
    QHash<QString, QAction*> menues_;
    QListView* lstCommands_ = nullptr;
    QPushButton* cmdEnd_ = nullptr;
    InstrumentVerbindung* verbindung_ = nullptr;

    TcpSteuerung steuerung_;
    // Declared after the protocol it shows, so it goes first.
    std::unique_ptr<TcpLogAnzeige> logAnzeige_;
    int kameraPortNr_ = 0;
    QString kameraPortText_;   // the stored port number, for the fatal message
    QString kameraBaud_;
    QString kameraId_;
    // The receiver's reply book as it stood when a stop cut a reading
    // short (what it owed then: the cut M's reply), until a poll after it
    // is answered.
    std::optional<Antwortbuch> schnittBuch_;
};

} // namespace lunqar::ui
