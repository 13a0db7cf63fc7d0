// The straightness window's commands: the toolbar keys and the menus.
#include "straightness/ui/form_geradheit.h"

#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "core/ui/twips.h"
#include "straightness/g_auswertung.h"
#include "printing/seitenrahmen.h"
#include "printing/ui/form_druck_info.h"
#include "straightness/g_messzyklus.h"
#include "straightness/ui/datei_info.h"
#include "straightness/ui/geradheit_intern.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace lunqar::ui {

using namespace geradheit;

void FormGeradheit::tasteGedrueckt(const QString& key)
{
    MessKopf_G& k = rec().GerKopf;
    anzeigeBereit_ = true;
    QAction* a = knoepfe_.value(key);
    if (key == QLatin1String("ZL")) {
        setAktuellerMP(-1);
        return;
    }
    if (key == QLatin1String("ZR")) {
        setAktuellerMP(1);
        return;
    }
    if (key == QLatin1String("ROH") || key == QLatin1String("ISO")) {
        k.Messart = key == QLatin1String("ROH") ? GMessart::Roh : GMessart::Iso;
        if (a)
            a->setChecked(true);
        for (const char* n : {"REF1", "REF2", "OFFSET"})
            knoepfe_.value(QString::fromLatin1(n))->setVisible(false);
    } else if (key == QLatin1String("REF")) {
        if (a)
            a->setChecked(true);
        const QString m = GetProfile(MessInfo, QStringLiteral("REF_METH"), QStringLiteral("1"));
        if (m == QLatin1String("0")) {
            k.Messart = GMessart::Ref1;
            knoepfe_.value("REF1")->setVisible(true);
            knoepfe_.value("REF2")->setVisible(false);
        } else if (m == QLatin1String("1")) {
            k.Messart = GMessart::Ref2;
            knoepfe_.value("REF1")->setVisible(true);
            knoepfe_.value("REF2")->setVisible(true);
        } else if (m == QLatin1String("2")) {
            k.Messart = GMessart::RefOffset;
            knoepfe_.value("REF1")->setVisible(true);
            knoepfe_.value("REF2")->setVisible(true);
            knoepfe_.value("OFFSET")->setVisible(false);
        }
    } else if (key == QLatin1String("REF1")) {
        if (k.MPBlock.AktMP < k.REF2)
            k.REF1 = k.MPBlock.AktMP;
        else
            meldungen().beep();
    } else if (key == QLatin1String("REF2")) {
        if (k.MPBlock.AktMP > k.REF1)
            k.REF2 = k.MPBlock.AktMP;
        else
            meldungen().beep();
    } else if (key == QLatin1String("OFFSET")) {
        const int m = k.MPBlock.AktMP;
        if (m == k.REF2 && m >= 1 && m <= MaxMPs && rec().GerX.Werte[m] != LeerWert && rec().GerY.Werte[m] != LeerWert) {
            k.OffsetMP = Integer(m);
            a->setChecked(true);
            statX_[10]->setText(QStringLiteral("X_Offs:  ????"));
            statY_[10]->setText(QStringLiteral("Y_Offs:  ????"));
            offsetAktiv_ = -1;
            tastenstatus_ = GAnfrage::Einzel;
            tmrKeyPressed_->stop();   // the request stays until the next polling tick
        } else {
            a->setChecked(false);
            meldungen().beep();
        }
    } else if (key == QLatin1String("ZMMOD")) {
        const bool an = a->isChecked();
        diagX_->setCursor(an ? Qt::SizeAllCursor : Qt::UpArrowCursor);
        diagY_->setCursor(an ? Qt::SizeAllCursor : Qt::UpArrowCursor);
        hintergrund(txtDistanz_, an ? 0xFFFFFF : 0xF0F0F0);
        txtDistanz_->setEnabled(an);
        txtDistanz_->setVisible(an);
        if (an)
            txtDistanz_->setToolTip(DicText(3092));
        lblDistanzAct_->setEnabled(!an);
        lblDistanzAct_->setVisible(!an);
    } else if (key == QLatin1String("NEU")) {
        zurueckgestellt([this] { datei_->neu(); });
    } else if (key == QLatin1String("LADEN")) {
        zurueckgestellt([this] { datei_->oeffnen(); });
    } else if (key == QLatin1String("SPEICHERN")) {
        datei_->speichern();
    } else if (key == QLatin1String("DRUCKEN")) {
        // The print dialog with the measurement's own file name (none for a
        // measurement never loaded or saved), then a redraw that does not
        // mark the measurement modified.
        druckeGeradheit(this, k.DateiStand.DateiStatus == 0 ? QString() : DateiNameVon(g_DokumentPfad()));
        aktualisieren(0);
    } else if (key == QLatin1String("STATISTIK")) {
        // Only the keys appear and go; the switches and panels stay as they are.
        for (const char* n : {"x", "s", "R", "t"})
            knoepfe_.value(QString::fromLatin1(n))->setVisible(a->isChecked());
    } else if (key == QLatin1String("x") || key == QLatin1String("s") || key == QLatin1String("R")
               || key == QLatin1String("t")) {
        const bool an = a->isChecked();
        AnzeigeSchalter_G& sch = k.AnzeigeSchalter_G;
        Integer& schalter = key == QLatin1String("x") ? sch.x
                            : key == QLatin1String("s") ? sch.s
                            : key == QLatin1String("R") ? sch.R
                                                        : sch.t;
        schalter = an ? -1 : 0;
        if (key == QLatin1String("t")) {
            zeigeToleranz();
            for (int i = 3; i <= 8; ++i) {
                statX_[size_t(i)]->setVisible(an);
                statY_[size_t(i)]->setVisible(an);
            }
        } else {
            const int i = key == QLatin1String("x") ? 0 : key == QLatin1String("s") ? 1 : 2;
            statX_[size_t(i)]->setVisible(an);
            statY_[size_t(i)]->setVisible(an);
        }
    } else if (key == QLatin1String("XNZOOM")) {
        numZoomUmschalten(true);
    } else if (key == QLatin1String("YNZOOM")) {
        numZoomUmschalten(false);
    } else if (key == QLatin1String("XYAMPL")) {
        const bool an = a->isChecked();
        leisteX_->setVisible(an);
        leisteY_->setVisible(an);
        if (an) {
            leisteX_->modusZeigen();
            leisteY_->modusZeigen();
        }
    } else if (key == QLatin1String("AUTO_MESSRICHTUNG")) {
        messRichtungUmschalten();
    } else if (key == QLatin1String("XYMP1")) {
        tastenstatus_ = GAnfrage::Einzel;
        tmrKeyPressed_->start();
    } else if (key == QLatin1String("XYMPN")) {
        tastenstatus_ = GAnfrage::Praezision;
        tmrKeyPressed_->start();
    } else if (key == QLatin1String("XYMPNN")) {
        tastenstatus_ = GAnfrage::Schnell;
        tmrKeyPressed_->stop();
        tmrKeyPressed_->start();
    }
    rec().GerX.Bereich.LetzterBereich = 0;
    rec().GerY.Bereich.LetzterBereich = 0;
    aktualisieren(0);
}

} // namespace lunqar::ui
