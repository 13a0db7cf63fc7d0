/*
 * Shows a modal dialog with a file's designation, operator and comment as editable fields, and its
 * measurement kind, file title and the current date and time as read-only labels. The constructor
 * only builds the layout. The fields are filled from felder_ on the first show, so they take the
 * values of that moment. Both buttons, Escape and closing the window go through knopfGedrueckt,
 * which writes the button index through felder_.dateiInfoIndex. Only index 0 hands the three
 * edited texts back through bearbeitet and accepts.
 */
#include "core/ui/datei_info_dialog.h"

#include "core/dictionary.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace lunqar::ui {

DateiInfoDialog::DateiInfoDialog(const QString& objektName, const QString& artText, DateiInfoFelder felder,
                                 const QString& dateiTitel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , felder_(felder)
    , dateiTitel_(dateiTitel)
{
    setObjectName(objektName);
    setWindowTitle(DicLabelWert(3067, artText));
    setModal(true);

    auto* rahmen = new QGroupBox(DicText(3001), this);
    rahmen->setObjectName(QStringLiteral("fraObjekt"));
    auto* raster = new QGridLayout(rahmen);
    auto beschriftung = [&](const char* name, int text, int zeile) {
        auto* l = new QLabel(DicLabel(text), rahmen);
        l->setObjectName(QString::fromLatin1(name));
        raster->addWidget(l, zeile, 0);
    };
    beschriftung("lblBezeichnung", DicNr(3044), 0);
    beschriftung("lblMessart", DicNr(3048), 1);
    beschriftung("lblPfad", DicNr(3050), 2);
    beschriftung("lblDatum", DicNr(3056), 3);
    beschriftung("lblZeit", DicNr(3055), 4);
    beschriftung("lblBediener", DicNr(3008), 5);
    beschriftung("lblKommentar", DicNr(3009), 6);
    // The three line edits sit beside rows 0, 5 and 6 (designation, operator, comment). The four
    // info labels take rows 1 to 4 (kind, path, date, time), which is why the second loop places
    // label i at row i + 1.
    const int textZeile[3] = {0, 5, 6};
    for (int i = 0; i < 3; ++i) {
        text_[i] = new QLineEdit(rahmen);
        text_[i]->setObjectName(QStringLiteral("TextDateiInfo(%1)").arg(i));
        text_[i]->setMaxLength(75);
        text_[i]->setMinimumWidth(360);
        raster->addWidget(text_[i], textZeile[i], 1);
    }
    for (int i = 0; i < 4; ++i) {
        info_[i] = new QLabel(rahmen);
        info_[i]->setObjectName(QStringLiteral("lblDateiInfo(%1)").arg(i));
        info_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        raster->addWidget(info_[i], i + 1, 1);
    }

    const int knopfText[2] = {DicNr(3054), DicNr(3053)};
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    for (int i = 0; i < 2; ++i) {
        knopf_[i] = new QPushButton(DicText(knopfText[i]), this);
        knopf_[i]->setObjectName(QStringLiteral("CommandSpeichern(%1)").arg(i));
        connect(knopf_[i], &QPushButton::clicked, this, [this, i] { knopfGedrueckt(i); });
        knoepfe->addWidget(knopf_[i]);
    }
    // Button 0 is the default, so Enter in a line edit takes the path that stores the texts.
    knopf_[0]->setDefault(true);

    auto* aussen = new QVBoxLayout(this);
    aussen->addWidget(rahmen);
    aussen->addLayout(knoepfe);
    // The size is fixed once every widget is in, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void DateiInfoDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show fills the fields; a later show leaves the user's typing in place.
    if (erstesMal_)
        erstesZeichnen();
}

void DateiInfoDialog::erstesZeichnen()
{
    erstesMal_ = false;
    text_[0]->setText(felder_.bezeichnung->text());
    text_[1]->setText(felder_.bediener->text());
    text_[2]->setText(felder_.kommentar->text());
    info_[0]->setText(felder_.messart->text());
    info_[1]->setText(dateiTitel_);
    // Date and time are taken once, at the first show, and formatted with the C locale so the
    // system locale does not change the pattern.
    const QDateTime jetzt = QDateTime::currentDateTime();
    info_[2]->setText(QLocale::c().toString(jetzt, QStringLiteral("d.MM yyyy")));
    info_[3]->setText(QLocale::c().toString(jetzt, QStringLiteral("HH:mm:ss")));
}

void DateiInfoDialog::knopfGedrueckt(int index)
{
    *felder_.dateiInfoIndex = static_cast<Integer>(index);
    if (index == 0) {
        felder_.bezeichnung->bearbeitet(text_[0]->text());
        felder_.bediener->bearbeitet(text_[1]->text());
        felder_.kommentar->bearbeitet(text_[2]->text());
    }
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void DateiInfoDialog::reject()
{
    // Escape or the window manager's close: the same as the cancel button,
    // so the caller never reads the answer of an earlier dialog.
    knopfGedrueckt(1);
}

} // namespace lunqar::ui
