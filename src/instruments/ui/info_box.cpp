/*
 * Builds two hand-input dialogs that read and write the program's settings and the receiver
 * channel. The info box is a frameless modal dialog with two panels. The upper one shows the
 * title, the version, the company name and OK. The lower one holds the serial number and the
 * nominal laser intensity, which can only be edited while app().ErstStart is -1, plus a link
 * opened through the desktop's URL handler. ok() checks the intensity, writes all three settings
 * at once and then clears the first-start state. RohwertFenster turns typed X and Y values into
 * raw readings in the global receiver channel.
 */
#include "instruments/ui/info_box.h"

#include "core/einstellungen.h"
#include "core/app_state.h"
#include "core/dictionary.h"
#include "core/message_service.h"
#include "core/profile.h"
#include "instruments/kanaele.h"
#include "instruments/werte.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace lunqar::ui {

namespace {

// Passes the stored text through instr::strToDbl and back in 'g' form with up to 15 significant
// digits, so the field shows a normalised number rather than the stored text as written.
QString zahlText(const QString& gespeichert)
{
    return QString::number(instr::strToDbl(gespeichert), 'g', 15);
}
} // namespace

QString InfoBox::webAdresse()
{
    return QStringLiteral("https://www.zorvek-systems.example/lunqar");
}

InfoBox::InfoBox(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    setObjectName(QStringLiteral("FormInfo"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    auto* oben = new QFrame(this);
    oben->setObjectName(QStringLiteral("Panel3D2"));
    oben->setFrameShape(QFrame::Panel);
    oben->setFrameShadow(QFrame::Raised);
    auto* titel = new QLabel(QStringLiteral("WIN-LUNQAR"), oben);
    QFont tf(QStringLiteral("Arial"));
    tf.setPointSizeF(13.5);
    tf.setBold(true);
    titel->setFont(tf);
    titel->setStyleSheet(QStringLiteral("color: #0000FF;"));
    titel->setAlignment(Qt::AlignCenter);
    QString version = QCoreApplication::applicationVersion();
    // Used only when the application has no version set, so the version panel never shows an empty
    // value.
    if (version.isEmpty())
        version = QStringLiteral("6.3.1");
    auto* versionPanel = new QLabel(DicFormat(8204, {version}), oben);
    versionPanel->setObjectName(QStringLiteral("Panelversion"));
    versionPanel->setFrameShape(QFrame::Panel);
    versionPanel->setFrameShadow(QFrame::Sunken);
    versionPanel->setAlignment(Qt::AlignCenter);
    // Only slots 0, 2 and 3 get a field below; slot 1 stays null.
    for (int i = 0; i < 4; ++i) {
        m_text[i] = nullptr;
    }
    m_text[0] = new QLineEdit(einstellungText(E::FirmaName), oben);
    m_text[0]->setObjectName(QStringLiteral("TextEinstellung0"));
    // Worded as the OK of every message box ("Aceptar" in Spanish).
    auto* ok = new QPushButton(DicText(8502), oben);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &InfoBox::ok);
    auto* obenLay = new QVBoxLayout(oben);
    obenLay->addWidget(titel);
    obenLay->addWidget(versionPanel);
    auto* firmaZeile = new QFormLayout;
    firmaZeile->addRow(DicLabel(3005), m_text[0]);
    obenLay->addLayout(firmaZeile);
    obenLay->addWidget(ok, 0, Qt::AlignRight);

    auto* unten = new QFrame(this);
    unten->setObjectName(QStringLiteral("PanelFirma"));
    unten->setFrameShape(QFrame::Panel);
    unten->setFrameShadow(QFrame::Sunken);
    auto* hinweis = new QLabel(DicText(8205), unten);
    hinweis->setAlignment(Qt::AlignCenter);
    m_text[2] = new QLineEdit(zahlText(einstellungText(E::LUNQAR_Serial)), unten);
    m_text[2]->setObjectName(QStringLiteral("TextEinstellung2"));
    m_text[3] = new QLineEdit(zahlText(einstellungText(E::NormInt_Laser)), unten);
    m_text[3]->setObjectName(QStringLiteral("TextEinstellung3"));
    // The transmitter values can be typed only right after the defaults were created.
    const bool frei = app().ErstStart == -1;
    m_text[2]->setEnabled(frei);
    m_text[3]->setEnabled(frei);
    auto* intensZeile = new QHBoxLayout;
    intensZeile->addWidget(m_text[3]);
    intensZeile->addWidget(new QLabel(QStringLiteral("%"), unten));
    auto* link = new QLabel(unten);
    link->setObjectName(QStringLiteral("Label2"));
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000FF\">%1</a>").arg(webAdresse()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setCursor(Qt::PointingHandCursor);
    link->setOpenExternalLinks(false);
    // External opening is switched off above, so this handler is the one place the click opens the
    // address.
    connect(link, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    auto* untenLay = new QFormLayout(unten);
    untenLay->addRow(hinweis);
    untenLay->addRow(DicLabel(620), m_text[2]);
    untenLay->addRow(DicLabel(621), intensZeile);
    untenLay->addRow(link);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(oben);
    lay->addWidget(unten);
    resize(514, 348);
}

void InfoBox::ok()
{
    // The transmitter takes the nominal intensity as decimal digits: store the
    // rounded number, and refuse a text that is not one.
    const auto z = instr::alsZahl(m_text[3]->text());
    // g stays empty when the text is not a number or when instr::rundenInt16 gives no value, and
    // either case takes the warning branch below.
    const auto g = z ? instr::rundenInt16(*z) : std::nullopt;
    if (!g) {
        Warnung(DicText(8206), DicText(622));
        m_text[3]->setFocus();
        return;
    }
    // The box's three values in one write; one that failed says why and
    // the box stays open with what was typed.
    if (!einstellungenSchreiben({{&E::FirmaName, m_text[0]->text()},
                                 {&E::LUNQAR_Serial, m_text[2]->text()},
                                 {&E::NormInt_Laser, QString::number(*g)}})) {
        // On a failed write ErstStart keeps its value and the dialog stays open, so the
        // transmitter fields remain editable for another try.
        EinstellungsFehlerMelden();
        return;
    }
    // Set only after a successful write: any value other than -1 leaves the serial and intensity
    // fields disabled the next time the box is built.
    app().ErstStart = 0;
    accept();
}

RohwertFenster::RohwertFenster(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LUNQARRohDataInput"));
    setWindowTitle(DicText(8207));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(11.25);
    f.setBold(true);
    m_x = new QLineEdit(this);
    m_x->setObjectName(QStringLiteral("Text1"));
    m_x->setFont(f);
    m_y = new QLineEdit(this);
    m_y->setObjectName(QStringLiteral("Text2"));
    m_y->setFont(f);
    auto* weiter = new QPushButton(DicText(8208), this);
    weiter->setObjectName(QStringLiteral("Command1"));
    auto* abbrechen = new QPushButton(DicText(3053), this);
    abbrechen->setObjectName(QStringLiteral("Command2"));
    connect(weiter, &QPushButton::clicked, this, &RohwertFenster::uebernehmen);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(DicText(8209), m_x);
    form->addRow(DicText(8210), m_y);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(weiter);
    knoepfe->addWidget(abbrechen);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(knoepfe);
    resize(416, 301);
}

void RohwertFenster::uebernehmen()
{
    // The values go into the global receiver channel, whichever channel a connection uses.
    EmpfaengerAntwort& k = instrumente().KameraKanal;
    if (!m_x->text().isEmpty()) {
        // Maps the typed value to the raw scale. For example, "1.5" gives 1.5 * 10000 + 250000 =
        // 265000. Y is read only when X is given. With X empty, both stay unchanged and the dialog
        // still closes as accepted.
        k.RohX = instr::strToDbl(m_x->text()) * 10000.0 + 250000.0;
        if (!m_y->text().isEmpty())
            k.RohY = instr::strToDbl(m_y->text()) * 10000.0 + 250000.0;
    }
    accept();
}

} // namespace lunqar::ui
