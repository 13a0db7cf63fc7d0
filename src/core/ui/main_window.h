#pragma once
// The main window: the frame of the whole program, with the measurement,
// info and extras menus, the command toolbar, the status bar and the area in
// which the measuring windows open. Creating it and calling ladeSchritt()
// starts the program; closing it ends the program.
//
// Other layers attach their windows, loaders and settings dialogs to the
// command table (tabelle(), core/ui/befehlstabelle.h), one call each; the
// table runs every menu and toolbar command. Commands whose windows are not
// attached stay visible and disabled.
//   - befehl("M_Geradheit") / befehl("Geradheit") give the QAction of a menu
//     item (by its menu name) or of a toolbar button (by its key);
//   - setzeBefehl(names, fn) binds a command outside the table (M_Info).
//   - setErstAktivierung(fn, abbrechen) registers the one-time work of the
//     first activation (the port searches); it runs before the toolbar is
//     enabled, with every menu entry and shortcut disabled, and when it
//     returns false the program ends. Closing the window meanwhile calls
//     abbrechen and closes the window once the work has returned.
#include "core/startup.h"
#include "core/ui/befehlstabelle.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace lunqar::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load step: opens the dictionary, computes the screen factors,
    // applies the stored language and unit system and checks the settings.
    // 0 when the window is to be shown; otherwise the exit status of the
    // program (the reason has been shown already).
    int ladeSchritt();

    QAction* befehl(const QString& name) const;
    QStringList befehlsNamen() const;
    void setzeBefehl(const QStringList& namen, std::function<void()> ausfuehren);
    // abbrechen ends the work early when the window is closed meanwhile.
    void setErstAktivierung(std::function<bool()> arbeit, std::function<void()> abbrechen = {});
    // The first activation's searches are running: every command disabled.
    bool sucheLaeuft() const { return sucheLaeuft_; }

    Befehlstabelle& tabelle() const { return *tabelle_; }
    QMdiArea* mdiArea() const { return mdi_; }
    // Built when first asked for (hidden until the first activation ends).
    QToolBar* werkzeugleiste();

    // Menu and toolbar captions in the current language.
    void setCaptions();
    // Sizes of the toolbar, head text and status bar from the screen factors.
    void scaleForm();

    // Language and unit menus.
    void spracheWaehlen(int index);
    void massArtWaehlen(int index);

    bool erstAktivierungErledigt() const { return !erstAufruf_; }

signals:
    // The first activation has finished and the toolbar is enabled.
    void bereit();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void baueMenues();
    void baueWerkzeugKnoepfe();
    void baueWerkzeugleiste();
    void werkzeugleisteEinpassen();
    void baueStatusleiste();
    void erstAktivierung();
    StartAnzeige anzeige();
    void tastenKlaeren();
    void tastaturHalten();

    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* headText_ = nullptr;
    QWidget* statusLeiste_ = nullptr;
    QLabel* status1_ = nullptr;
    QLabel* status2_ = nullptr;
    QActionGroup* sprachGruppe_ = nullptr;
    QActionGroup* massGruppe_ = nullptr;
    QHash<QString, QAction*> befehle_;     // menu names and toolbar keys
    QHash<QString, QMenu*> menues_;
    Befehlstabelle* tabelle_ = nullptr;
    std::function<bool()> erstArbeit_;
    std::function<void()> erstAbbruch_;
    bool sucheLaeuft_ = false;
    bool schliessenNachSuche_ = false;
    bool erstAufruf_ = true;
    bool aktivierungGeplant_ = false;
    bool tastaturPruefung_ = false;
};

} // namespace lunqar::ui
