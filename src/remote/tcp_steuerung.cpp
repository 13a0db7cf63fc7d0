#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "instruments/kanaele.h"

namespace lunqar {

TcpSteuerung::TcpSteuerung(QObject* parent) : QObject(parent)
{
    // Connections, refusals and errors are this program's own notes, in the
    // dialogue language; only request> and reply> are marks of the protocol.
    connect(&m_server, &TcpServer::zeileEmpfangen, this, &TcpSteuerung::zeile);
    connect(&m_server, &TcpServer::clientVerbunden, this,
            [this](const QString& n) { verbindungsEintrag(DicFormat(8661, {n})); });
    connect(&m_server, &TcpServer::clientGetrennt, this, [this](const QString& n) {
        // A request of the client that has gone is not served for the next one.
        if (m_tastenstatus == QLatin1String("M"))
            setTastenstatus(QStringLiteral("K"));
        verbindungsEintrag(DicFormat(8662, {n}));
    });
    connect(&m_server, &TcpServer::clientAbgewiesen, this,
            [this](const QString& n) { verbindungsEintrag(DicFormat(8663, {DicFormat(8258, {n})})); });
    connect(&m_server, &TcpServer::clientVorAnnahmeGegangen, this,
            [this] { verbindungsEintrag(DicText(8665)); });
    connect(&m_server, &TcpServer::clientFehler, this, [this](const QString& n, const QString& text) {
        verbindungsEintrag(DicFormat(8664, {DicFormat(8666, {n, text})}));
    });
    connect(&m_server, &TcpServer::annahmeFehlgeschlagen, this, [this](const QString& grund) {
        verbindungsEintrag(DicFormat(8664, {DicFormat(8261, {grund})}));
    });
    connect(&m_server, &TcpServer::sendenFehlgeschlagen, this,
            [this](const QString& n) { verbindungsEintrag(DicFormat(8664, {DicFormat(8260, {n})})); });
    connect(&m_server, &TcpServer::clientUeberlastet, this, [this](const QString& n) {
        verbindungsEintrag(DicFormat(8664, {DicFormat(8259, {n})}));
    });
}

bool TcpSteuerung::starten(const QHostAddress& adresse, quint16 port, QString* fehler)
{
    logLeeren();
    m_farbe = TcpFarbe::Blau;
    eintragen(DicText(8257), true);
    QString grund;
    const bool ok = m_server.lauschen(adresse, port, &grund);
    eintragen(DicFormat(8660, {adresseMitPort(adresse, ok ? m_server.port() : port)}));
    if (!ok)
        eintragen(DicFormat(8664, {grund}));
    if (fehler)
        *fehler = grund;
    return ok;
}

void TcpSteuerung::beenden()
{
    m_server.schliessen();
}

void TcpSteuerung::setTastenstatus(const QString& s)
{
    m_tastenstatus = s;
    antwortAbgleichen();
}

void TcpSteuerung::setPolling(bool an)
{
    if (m_polling == an)
        return;
    m_polling = an;
    antwortAbgleichen();
    emit pollingGeschaltet(an);
}

void TcpSteuerung::antwortAbgleichen()
{
    // A client that has closed its side is kept until the measurement it
    // asked for is answered; while polling is off nothing would answer it.
    m_server.setAntwortOffen(m_polling && m_tastenstatus == QLatin1String("M"));
}

void TcpSteuerung::setEndeErlaubt(bool an)
{
    if (m_endeErlaubt == an)
        return;
    m_endeErlaubt = an;
    emit endeErlaubtGeaendert(an);
}

void TcpSteuerung::logLeeren()
{
    m_log.clear();
    emit logGeleert();
}

void TcpSteuerung::eintragen(const QString& text, bool ueberschrift)
{
    if (int(m_log.size()) >= MaxLog) {
        m_log.pop_front();
        emit logErsterEntfernt();
    }
    m_log.push_back({text, m_farbe, ueberschrift});
    emit logEintrag(m_log.back());
}

void TcpSteuerung::anfrage(const QString& text)
{
    eintragen(QLatin1String(TcpText::Anfrage) + text);
}

void TcpSteuerung::antwort(const QString& text)
{
    eintragen(QLatin1String(TcpText::Antwort) + text);
}

void TcpSteuerung::verbindungsEintrag(const QString& text)
{
    const quint32 alt = m_farbe;
    m_farbe = TcpFarbe::Schwarz;
    eintragen(text);
    m_farbe = alt;
}

void TcpSteuerung::senden(const QByteArray& text, quint64 clientNummer)
{
    // No client (it has gone, or none came): the reply is only logged.
    if (clientNummer != m_server.clientNummer() || !m_server.hatClient())
        return;
    m_server.senden(text);
}

void TcpSteuerung::zeile(const TcpZeile& z)
{
    const quint64 nr = m_server.clientNummer();
    switch (befehlErkennen(z)) {
    case TcpBefehl::Start:
        setPolling(true);
        logLeeren();
        m_farbe = TcpFarbe::Rot;
        anfrage(QLatin1String(TcpText::Start));
        m_farbe = TcpFarbe::Schwarz;
        antwort(QLatin1String(TcpText::Erfolg));
        senden(TcpText::Erfolg, nr);
        setEndeErlaubt(false);
        break;
    case TcpBefehl::Offsets:
        m_farbe = TcpFarbe::Rot;
        anfrage(QLatin1String(TcpText::Offsets));
        m_farbe = TcpFarbe::Schwarz;
        setTastenstatus(QStringLiteral("M"));
        break;
    case TcpBefehl::Stop:
        setTastenstatus(QStringLiteral("K"));
        setPolling(false);
        m_farbe = TcpFarbe::Rot;
        anfrage(QLatin1String(TcpText::Stop));
        m_farbe = TcpFarbe::Schwarz;
        antwort(QLatin1String(TcpText::Erfolg));
        senden(TcpText::Erfolg, nr);
        setEndeErlaubt(true);
        break;
    case TcpBefehl::Unbekannt:
        m_farbe = TcpFarbe::Rot;
        anfrage(logText(z));
        m_farbe = TcpFarbe::Schwarz;
        antwort(QLatin1String(TcpText::Fehlschlag));
        senden(TcpText::Fehlschlag, nr);
        setEndeErlaubt(true);
        break;
    }
}

void TcpSteuerung::offsetsSenden(const EmpfaengerAntwort& r, bool gueltig, quint64 clientNummer)
{
    if (!gueltig) {
        fehlschlagMelden(clientNummer);
        return;
    }
    auto& rec = app().records;
    double x = 0;
    double y = 0;
    offsetsBerechnen(r.RohX, r.RohY, app().MassArt, rec.PosKopf.KameraPort_O.Montage, x, y);
    rec.PosX.Wert = x;
    rec.PosY.Wert = y;
    const QByteArray zeile = offsetsZeile(x, y);
    m_farbe = TcpFarbe::Rot;
    antwort(QString::fromLatin1(zeile));
    senden(zeile, clientNummer);
    antwort(QLatin1String(TcpText::Erfolg));
    m_farbe = TcpFarbe::Schwarz;
    senden(TcpText::Erfolg, clientNummer);
}

void TcpSteuerung::messungEntfaellt()
{
    if (m_tastenstatus != QLatin1String("M"))
        return;
    fehlschlagMelden(m_server.clientNummer());
    setTastenstatus(QStringLiteral("K"));
}

void TcpSteuerung::fehlschlagMelden(quint64 clientNummer)
{
    antwort(QLatin1String(TcpText::Fehlschlag));
    m_farbe = TcpFarbe::Schwarz;
    senden(TcpText::Fehlschlag, clientNummer);
}

void TcpSteuerung::empfaengerVerloren()
{
    m_farbe = TcpFarbe::Rot;
    eintragen(QLatin1String(TcpText::Anfrage));
    m_farbe = TcpFarbe::Schwarz;
    antwort(QLatin1String(TcpText::Fehlschlag));
    senden(TcpText::Fehlschlag, m_server.clientNummer());
    setEndeErlaubt(true);
}

} // namespace lunqar
