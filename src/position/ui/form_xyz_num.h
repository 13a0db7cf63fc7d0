#pragma once
// The live three-axis display: X and Y of the beam on the receiver and Z of
// the distance meter as three large numbers, each minus a zero point set with
// "OFFSET". Single readings (XYMP1) and continuous ones (XYMPN precision,
// XYMPNN quick) replace the one current entry of the position series; the
// window saves and prints nothing.
//
// Built on the measuring-window base (timers, two-step close, one instrument
// transaction at a time) and the instrument connection (receiver, distance
// meter, power control, LED, icons, diagnostic lines). The texts and the zero
// point are position/live_anzeige.h.
#include "core/ui/messfenster.h"

#include <QHash>
#include <QString>
#include <array>

class QAction;
class QLabel;
class QMenuBar;
class QToolBar;

namespace lunqar::ui {

class InstrumentVerbindung;

class FormXyzNum : public MessFenster {
    Q_OBJECT
public:
    explicit FormXyzNum(QWidget* parent = nullptr);
    ~FormXyzNum() override;

    static FormXyzNum* offen();

    // --- state, for the tests --------------------------------------------------
    bool eingerichtet() const { return einrichtungBegonnen() && anzeigeBereit_; }
    InstrumentVerbindung& verbindung() { return *verbindung_; }
    QAction* menue(const QString& name) const { return menues_.value(name); }
    QAction* taste(const QString& key) const { return tasten_.value(key); }
    QString wertText(int achse) const;     // 0 X, 1 Y, 2 Z
    QString einheitText(int achse) const;
    QString offsetText() const;
    bool dauerLaeuft() const;
    // Toolbar click by key ("XYMP1", "XYMPN", "XYMPNN", "OFFSET").
    void tasteGedrueckt(const QString& key);

    // --- OffenesFenster -------------------------------------------------------
    bool untaetig() const override;
    void instrumenteFreigeben() override;
    void instrumenteWiederOnline() override;

protected:
    void pollingTick() override;
    void justageTick() override;
    void tasteLoslassen() override;
    // A request waits or a continuous run is under way: measuring keys
    // pressed meanwhile are not taken (MessFenster::messTaste).
    bool misst() const override;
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
    void montageUndFilterZeigen();
    void onlineGehen();
    void aktualisieren(bool geaendert);
    void setWertFarbe(quint32 farbe);
    void einzelMessung();
    void dauerStarten(bool schnell);
    void messungBeenden();
    void neuerMesswert();
    void latchen(const QString& status);
    void modusZeigen(bool online);

    QMenuBar* menuBar_ = nullptr;
    QToolBar* tbrPosition_ = nullptr;
    QHash<QString, QAction*> menues_;
    QHash<QString, QAction*> tasten_;
    std::array<QWidget*, 3> panels_{};
    std::array<QLabel*, 3> werte_{};
    std::array<QLabel*, 3> einheiten_{};
    QLabel* lblWait_ = nullptr;
    QLabel* lblOffsetLbl_ = nullptr;
    QLabel* lblOffset_ = nullptr;
    InstrumentVerbindung* verbindung_ = nullptr;

    bool anzeigeBereit_ = false;
    QString tastenstatus_ = QStringLiteral("K");
    int distoZaehler_ = 0;
    int distoIntervall_ = 10;
    // The quick adjustment's parameter character while it runs, else empty.
    QString schnellCode_;
    bool distoAn_ = false;
    int kameraPort_ = 1;
    QString kameraBaud_;
    QString kameraId_;
    int distoPort_ = 1;
    QString distoBaud_;
};

} // namespace lunqar::ui
