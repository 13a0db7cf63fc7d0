/*
 * Implements the parallelism and squareness document commands on the shared records. A
 * function-local DokumentPfad keeps the full document path beside the header's path field, and
 * p_DateiOeffnen loads through p_DateiLaden before recording where the file came from.
 * PDateiBefehle forwards each DokumentBefehle hook to these functions with its stored measurement
 * kind. The line-name field writes each user edit into the current line header, marks the
 * measurement modified, and trims blanks when it gains focus.
 */
#include "parallelism/ui/parallel_befehle.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/dokument_pfad.h"
#include "core/formate.h"
#include "parallelism/p_datei.h"
#include "parallelism/p_linienspeicher.h"

#include <QEvent>
#include <QLineEdit>

namespace lunqar::ui {

namespace {

DokumentPfad& dokumentPfad()
{
    // Built on first use and shared by every caller in this file, so the path set after loading is
    // the one the commands later read.
    static DokumentPfad pfad;
    return pfad;
}

// A copy of the working set with only its measurement kind set to art.
ParArbeit arbeit(int art)
{
    ParArbeit a = parArbeit();
    a.aktMessArt = art;
    return a;
}

} // namespace

QString p_DokumentPfad()
{
    return dokumentPfad().lesen(rec().ParKopf.FirmaPfad.Pfad);
}

void p_DokumentPfadSetzen(const QString& pfad)
{
    dokumentPfad().setzen(rec().ParKopf.FirmaPfad.Pfad, pfad);
}

int p_ArtVonDatei(const QString& pfad)
{
    // Only the last letter decides, case-insensitively: "LINE.r" gives squareness, while "LINE.P"
    // or a name without extension gives parallelism.
    return pfad.endsWith(QLatin1Char('R'), Qt::CaseInsensitive) ? MessArt::Rechtwinkligkeit : MessArt::Parallelitaet;
}

bool p_DateiOeffnen(const QString& pfad, int art)
{
    ParArbeit a = arbeit(art);
    if (p_DateiLaden(a, pfad) != LadeBefund::Geladen)
        return false;
    // The file record names where the file was opened from, not where it was
    // written, so the caption and the next save name the file shown.
    MessKopf_P& k = rec().ParDatei.MessKopf_P;
    dokumentPfad().setzen(k.FirmaPfad.Pfad, pfad);
    k.DateiStand.DateiStatus = 1;
    return true;
}

FormDateiInfoP::FormDateiInfoP(int art, const QString& dateiTitel, QWidget* parent)
    : DateiInfoDialog(QStringLiteral("FormDateiInfoP"), ArtName(art),
                      {&rec().ParKopf.MessTexte.Bezeichnung, &rec().ParKopf.MessTexte.Bediener,
                       &rec().ParKopf.MessTexte.Kommentar, &rec().ParKopf.MessTexte.Messart,
                       &rec().ParKopf.DateiStand.DateiInfoIndex},
                      dateiTitel, parent)
{
}

int FormDateiInfoP::zeigen(int art, const QString& dateiTitel, QWidget* parent)
{
    FormDateiInfoP dialog(art, dateiTitel, parent);
    dialog.exec();
    // The dialog writes its choice into DateiInfoIndex, so the result is read from the record
    // after exec returns, not from exec's return value.
    return rec().ParKopf.DateiStand.DateiInfoIndex;
}

PDateiBefehle::PDateiBefehle(int art, DokumentAnschluss anschluss)
    : DokumentBefehle(std::move(anschluss)), art_(art)
{
}

QString PDateiBefehle::titel(int art, const QString& pfad)
{
    return fensterTitelAus(ArtTooltip(art), pfad);
}

DateiStand& PDateiBefehle::stand()
{
    return rec().ParKopf.DateiStand;
}

QString PDateiBefehle::pfad() const
{
    return p_DokumentPfad();
}

void PDateiBefehle::pfadSetzen(const QString& pfad)
{
    p_DokumentPfadSetzen(pfad);
}

bool PDateiBefehle::schreiben(QString& pfad)
{
    ParArbeit a = arbeit(art_);
    return p_DateiSpeichern(a, pfad);
}

bool PDateiBefehle::laden(const QString& pfad)
{
    return p_DateiOeffnen(pfad, art_);
}

int PDateiBefehle::dateiInfoZeigen(const QString& dateiTitel)
{
    return FormDateiInfoP::zeigen(art_, dateiTitel, a_.eltern);
}

QString PDateiBefehle::boxTitel() const
{
    return DicText(6018);
}

QString PDateiBefehle::maske() const
{
    return ArtMaske(art_);
}

QString PDateiBefehle::artName() const
{
    return ArtName(art_);
}

void p_LinienNameEingegeben(const QString& text)
{
    MessKopf_P& k = rec().ParKopf;
    // Longer text keeps its first 40 characters, the same limit the field gets in
    // p_LinienNameFeldAnschliessen.
    k.LinienKopf_P.LinienName = text.left(40);
    k.DateiStand.Geaendert = -1;
}

namespace {

class LinienNameFokus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* feld = qobject_cast<QLineEdit*>(o))
                feld->setText(feld->text().trimmed());
        // Returning false lets the focus event go on to the field, so the filter only trims the
        // text.
        return false;
    }
};

} // namespace

void p_LinienNameFeldAnschliessen(QLineEdit* feld)
{
    feld->setMaxLength(40);
    // textEdited fires for user edits but not for setText, so the trimming on focus does not reach
    // the record. With the field as context object, the connection ends with the field.
    QObject::connect(feld, &QLineEdit::textEdited, feld, [](const QString& t) { p_LinienNameEingegeben(t); });
    // The filter is parented to the field and is destroyed with it.
    feld->installEventFilter(new LinienNameFokus(feld));
}

} // namespace lunqar::ui
