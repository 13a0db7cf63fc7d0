#pragma once
// The command table of the main window: what every new-measurement command,
// the open command and the settings menu do, in one place. A layer attaches
// only its window, its loader and its settings dialog, one call each:
//
//   tabelle.fensterAnhaengen(FensterZeile::Position, [] { return new FormPosition; });
//   tabelle.laderAnhaengen('O', [](QString& pfad, int art) { return o_DateiOeffnenFuerFenster(pfad); });
//   tabelle.einstellungAnhaengen(EinstellZeile::O, [](QWidget* e) { FormOptionsO d(e); d.exec(); });
//
// Until then the row's menu items and toolbar keys stay visible and disabled
// (an open row answers with the unknown-type box). See README.md beside this
// file for the rules every row follows.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMdiSubWindow;
class QWidget;

namespace lunqar {
class OffenesFenster;
}

namespace lunqar::ui {

class MainWindow;

// The new-measurement commands, one row each.
enum class FensterZeile {
    Geradheit,          // F2, "Geradheit": the modeless straightness window
    Parallelitaet,      // F3, "Parallelität" (StartParallel)
    Rechtwinkligkeit,   // F5, "Rechtwinkligkeit"
    Position,           // F6, "Position"
    Num3D,              // "3D_NUM" (Start3DNum): the live display
    Statistik,          // "GeradheitStatistik" (StartStatistik)
    Umgebung,           // F7, "UmgebungsAnalyse"
    Tcp,                // "StartTCP" (StartTCPKomm)
};
inline constexpr int FensterZeilen = 8;

// The settings menu M_IniFile, one row per item.
enum class EinstellZeile { H, G, P, R, O, T };
inline constexpr int EinstellZeilen = 6;

class Befehlstabelle : public QObject {
    Q_OBJECT
public:
    // Creates the window of a row, not yet shown. The table puts it into the
    // main window's work area, maximised, and deletes it when it closes.
    using Fabrik = std::function<QWidget*()>;
    // Loads a file of the letter's kind into that kind's file buffer; art is
    // the kind the letter stands for (MessArt), for the loader's messages.
    // True when loaded; false after the loader's own message. It is the
    // window layer's loader, which asks before an older layout is converted.
    using Lader = std::function<bool(QString& pfad, int art)>;
    // Hands a chosen file to the open window of the letter's kind, which
    // opens it with its own command (asking about its own changes first).
    using AnOffenesFenster = std::function<void(const QString& pfad)>;
    // Shows a settings dialog modally.
    using Dialog = std::function<void(QWidget* eltern)>;
    // Asked before the program ends; false keeps it running.
    using BeendenFrage = std::function<bool()>;

    explicit Befehlstabelle(MainWindow& haupt);
    ~Befehlstabelle() override;

    // --- attaching ---------------------------------------------------------
    void fensterAnhaengen(FensterZeile z, Fabrik fabrik);
    void laderAnhaengen(QChar buchstabe, Lader lader, AnOffenesFenster anOffenesFenster = {});
    void einstellungAnhaengen(EinstellZeile z, Dialog dialog);
    void beendenFrageAnhaengen(BeendenFrage frage);

    // --- the commands --------------------------------------------------------
    // A new measurement of the row. Returns the window shown (for the
    // modeless straightness window also the one already open), or nullptr
    // when the row has no window or the command was refused.
    QWidget* neueMessung(FensterZeile z);
    // The open command with its filter: file dialog, then dateiOeffnen.
    void MessDateiOeffnen(const QString& filter);
    // The letter dispatch for a chosen path. True when a file was loaded.
    bool dateiOeffnen(QString pfad);
    void einstellung(EinstellZeile z);

    // The filters of M_DateiOeffnen(index) (0, 1, 3, 4) and, for -1, of the
    // toolbar key "DateiOeffnen", in the current language.
    static QString oeffnenFilter(int index);

    // --- state -------------------------------------------------------------
    // The modal window open now (its frame in the work area), if any.
    QWidget* modalesFenster() const;
    bool angehaengt(FensterZeile z) const;
    // Closing the program: the open windows' questions; true when it may end.
    // The instruments of every open window are released then.
    bool beendenErlaubt();

private:
    void befehleFreigeben();
    QWidget* zeigen(FensterZeile z, int art);
    bool geradheitFreigeben();
    void geradheitBeschaeftigt();
    void wiederOnline();
    void sperren(bool an);
    void modalZu();
    QWidget* offenesModeless() const;

    MainWindow& haupt_;
    Fabrik fabrik_[FensterZeilen];
    Dialog dialog_[EinstellZeilen];
    QHash<QChar, Lader> lader_;
    QHash<QChar, AnOffenesFenster> anFenster_;
    std::vector<BeendenFrage> beendenFragen_;
    QPointer<QMdiSubWindow> modal_;
    QList<QPointer<QMdiSubWindow>> maximiert_;   // maximised before the modal window
    bool beendenNachModal_ = false;              // the program ends once the modal window has gone
    QPointer<QWidget> modeless_;              // the straightness window
    QHash<QAction*, bool> vorherAktiv_;
    OffenesFenster* freigegeben_ = nullptr;   // handed its ports over meanwhile
};

} // namespace lunqar::ui
