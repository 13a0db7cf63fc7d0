#include "remote/tcp_steuerung.h"

#include "core/app_state.h"
#include "core/dictionary.h"
#include "instruments/kanaele.h"

#include <algorithm>

namespace lunqar {

namespace {

bool enthaelt(const std::vector<quint64>& liste, quint64 nummer)
{
    return std::find(liste.begin(), liste.end(), nummer) != liste.end();
}

// How many requests of that client the list held.
std::size_t entfernen(std::vector<quint64>& liste, quint64 nummer)
{
    const auto ab = std::remove(liste.begin(), liste.end(), nummer);
    const auto n = std::size_t(liste.end() - ab);
    liste.erase(ab, liste.end());
    return n;
}

} // namespace

TcpSteuerung::TcpSteuerung(QObject* parent) : QObject(parent)
{
    // Connections, refusals and errors are this program's own notes, in the
    // dialogue language; only request> and reply> are marks of the protocol.
    connect(&m_server, &TcpServer::zeileEmpfangen, this, &TcpSteuerung::zeile);
    connect(&m_server, &TcpServer::clientVerbunden, this,
            [this](const QString& n) { verbindungsEintrag(DicFormat(8661, {n})); });
    connect(&m_server, &TcpServer::clientGetrennt, this, [this](const QString& n) {
        verbindungsEintrag(DicFormat(8662, {n}));
        clientGegangen();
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
    connect(&m_server, &TcpServer::plaetzeOhneLesung, this, &TcpSteuerung::ohneLesung);
    m_server.setSchuld([this](quint64 nummer) { return schuld(nummer); });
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

QString TcpSteuerung::tastenstatus() const
{
    return m_faellig.empty() && !m_lesung.laeuft ? m_taste : QStringLiteral("M");
}

void TcpSteuerung::setTastenstatus(const QString& s)
{
    m_taste = s;
    // Withdrawn, and told so: every request gets its answer.
    if (s != QLatin1String("M")) {
        // Each in its client's last place: while a reading runs, nothing
        // waits for the next but what was asked since it began.
        std::vector<quint64> zurueck = std::move(m_faellig);
        m_faellig.clear();
        zurueck.insert(zurueck.end(), m_lesung.danach.begin(), m_lesung.danach.end());
        m_lesung.danach.clear();
        fehlschlagen(zurueck, Platz::Letzter);
    }
    antwortAbgleichen();
}

void TcpSteuerung::tasteVerfallen()
{
    if (m_taste == QLatin1String("M"))
        m_taste = QStringLiteral("K");
    antwortAbgleichen();
}

void TcpSteuerung::clientGegangen()
{
    // A request of a client that has gone is not served for another; nor is
    // the key's reading, whose offsets were to go to the client that has gone.
    const auto weg = [this](quint64 n) { return !m_server.erreichbar(n); };
    m_faellig.erase(std::remove_if(m_faellig.begin(), m_faellig.end(), weg), m_faellig.end());
    m_lesung.danach.erase(std::remove_if(m_lesung.danach.begin(), m_lesung.danach.end(), weg),
                          m_lesung.danach.end());
    // Nor does the reading that runs go on for it.
    m_lesung.fuer.erase(std::remove_if(m_lesung.fuer.begin(), m_lesung.fuer.end(), weg), m_lesung.fuer.end());
    if (!m_server.hatClient() && m_taste == QLatin1String("M"))
        m_taste = QStringLiteral("K");
    ungefragteLesungBeenden();
    antwortAbgleichen();
}

void TcpSteuerung::ungefragteLesungBeenden()
{
    if (!m_lesung.laeuft || m_polling || m_lesung.abgesagt || lesungGefragt())
        return;
    m_lesung.abgesagt = true;
    emit lesungAbgesagt();
}

void TcpSteuerung::setPolling(bool an)
{
    if (m_polling == an)
        return;
    m_polling = an;
    antwortAbgleichen();
    emit pollingGeschaltet(an);
}

TcpServer::Schuld TcpSteuerung::schuld(quint64 nummer) const
{
    // A client that has closed its side is kept until the measurement it
    // asked for is answered; while polling is off nothing would take one.
    // One that asked before or during the reading that runs waits only for
    // that reading: its answer, its attempt's silence, or the reading right
    // after it, which begins unless a stop or the key withdraws the request
    // (and so answers it); so it gives way to the next connection.
    if (m_polling && enthaelt(m_faellig, nummer))
        return TcpServer::Schuld::Offen;
    if (m_lesung.laeuft && (enthaelt(m_lesung.fuer, nummer) || enthaelt(m_lesung.danach, nummer)))
        return TcpServer::Schuld::Laeuft;
    return TcpServer::Schuld::Keine;
}

void TcpSteuerung::antwortAbgleichen()
{
    m_server.schuldGeaendert();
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

void TcpSteuerung::senden(const QList<QByteArray>& zeilen, quint64 clientNummer, Platz platz)
{
    // No such client (it has gone, or none came): the reply is only logged.
    if (platz != Platz::Keiner) {
        m_server.platzFuellen(clientNummer, zeilen, platz == Platz::Erster);
        return;
    }
    for (const QByteArray& z : zeilen)
        if (!m_server.senden(z, clientNummer))
            return;
}

void TcpSteuerung::vormerken(std::vector<quint64>& liste, quint64 clientNummer)
{
    liste.push_back(clientNummer);
    m_server.platzNehmen(clientNummer);
}

void TcpSteuerung::ohneLesung(quint64 clientNummer)
{
    // Its offsets requests wait for a reading that only a start of its own
    // could bring about, and it sends none: each is answered now, in its
    // place, before the connection ends.
    for (std::size_t n = entfernen(m_faellig, clientNummer); n > 0; --n)
        fehlschlagMelden(clientNummer, Platz::Letzter);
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
        senden({TcpText::Erfolg}, nr);
        // The failures that follow keep their cause in the cleared log.
        empfaengerZustandEintragen();
        setEndeErlaubt(false);
        break;
    case TcpBefehl::Offsets:
        m_farbe = TcpFarbe::Rot;
        anfrage(QLatin1String(TcpText::Offsets));
        m_farbe = TcpFarbe::Schwarz;
        if (!m_lesung.laeuft)
            vormerken(m_faellig, nr);
        else if (!m_lesung.stumm || m_lesung.abgesagt)
            vormerken(m_lesung.danach, nr);
        else {
            // The reading that runs has found the receiver silent: no
            // reading can be taken now, and the client is not kept waiting
            // for its further attempts.
            empfaengerStumm();
            fehlschlagMelden(nr);
        }
        antwortAbgleichen();
        break;
    case TcpBefehl::Stop:
        m_farbe = TcpFarbe::Rot;
        anfrage(QLatin1String(TcpText::Stop));
        m_farbe = TcpFarbe::Schwarz;
        // What waits for a reading not yet begun is withdrawn, and so is
        // what this client asked of the reading that runs: it wants the
        // polling to end, and its answers and the stop's go at once, in the
        // order asked, however long that reading would still wait on the
        // receiver. It runs on only for other clients who asked before it
        // began.
        setTastenstatus(QStringLiteral("K"));
        lesungAbsagen(nr);
        // Those it still runs for may have gone meanwhile, as one that closed
        // its side after its request and then reset the connection has:
        // the reading ends with the stop where nobody else waits for it.
        if (m_lesung.laeuft)
            m_server.abgetreteneNachsehen();
        setPolling(false);
        ungefragteLesungBeenden();
        antwort(QLatin1String(TcpText::Erfolg));
        senden({TcpText::Erfolg}, nr);
        setEndeErlaubt(true);
        antwortAbgleichen();
        break;
    case TcpBefehl::Unbekannt:
        m_farbe = TcpFarbe::Rot;
        anfrage(logText(z));
        m_farbe = TcpFarbe::Schwarz;
        antwort(QLatin1String(TcpText::Fehlschlag));
        senden({TcpText::Fehlschlag}, nr);
        setEndeErlaubt(true);
        break;
    }
}

void TcpSteuerung::offsetsSenden(const EmpfaengerAntwort& r, bool gueltig, quint64 clientNummer)
{
    const std::size_t gefragt = entfernen(m_faellig, clientNummer);
    if (gefragt == 0)
        offsetsAntwort(r, gueltig, clientNummer, Platz::Keiner);
    for (std::size_t i = 0; i < gefragt; ++i)
        offsetsAntwort(r, gueltig, clientNummer, Platz::Erster);
    antwortAbgleichen();
}

void TcpSteuerung::offsetsAntwort(const EmpfaengerAntwort& r, bool gueltig, quint64 clientNummer, Platz platz)
{
    if (!gueltig) {
        fehlschlagMelden(clientNummer, platz);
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
    antwort(QLatin1String(TcpText::Erfolg));
    m_farbe = TcpFarbe::Schwarz;
    senden({zeile, TcpText::Erfolg}, clientNummer, platz);
}

void TcpSteuerung::lesungBeginnt()
{
    m_lesung = Lesung{};
    m_lesung.laeuft = true;
    m_lesung.client = m_server.clientNummer();
    m_lesung.fuer = std::move(m_faellig);
    m_faellig.clear();
    m_lesung.ungefragt = m_lesung.fuer.empty();
    // The key's asking is taken up by this reading.
    m_taste = QStringLiteral("K");
    antwortAbgleichen();
}

void TcpSteuerung::lesungVersuchAbgelaufen()
{
    // The wait a stop ended found no silence: the receiver may be answering
    // the M right now.
    if (!m_lesung.laeuft || m_lesung.abgesagt)
        return;
    m_lesung.stumm = true;
    std::vector<quint64> danach = std::move(m_lesung.danach);
    m_lesung.danach.clear();
    if (!danach.empty())
        empfaengerStumm();
    fehlschlagen(danach, Platz::Letzter);
    antwortAbgleichen();
}

void TcpSteuerung::lesungAbsagen(quint64 clientNummer)
{
    if (!m_lesung.laeuft)
        return;
    // Nothing comes of it unasked any more: polling is off.
    m_lesung.ungefragt = false;
    for (std::size_t n = entfernen(m_lesung.fuer, clientNummer); n > 0; --n)
        fehlschlagMelden(clientNummer, Platz::Erster);
}

void TcpSteuerung::lesungEndet(const EmpfaengerAntwort* r, bool gueltig)
{
    if (!m_lesung.laeuft)
        return;
    const Lesung l = std::move(m_lesung);
    m_lesung = Lesung{};
    // Their places stay, now the first of their clients'.
    m_faellig = l.danach;
    // Those who asked, each in its first place; for the key alone, unasked
    // to the client connected when it began.
    const Platz platz = l.fuer.empty() ? Platz::Keiner : Platz::Erster;
    std::vector<quint64> an = l.fuer;
    if (an.empty() && l.ungefragt)
        an.push_back(l.client);
    if (r)
        empfaengerMisst();
    else if (!an.empty())
        empfaengerStumm();
    for (const quint64 n : an) {
        if (r)
            offsetsAntwort(*r, gueltig, n, platz);
        else
            fehlschlagMelden(n, platz);
    }
    antwortAbgleichen();
}

void TcpSteuerung::messungEntfaellt()
{
    if (tastenstatus() != QLatin1String("M"))
        return;
    // Heard before, silent now: the failure keeps its cause in the log.
    empfaengerStumm();
    faelligeAbsagen();
}

void TcpSteuerung::faelligeAbsagen()
{
    if (tastenstatus() != QLatin1String("M"))
        return;
    const std::vector<quint64> fuer = std::move(m_faellig);
    m_faellig.clear();
    m_taste = QStringLiteral("K");
    if (fuer.empty())
        fehlschlagMelden(m_server.clientNummer());
    else
        fehlschlagen(fuer, Platz::Letzter);
    antwortAbgleichen();
}

void TcpSteuerung::fehlschlagen(const std::vector<quint64>& nummern, Platz platz)
{
    for (const quint64 n : nummern)
        fehlschlagMelden(n, platz);
}

void TcpSteuerung::fehlschlagMelden(quint64 clientNummer, Platz platz)
{
    antwort(QLatin1String(TcpText::Fehlschlag));
    m_farbe = TcpFarbe::Schwarz;
    senden({TcpText::Fehlschlag}, clientNummer, platz);
}

void TcpSteuerung::empfaengerZustandEintragen()
{
    if (m_empfaenger == Empfaenger::Weg)
        verbindungsEintrag(DicFormat(8664, {DicText(8262)}));
    else if (m_empfaenger == Empfaenger::Stumm)
        verbindungsEintrag(DicFormat(8664, {DicText(6040)}));
}

void TcpSteuerung::empfaengerVerloren()
{
    // A state the client did not ask about: it is the window's news. A
    // client that reads one answer per request would be out of step with an
    // answer it did not ask for, once at every failed reconnection.
    if (m_empfaenger != Empfaenger::Weg) {
        m_empfaenger = Empfaenger::Weg;
        empfaengerZustandEintragen();
    }
    faelligeAbsagen();
    setEndeErlaubt(true);
}

void TcpSteuerung::empfaengerStumm()
{
    // Said once, before the first failure it causes; a receiver that cannot
    // be reached has its cause in the log already.
    if (m_empfaenger != Empfaenger::Antwortet)
        return;
    m_empfaenger = Empfaenger::Stumm;
    empfaengerZustandEintragen();
}

void TcpSteuerung::empfaengerAntwortet()
{
    // A poll answered: the receiver is there again. One that answers its
    // polls but not its readings stays silent until a reading is answered.
    if (m_empfaenger != Empfaenger::Weg)
        return;
    m_empfaenger = Empfaenger::Antwortet;
    verbindungsEintrag(DicText(8263));
}

void TcpSteuerung::empfaengerMisst()
{
    if (m_empfaenger == Empfaenger::Antwortet)
        return;
    m_empfaenger = Empfaenger::Antwortet;
    verbindungsEintrag(DicText(8263));
}

} // namespace lunqar
