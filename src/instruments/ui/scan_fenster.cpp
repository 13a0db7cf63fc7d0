/*
 * Builds a frameless, non-modal progress dialog for one port search: a drawn caption bar, three
 * centred text lines and a progress bar, fixed at 440 by 240 and centred on its owner's frame. The
 * caller sets the bar through setBereich and setWert and reads it back through wert and maximum.
 * paintEvent records the first paint in m_gemalt, so a caller can wait until the window is really
 * on screen before it starts blocking work.
 */
#include "instruments/ui/scan_fenster.h"

#include "core/dictionary.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lunqar::ui {

ScanFenster::ScanFenster(Geraet geraet, QWidget* owner)
    // No frame from the window manager: no buttons to close it, nothing to
    // drag it by. The caption is drawn inside, as a title bar would be.
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(false);
    setWindowTitle(DicText(600));
    setCursor(Qt::WaitCursor);
    auto* rahmen = new QFrame(this);
    rahmen->setObjectName(QStringLiteral("Rahmen"));
    rahmen->setFrameStyle(QFrame::Box | QFrame::Plain);
    rahmen->setLineWidth(1);
    auto* titel = new QLabel(windowTitle(), rahmen);
    titel->setObjectName(QStringLiteral("Titel"));
    titel->setContentsMargins(6, 3, 6, 3);
    titel->setStyleSheet(QStringLiteral("color: #FFFFFF; background-color: #000080; font-weight: bold;"));
    QFont gross(QStringLiteral("Arial"));
    gross.setPointSizeF(14.25);
    gross.setBold(true);
    auto* l1 = new QLabel(DicText(605), this);
    l1->setObjectName(QStringLiteral("Label1"));
    l1->setFont(gross);
    l1->setAlignment(Qt::AlignCenter);
    // The second line depends on the device: Empfaenger takes text 604, Leistung takes 612, and
    // Entfernung, the remaining case, takes 608.
    const int text = geraet == Empfaenger ? DicNr(604) : geraet == Leistung ? DicNr(612) : DicNr(608);
    auto* l2 = new QLabel(DicText(text), this);
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setFont(gross);
    l2->setAlignment(Qt::AlignCenter);
    QFont groesser = gross;
    groesser.setPointSizeF(18);
    auto* l3 = new QLabel(DicText(606), this);
    l3->setObjectName(QStringLiteral("Label3"));
    l3->setFont(groesser);
    l3->setAlignment(Qt::AlignCenter);
    l3->setFrameShape(QFrame::Box);
    l3->setStyleSheet(QStringLiteral("color: #FF0000; background-color: #FFFFC0;"));
    m_balken = new QProgressBar(this);
    m_balken->setObjectName(QStringLiteral("Progress1"));
    m_balken->setTextVisible(false);
    // The starting range is 32 steps for the receiver and 16 for the other devices. A later
    // setBereich replaces it.
    m_balken->setRange(0, geraet == Empfaenger ? 32 : 16);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(rahmen);
    auto* lay = new QVBoxLayout(rahmen);
    lay->setContentsMargins(1, 1, 1, 8);
    lay->addWidget(titel);
    lay->addWidget(l1);
    lay->addWidget(l2);
    lay->addWidget(l3);
    lay->addWidget(m_balken);
    m_balken->setContentsMargins(8, 0, 8, 0);
    // The size is fixed before centring because move uses width() and height(). With 440 by 240,
    // the top-left corner lands 220 left of and 120 above the owner's frame centre.
    setFixedSize(440, 240);
    // Without an owner, the window stays wherever the system places it.
    if (owner) {
        const QRect r = owner->frameGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void ScanFenster::reject()
{
    // Escape does not end a search.
}

void ScanFenster::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    // The flag is set only after the base class has painted, and nothing in this class clears it
    // again.
    m_gemalt = true;
}

void ScanFenster::setBereich(int minimum, int maximum)
{
    m_balken->setRange(minimum, maximum);
    // The bar is enabled whenever a range is given, whatever state it was in before.
    m_balken->setEnabled(true);
}

void ScanFenster::setWert(int wert)
{
    m_balken->setValue(wert);
}

int ScanFenster::wert() const
{
    return m_balken->value();
}

int ScanFenster::maximum() const
{
    return m_balken->maximum();
}

} // namespace lunqar::ui
