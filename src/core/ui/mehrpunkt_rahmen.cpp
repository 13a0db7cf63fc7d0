#include "core/ui/mehrpunkt_rahmen.h"

#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/ui/eingaben.h"
#include "core/ui/messfenster.h"
#include "core/ui/twips.h"
#include "core/utilities.h"

#include <QCheckBox>
#include <QFrame>
#include <QInputEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace lunqar::ui {

namespace {

constexpr quint32 GruenKnopf = 0x80FF80;
constexpr quint32 Knopfflaeche = 0xF0F0F0;
constexpr quint32 Fenster = 0xFFFFFF;
constexpr quint32 Mitte = 0xFFE0C0;

void knopfFarbe(QPushButton* b, quint32 rgb)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, Farbe(rgb));
    b->setAutoFillBackground(true);
    b->setPalette(p);
}

QLabel* beschriftung(QWidget* eltern, const QString& name, double l, double t, double b, double h,
                     const QString& text = {})
{
    auto* lbl = new QLabel(text, eltern);
    lbl->setObjectName(name);
    platz(lbl, l, t, b, h);
    schriftSetzen(lbl, 9.75);
    return lbl;
}

} // namespace

MehrpunktRahmen::MehrpunktRahmen(MehrpunktArt art, MessFenster& fenster, QWidget* eltern)
    : QGroupBox(eltern), kern_(art), fenster_(fenster)
{
    setObjectName(QStringLiteral("FRM_MPM"));
    // The frame lies at the left third of the diagram, whatever the screen.
    platz(this, 3240, 495, 6490, 2890);
    schriftSetzen(this, 9.75, true);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    // The frame itself can hold the focus while a point is taken
    // (punktLaeuft); a group box without a focus policy would pass it on to
    // its first box.
    setFocusPolicy(Qt::ClickFocus);

    const double boxGeo[2][4] = {{4200, 360, 1680, 250}, {4200, 600, 1680, 370}};
    for (int i = 0; i < 2; ++i) {
        box_[std::size_t(i)] = new QCheckBox(this);
        box_[std::size_t(i)]->setObjectName(QStringLiteral("CheckPkt1(%1)").arg(i));
        platz(box_[std::size_t(i)], boxGeo[i][0], boxGeo[i][1], boxGeo[i][2], boxGeo[i][3]);
        schriftSetzen(box_[std::size_t(i)], 9.75);
        connect(box_[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { anzahlGeklickt(i); });
    }
    box_[0]->setChecked(true);

    label_[5] = panel(this, QStringLiteral("Label1(5)"), 600, 360, 3200, 270, QStringLiteral(" --- "));
    label_[5]->setFrameStyle(QFrame::Box | QFrame::Plain);
    label_[5]->setWordWrap(true);
    hintergrund(label_[5], 0xB4B4B4);
    label_[4] = panel(this, QStringLiteral("Label1(4)"), 600, 660, 3200, 270, QStringLiteral(" --- "));
    label_[4]->setFrameStyle(QFrame::Box | QFrame::Plain);
    label_[4]->setWordWrap(true);
    hintergrund(label_[4], 0xC0C000);
    for (QLabel* l : {label_[4], label_[5]})
        schriftSetzen(l, 9.75);
    label_[2] = beschriftung(this, QStringLiteral("Label1(2)"), 240, 1200, 300, 250, QStringLiteral("Xn:"));
    label_[3] = beschriftung(this, QStringLiteral("Label1(3)"), 2100, 1200, 300, 250, QStringLiteral("Yn:"));
    lstX_ = new QListWidget(this);
    lstX_->setObjectName(QStringLiteral("LstXvals"));
    platz(lstX_, 600, 1200, 1296, 300);
    lstY_ = new QListWidget(this);
    lstY_->setObjectName(QStringLiteral("LstYvals"));
    platz(lstY_, 2496, 1200, 1296, 300);
    for (QListWidget* l : {lstX_, lstY_}) {
        schriftSetzen(l, 9.75);
        l->setFocusPolicy(Qt::NoFocus);
    }
    label_[6] = beschriftung(this, QStringLiteral("Label1(6)"), 600, 1650, 780, 255, QStringLiteral("Z_raw:"));
    distanz_ = panel(this, QStringLiteral("LblDistanzAktuell"), 1560, 1650, 1245, 300);
    distanz_->setFrameStyle(QFrame::Box | QFrame::Plain);
    schriftSetzen(distanz_, 12);
    hintergrund(distanz_, Fenster);
    label_[7] = beschriftung(this, QStringLiteral("Label1(7)"), 3000, 1650, 780, 255, QStringLiteral("[mm]"));
    label_[7]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* linie = new QFrame(this);
    linie->setObjectName(QStringLiteral("Line1"));
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    platz(linie, 600, 2045, 3200, 30);
    label_[0] = beschriftung(this, QStringLiteral("Label1(0)"), 240, 2280, 345, 255, QStringLiteral("Xm:"));
    label_[1] = beschriftung(this, QStringLiteral("Label1(1)"), 2100, 2280, 345, 255, QStringLiteral("Ym:"));
    mitteX_ = panel(this, QStringLiteral("LblX_mitte"), 600, 2200, 1300, 400);
    mitteY_ = panel(this, QStringLiteral("LblY_mitte"), 2500, 2200, 1300, 400);
    for (QLabel* l : {mitteX_, mitteY_}) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        schriftSetzen(l, 12);
        hintergrund(l, Fenster);
    }

    const double cmdGeo[3][4] = {{4200, 1200, 1930, 400}, {4200, 2200, 1930, 400}, {4500, 1700, 1300, 400}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("CmdMehrPunkt(%1)").arg(i));
        platz(b, cmdGeo[i][0], cmdGeo[i][1], cmdGeo[i][2], cmdGeo[i][3]);
        schriftSetzen(b, 9.75, i < 2);
        connect(b, &QPushButton::clicked, this, [this, i] { knopfGeklickt(i); });
        if (i < 2)
            b->installEventFilter(this);
        cmd_[std::size_t(i)] = b;
    }
    cmd_[1]->setEnabled(false);
    distanzZeigen(false);
    setVisible(false);
    connect(&fenster, &MessFenster::messungGeendet, this, [this] {
        if (std::exchange(knopfWartet_, false))
            naechsterPunktFrei();
    });
}

bool MehrpunktRahmen::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Made while the button was closed (during a point's reading, before
        // the centre showed) and handed over only now: the end of a
        // measurement (MessFenster::messungEndet) delivers what has reached
        // the program by then, and a desktop may hand a key over later.
        if (gemachtVor(*static_cast<QInputEvent*>(e), offenSeit_))
            return true;
        break;
    default:
        break;
    }
    return QGroupBox::eventFilter(o, e);
}

void MehrpunktRahmen::knopfGeklickt(int index)
{
    if (index == 0) {
        if (fenster_.messungLaeuft()) {
            // Made during a point and delivered as it ends: the receiver has
            // not moved, it is not the next point.
            meldungen().beep();
            return;
        }
        // The button is gone at once, so a second click cannot follow this
        // one while it waits for the window.
        punktLaeuft();
    }
    emit geklickt(index);
}

void MehrpunktRahmen::captionsSetzen()
{
    setTitle(DicText(2100));
    const auto a = kern_.anzahlen();
    for (int i = 0; i < 2; ++i)
        box_[std::size_t(i)]->setText(QString::number(a[std::size_t(i)]) + DicText(2106));
    cmd_[0]->setText(DicText(2102));
    cmd_[1]->setText(DicText(2104));
    cmd_[2]->setText(DicText(2105));
    label_[4]->setText(Mehrpunkt::fertigText());
    label_[5]->setText(Mehrpunkt::fertigText());
}

void MehrpunktRahmen::anzahlZuruecksetzen(bool ersteBox)
{
    kern_.waehleAnzahl(ersteBox);
    for (QCheckBox* b : box_)
        b->setEnabled(true);
    boxenZeigen();
}

void MehrpunktRahmen::anzahlGeklickt(int index)
{
    // Exactly one box is ticked: the clicked box keeps what the click made
    // of it and the other takes the opposite, so a click on the ticked box
    // hands the tick to the other count.
    kern_.waehleAnzahl(index == 0 ? box_[0]->isChecked() : !box_[1]->isChecked());
    boxenZeigen();
}

void MehrpunktRahmen::boxenZeigen()
{
    box_[0]->setChecked(kern_.ersteBox());
    box_[1]->setChecked(!kern_.ersteBox());
    label_[5]->setText(kern_.anzahlText());
}

void MehrpunktRahmen::oeffnen(int aktMP)
{
    eingabenVorn();   // see punktLaeuft
    knopfWartet_ = false;
    kern_.start();
    lstX_->clear();
    lstY_->clear();
    offenSeit_ = MonotonSekunden();
    cmd_[0]->setEnabled(true);
    cmd_[0]->setText(DicText(2102));
    knopfFarbe(cmd_[0], GruenKnopf);
    cmd_[1]->setEnabled(false);
    mitteX_->clear();
    mitteY_->clear();
    hintergrund(mitteX_, Fenster);
    hintergrund(mitteY_, Fenster);
    distanzZeigen(false);
    label_[0]->setText(kern_.mitteLabelX(false));
    label_[1]->setText(kern_.mitteLabelY(false));
    label_[4]->setText(kern_.fortschrittText());
    label_[6]->setText(QStringLiteral("Z_raw:"));
    if (label_[5]->text() == Mehrpunkt::fertigText())
        label_[5]->setText(kern_.anzahlText());
    setTitle(Mehrpunkt::titel(aktMP));
    setVisible(true);
    raise();
    cmd_[0]->setFocus();
}

void MehrpunktRahmen::punktLaeuft()
{
    // The focus leaves the button for the frame, which takes no key, before
    // the button is disabled: the system would hand it on to the next button
    // (cancel), and a key pressed during the reading (delivered after it, or
    // between an adaptive point's readings) would cancel the frame and its
    // points. The next point's button takes it back (punktHinzu).
    knopfWartet_ = false;
    setFocus(Qt::OtherFocusReason);
    cmd_[0]->setEnabled(false);
    // What takes keys on their way (the bridge to a screen reader started
    // since the frame opened) comes after the input record: it sees the keys
    // pressed during the reading before they are taken, and knows their
    // copies.
    eingabenVorn();
}

bool MehrpunktRahmen::punktHinzu(double x, double y, bool imperial)
{
    const int k = kern_.gemessen();
    if (!kern_.punkt(x, y))
        return false;
    lstX_->addItem(kern_.listenZeile(k, x, imperial));
    lstY_->addItem(kern_.listenZeile(k, y, imperial));
    lstX_->setCurrentRow(k);
    lstY_->setCurrentRow(k);
    cmd_[0]->setText(DicText(2102));
    label_[4]->setText(kern_.fortschrittText());
    for (QCheckBox* b : box_)
        b->setEnabled(false);
    // An adaptive point gives its mean before its measurement has ended,
    // and the end delivers what was pressed during its last reading: a
    // Space then, or one held from then on, would press an open button and
    // start the next point by itself. The button opens after that delivery.
    if (fenster_.messungLaeuft())
        knopfWartet_ = true;
    else
        naechsterPunktFrei();
    return true;
}

void MehrpunktRahmen::naechsterPunktFrei()
{
    offenSeit_ = MonotonSekunden();
    cmd_[0]->setEnabled(true);
    cmd_[0]->setFocus();
}

void MehrpunktRahmen::mitteZeigen(const MehrpunktMitte& m, bool imperial)
{
    label_[0]->setText(kern_.mitteLabelX(m.mittel()));
    label_[1]->setText(kern_.mitteLabelY(m.mittel()));
    mitteX_->setText(Mehrpunkt::wertText(m.x, imperial));
    mitteY_->setText(Mehrpunkt::wertText(m.y, imperial));
    const quint32 farbe = imperial ? Fenster : Mitte;
    hintergrund(mitteX_, farbe);
    hintergrund(mitteY_, farbe);
}

void MehrpunktRahmen::ergebnisBereit()
{
    knopfWartet_ = false;
    cmd_[0]->setEnabled(false);
    cmd_[0]->setText(DicText(2103));
    knopfFarbe(cmd_[0], Knopfflaeche);
    offenSeit_ = MonotonSekunden();
    cmd_[1]->setEnabled(true);
    cmd_[1]->setFocus();
    label_[4]->setText(Mehrpunkt::fertigText());
}

void MehrpunktRahmen::distanzZeigen(bool sichtbar, const QString& text)
{
    distanz_->setText(sichtbar ? text : QString());
    for (QWidget* w : {static_cast<QWidget*>(distanz_), static_cast<QWidget*>(label_[6])}) {
        w->setEnabled(sichtbar);
        w->setVisible(sichtbar);
    }
}

void MehrpunktRahmen::nurAbbrechen()
{
    knopfWartet_ = false;
    cmd_[0]->setEnabled(false);
    cmd_[1]->setEnabled(false);
}

} // namespace lunqar::ui
