#pragma once
// The frame every settings dialog is built on: one page per tab, the command
// buttons apply / cancel / OK (and a compute button where a dialog has one),
// the boxes addressed by index as one array, lists and switches by name, the
// mounting picture, and the rules that enable apply and OK.
//
// Layout is given in twips of the design (as the other windows do) and scaled
// by the screen factors; text boxes and lists keep their designed height
// unless the scaled font needs more.
//
// Rules every dialog follows:
//   - Setting a control from code runs no click action; loading sets what
//     those actions would.
//   - A box the user changed is checked when it loses the focus, not when the focus goes to
//     cancel, to another window or to the check's own message box; a
//     rejected entry gets the focus back.
//   - A box is checked again only when its text differs from what it held
//     when it was last accepted (or loaded); the boxes an accepted entry sets
//     count as accepted with what they then hold.
//   - Apply and OK check again every box the user changed (a dialog may ask
//     for every box it can reach), in box order; the first rejected one shows
//     its message, its page and takes the focus, and nothing is written. A
//     box whose rejection was just shown is not shown again. Then the
//     dialog's check of what holds between boxes (speichernPruefen) may
//     refuse in the same way.
//   - Cancel and the close box close without checking anything.
#include "core/settings_store.h"
#include "settings/einstellungs_werte.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <QMap>
#include <QString>
#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace lunqar::ui {

// Box indices of the instrument page the straightness and the parallelism
// dialogs share, and the names of the unit labels beside the accuracies.
struct InstrumentFelder {
    int portNr, xGenau, yGenau, zeitMax, zeitMin;
    const char* einheitX;
    const char* einheitY;
};

class EinstellungsDialog : public QDialog {
    Q_OBJECT
public:
    // Command buttons by index.
    enum Befehl { Uebernehmen = 0, Abbrechen = 1, Ok = 2, Rechnen = 3 };

    ~EinstellungsDialog() override;

    QTabWidget* tabs() const { return tabs_; }
    QWidget* seite(const QString& key) const { return seiten_.value(key); }
    QPushButton* befehl(int i) const { return befehle_.value(i); }
    QLineEdit* feld(int i) const { return felder_.value(i); }
    QComboBox* liste(const QString& name) const { return listen_.value(name); }
    QAbstractButton* schalter(const QString& name) const { return schalter_.value(name); }
    QLabel* montageBild() const { return montageBild_; }
    // Key of the mounting picture shown ("ICON54" .. "ICON57").
    QString montageKey() const { return montageKey_; }

    // What the controls hold now, with what the boxes were loaded from.
    DialogWerte werte() const;
    // Presses a command button as a click does (tests, benchmarks).
    void druecken(int befehl);

protected:
    // basisBreite x basisHoehe: the dialog's size in twips at screen factor 1.
    EinstellungsDialog(double basisBreite, double basisHoehe, QWidget* parent);

    // --- building, in twips inside the given parent --------------------------
    void tabLeiste(double l, double t, double b, double h);
    QWidget* seiteAnlegen(const QString& key);
    void befehleAnlegen(double oben, double linksOk, double linksAbbrechen, double linksUebernehmen);
    QPushButton* rechnenAnlegen(QWidget* eltern, double l, double t, double b, double h);
    QGroupBox* rahmen(QWidget* eltern, const QString& name, double l, double t, double b, double h);
    QLabel* beschriftung(QWidget* eltern, const QString& name, double l, double t, double b, double h,
                         const QString& text = {});
    QLineEdit* feldAnlegen(int index, QWidget* eltern, double l, double t, double b, double h = 285);
    // Entries: the text shown and the code it stands for.
    QComboBox* listeAnlegen(const QString& name, QWidget* eltern, double l, double t, double b,
                            const std::vector<std::pair<QString, int>>& eintraege);
    QCheckBox* pruefkastenAnlegen(const QString& name, QWidget* eltern, double l, double t, double b,
                                  double h = 255, const QString& text = {});
    QRadioButton* optionAnlegen(const QString& name, QWidget* eltern, double l, double t, double b,
                                double h, const QString& text);
    QLabel* montageBildAnlegen(QWidget* eltern, double l, double t, double b, double h);
    void platzieren(QWidget* w, double l, double t, double b, double h, bool festeHoehe = false);
    // The page of general texts every dialog has: a label and a box per
    // entry (box index, label name), one under the other from oben, then the
    // text-export switch.
    void allgemeineTexteAnlegen(QWidget* seite, const std::vector<std::pair<int, const char*>>& felder, double oben,
                                double schritt);
    // The instrument page of the straightness and the parallelism dialogs:
    // port, baud rate and mounting; measuring time and the adaptive-measuring
    // switch; the adaptive-measuring frame (returned) with the two accuracies,
    // the two measuring times and the confidence. Box indices and the names
    // of the unit labels beside the accuracies differ between the dialogs.
    QGroupBox* instrumentSeiteAnlegen(QWidget* seite, const InstrumentFelder& f);
    void instrumentSeiteBeschriften(const InstrumentFelder& f);
    // The display and protocol page: decimals, sigma factor, print switches.
    void anzeigeSeiteAnlegen(QWidget* seite);
    void anzeigeSeiteBeschriften();
    // The lists every instrument page has: measuring times, mountings, baud rates.
    static std::vector<std::pair<QString, int>> filterEintraege();
    static std::vector<std::pair<QString, int>> montageEintraege();
    static std::vector<std::pair<QString, int>> baudEintraege(const std::vector<int>& indizes);

    // --- captions --------------------------------------------------------------
    // An axis or instrument letter as a label, with the colon its language
    // writes ("X:", French "X :", Chinese and Japanese "X：").
    static QString achsLabel(const QString& name);
    // Caption (label text, frame title, button text when not empty) and
    // tooltip of the control of that name.
    void beschriften(const char* name, const QString& text, const QString& tipp = {});
    // The labels of the page of general texts and of the text-export switch,
    // and the captions of apply, cancel and OK.
    void allgemeineTexteBeschriften();
    void befehleBeschriften();
    // After loading: the captions of the commands; cancel enabled, apply and
    // OK waiting for a change. What the controls hold now counts as no change.
    // The dialog grows to show every tab whole in the language of its
    // captions.
    void befehleNachLaden();
    // Cancel takes the focus when the dialog is first shown.
    void abbrechenBeimErstenZeigen() { abbrechenFokus_ = true; }
    // Apply and OK check every box with a check that is enabled and not
    // hidden in its page, changed or not: a stored value outside its range
    // is not written back unseen. An untouched box loaded from nothing writes
    // nothing back and is not asked (in inches an empty reference length
    // shows "0.0").
    void beimSpeichernAllePruefen() { allePruefen_ = true; }

    // --- filling ---------------------------------------------------------------
    // Fills every control from the values without running any click action,
    // and remembers what each box was loaded from.
    void werteSetzen(const DialogWerte& w);
    void listeSetzen(const QString& name, int code);
    int listenCode(const QString& name) const;
    void montageZeigen();

    // --- what each dialog supplies --------------------------------------------
    // Checks box index when it loses the focus (mitFolgen: also the values
    // that follow from it). True when accepted or when the box has no check.
    virtual bool feldPruefen(int index, bool mitFolgen) = 0;
    virtual bool hatPruefung(int index) const = 0;
    // feldPruefen of a box checked on its own (no values follow from it):
    // its text through pruefen, which may correct it; a disabled box or one
    // without a check is accepted.
    bool feldAllein(int index, bool (*pruefen)(int, QString&));
    // Writes the settings, then applies them to an open measurement; the
    // boxes have been checked. False when they could not be written (the
    // user has been told why): nothing is applied, and the dialog stays open
    // with the user's entries.
    virtual bool speichern() = 0;
    // The rows of an apply, built by `zeilen` from the dialog's values, in one
    // write: only those whose value the user changed since the dialog loaded
    // (or last applied), and the defaults it showed for keys the file lacked
    // only where it still lacks them; see dialogZeilen. False, after a box
    // that says why, when the file could not be written.
    using ZeilenBau = std::function<std::vector<ProfilEintrag>(const DialogWerte&)>;
    bool schreiben(const ZeilenBau& zeilen, const QStringList& zusammen = {});
    // After every box passed its own check, before anything is written: what
    // only holds between boxes. False when it does not (the dialog has said
    // why); apply and OK then write nothing and the dialog stays open.
    virtual bool speichernPruefen() { return true; }
    virtual void rechnen() {}
    // A user's click on a switch.
    virtual void geklickt(const QString& name, bool an) {}
    virtual void feldVerlassen(int index, bool angenommen) {}
    // The enabling rules. Apply is offered while the controls hold what was
    // not applied yet (since loading or the last apply), OK while they hold
    // a change or once something was applied; either only where the dialog
    // may store what it shows now. Cancel always.
    void knoepfeNachStand();
    virtual bool speichernAnbieten() const { return true; }

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // What the user can change: every box, list and switch.
    struct Stand {
        QMap<int, QString> text;
        QMap<QString, int> liste;
        QMap<QString, bool> schalter;
        bool operator==(const Stand&) const = default;
    };
    Stand stand() const;

    void befehlGeklickt(int i);
    void breitFuerTabs();
    bool geaenderteFelderPruefen();
    void verlassenPruefen(int index);
    bool seitPruefungGeaendert(int index) const;
    // feldPruefen; when accepted, remembers what the box and the boxes it
    // set now hold as checked.
    bool pruefenUndMerken(int index, bool mitFolgen);
    bool bedienbar(QWidget* w) const;

    double basisBreite_;
    double basisHoehe_;
    QTabWidget* tabs_ = nullptr;
    QMap<QString, QWidget*> seiten_;
    QMap<int, QPushButton*> befehle_;
    QMap<int, QLineEdit*> felder_;
    QMap<QString, QComboBox*> listen_;
    QMap<QString, QAbstractButton*> schalter_;
    QLabel* montageBild_ = nullptr;
    QString montageKey_;
    DialogWerte geladen_;
    IniDocument stand_;         // the settings file as the dialog loaded or last applied it
    DialogWerte geladenWerte_;  // what the controls held then
    QMap<int, QString> geprueft_;   // what each box held when last accepted or loaded
    bool allePruefen_ = false;
    bool pruefungLaeuft_ = false;
    bool schliesst_ = false;
    int abgelehnt_ = -1;       // box whose rejection was just shown, until it is edited
    bool abbrechenFokus_ = false;
    std::optional<Stand> geladenStand_;     // once loaded
    std::optional<Stand> angewandtStand_;   // once loaded or last applied
    bool angewandt_ = false;
};

} // namespace lunqar::ui
