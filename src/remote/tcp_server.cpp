#include "remote/tcp_server.h"

#include "remote/tcp_verbindung.h"

#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace lunqar {

namespace {

constexpr qint64 LeseStueck = 64 * 1024;

} // namespace

QString adresseMitPort(QHostAddress a, quint16 port)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    if (v4)
        a = QHostAddress(ip4);
    const QString p = QString::number(port);
    if (a.protocol() == QAbstractSocket::IPv6Protocol)
        return QLatin1Char('[') + a.toString() + QStringLiteral("]:") + p;
    return a.toString() + QLatin1Char(':') + p;
}

TcpServer::TcpServer(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_annahmePause(new QTimer(this)), m_ruhe(new QTimer(this))
{
    // While connections wait here, the further ones wait in the system's
    // listen queue: room for a script's burst of connections, where Qt's 50
    // would make the rest wait a second for the system to try again.
    m_server->setListenBacklogSize(1024);
    m_ruhe->setSingleShot(true);
    m_ruhe->setInterval(TcpZeilenRahmen::RuheMs);
    connect(m_ruhe, &QTimer::timeout, this, &TcpServer::ruhe);
    m_annahmePause->setSingleShot(true);
    m_annahmePause->setInterval(AnnahmePauseMs);
    connect(m_annahmePause, &QTimer::timeout, this, &TcpServer::annahmeAbgleichen);
}

TcpServer::~TcpServer()
{
    // The owner is being torn down: it hears nothing more.
    blockSignals(true);
    schliessen();
}

bool TcpServer::lauschen(const QHostAddress& adresse, quint16 port, QString* fehler)
{
    annahmeBeenden();
    if (m_server->isListening())
        m_server->close();
    if (m_server->listen(adresse, port)) {
        // Qt's own taking accepts every connection the system holds in one
        // go, whatever pauseAccepting() says meanwhile, and stops listening
        // for good at the descriptor limit. It is switched off for good:
        // connections are taken here, one per notification, and only while
        // few wait.
        m_server->pauseAccepting();
        m_annahme = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
        connect(m_annahme, &QSocketNotifier::activated, this, &TcpServer::annahmeBereit);
        annahmeAbgleichen();
        return true;
    }
    if (fehler)
        *fehler = m_server->errorString();
    return false;
}

void TcpServer::annahmeBeenden()
{
    // Before the listening descriptor is closed: its number may soon name
    // another file.
    delete m_annahme;
    m_annahme = nullptr;
    m_annahmePause->stop();
    m_annahmeGestoert = false;
}

void TcpServer::annahmeAbgleichen()
{
    // Beyond the few that wait here, connections wait in the system's listen
    // queue, in order, holding no descriptor of this program.
    // Those that gave way hold a descriptor each, as the waiting do.
    if (m_annahme)
        m_annahme->setEnabled(!m_annahmePause->isActive()
                              && m_wartende.size() + m_abgetretene.size() < MaxWartende);
}

void TcpServer::annahmeBereit()
{
    if (!m_annahme)
        return;
    ++m_annahmeVersuche;
    const int fd = ::accept4(int(m_server->socketDescriptor()), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        switch (e) {
        case EAGAIN:
#if EAGAIN != EWOULDBLOCK
        case EWOULDBLOCK:
#endif
        case EINTR:
        // The connection's own failure, passed on by the system: the next.
        case ECONNABORTED:
        case EPROTO:
        case ENETDOWN:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case ENONET:
        case EHOSTUNREACH:
        case EOPNOTSUPP:
        case ENETUNREACH:
            return;
        default:
            // No descriptor or memory for it (the process's or the system's
            // limit): the connection stays in the system's queue and is
            // taken once there is room. Told once until one is taken.
            m_annahme->setEnabled(false);
            m_annahmePause->start();
            if (!m_annahmeGestoert) {
                m_annahmeGestoert = true;
                emit annahmeFehlgeschlagen(qt_error_string(e));
            }
            return;
        }
    }
    m_annahmeGestoert = false;
    verbindungAnnehmen(fd);
    annahmeAbgleichen();
}

void TcpServer::schliessen()
{
    annahmeBeenden();
    m_server->close();
    // Those waiting go first: the client's going would serve them.
    while (!m_wartende.empty()) {
        TcpVerbindung* w = m_wartende.front();
        m_wartende.pop_front();
        w->abbrechen();
        w->deleteLater();
    }
    if (TcpVerbindung* v = m_client.data()) {
        v->abbrechen();
        clientWeg();
    }
    while (!m_abgetretene.empty()) {
        const Abgetreten a = m_abgetretene.front();
        m_abgetretene.pop_front();
        a.v->abbrechen();
        a.v->deleteLater();
        emit clientGetrennt(a.name);
    }
    clientZuruecksetzen();
}

void TcpServer::clientZuruecksetzen()
{
    m_ruhe->stop();
    m_lesenPausiert = false;
    m_rahmen.zuruecksetzen();
}

bool TcpServer::lauscht() const
{
    return m_server->isListening();
}

QHostAddress TcpServer::adresse() const
{
    return m_server->serverAddress();
}

quint16 TcpServer::port() const
{
    return m_server->serverPort();
}

QString TcpServer::clientName() const
{
    return m_client ? m_clientName : QString();
}

void TcpServer::verbindungAnnehmen(qintptr deskriptor)
{
    auto* v = new TcpVerbindung(deskriptor, this);
    v->lesenMelden(false);
    if (v->peerAdresse().isNull()) {
        // Reset before it was taken: the system no longer names it.
        v->abbrechen();
        v->deleteLater();
        emit clientVorAnnahmeGegangen();
        return;
    }
    TcpVerbindung* c = m_client.data();
    if (!c) {
        annehmen(v);
        return;
    }
    // The client's requests wait unread behind its replies: nothing shows
    // whether it closed its side after them. Unless it has gone: a client
    // that closes with replies unread is reset by its system, and one that
    // sent a burst and connects again at once does so right after that.
    if (m_lesenPausiert && !c->streamEnde()) {
        c->nachsehen();
        if (c->weg()) {
            verloren();
            if (!m_client)
                annehmen(v);
            else
                m_wartende.push_back(v);
            annahmeAbgleichen();
            return;
        }
        abweisen(v);
        return;
    }
    // It waits until the client has gone, or is turned away once the client
    // is found with its side open. Reading the client finds that: a client
    // that closes and connects again at once has its end of stream in the
    // system before the new connection.
    m_wartende.push_back(v);
    annahmeAbgleichen();
    if (!c->streamEnde())
        QMetaObject::invokeMethod(this, &TcpServer::datenLesen, Qt::QueuedConnection);
    else
        abschiedPruefen();
}

void TcpServer::annehmen(TcpVerbindung* v)
{
    m_client = v;
    m_clientName = adresseMitPort(v->peerAdresse(), v->peerPort());
    ++m_clientNummer;
    clientZuruecksetzen();
    connect(v, &TcpVerbindung::lesbar, this, &TcpServer::datenLesen);
    connect(v, &TcpVerbindung::weitergegeben, this, &TcpServer::weitergegeben);
    emit clientVerbunden(m_clientName);
    if (v != m_client)
        return;
    // What came with the connection is reported as any later bytes.
    v->lesenMelden(true);
    // Those still waiting are judged by a read of this one, also when it
    // has sent nothing (no notifier would report that).
    if (!m_wartende.empty())
        QMetaObject::invokeMethod(this, &TcpServer::datenLesen, Qt::QueuedConnection);
}

void TcpServer::abweisen(TcpVerbindung* v)
{
    const QString name = adresseMitPort(v->peerAdresse(), v->peerPort());
    v->schliessen();
    v->deleteLater();
    emit clientAbgewiesen(name);
}

void TcpServer::wartendeAbweisen(std::size_t anzahl)
{
    for (; anzahl > 0 && !m_wartende.empty(); --anzahl) {
        TcpVerbindung* w = m_wartende.front();
        m_wartende.pop_front();
        abweisen(w);
    }
    annahmeAbgleichen();
}

void TcpServer::datenLesen()
{
    QPointer<TcpVerbindung> v = m_client;
    // Never from inside itself (a handler of a line that lets events run).
    if (!v || m_liest)
        return;
    const quint64 nummer = m_clientNummer;
    // A handler may close the window or drop the client: stop at once then.
    const auto nochDa = [&] { return v && v == m_client && m_clientNummer == nummer; };
    // What this read finds out about the client's side holds for the
    // connections that came before it.
    const std::size_t beurteilt = m_wartende.size();
    m_liest = true;
    const auto ende = qScopeGuard([this] { m_liest = false; });
    // One piece at a time, and the event loop runs between pieces, however
    // fast the client sends and reads. A piece's replies go to the system
    // before the next piece is read: they wait in this program only while
    // the client does not take them, and while more than StauGrenze wait the
    // requests stay unread, until the system has taken half of them.
    const auto stau = [&] { return !v->weg() && v->wartet() > (m_lesenPausiert ? StauGrenze / 2 : StauGrenze); };
    const auto weitergebenUndPruefen = [&] {
        v->weitergeben();
        m_lesenPausiert = stau();
        if (m_lesenPausiert && festgefahren(v)) {
            v->plaetzeAufgeben();
            v->weitergeben();
            m_lesenPausiert = stau();
        }
    };
    weitergebenUndPruefen();
    qint64 n = 0;
    if (!m_lesenPausiert) {
        char puffer[LeseStueck];
        n = v->lesen(puffer, LeseStueck);
        if (n > 0) {
            ++m_stuecke;
            QList<TcpZeile> zeilen;
            m_rahmen.einlesen(puffer, qsizetype(n), zeilen);
            for (const TcpZeile& z : zeilen) {
                if (!nochDa())
                    return;
                emit zeileEmpfangen(z);
            }
            if (!nochDa())
                return;
            weitergebenUndPruefen();
        }
    }
    if (v->streamEnde() && !v->weg()) {
        // The end of the stream ends a text without CR as a pause would.
        m_ruhe->stop();
        TcpZeile zeile;
        if (m_rahmen.ruhe(zeile)) {
            emit zeileEmpfangen(zeile);
            if (!nochDa())
                return;
        }
        v->weitergeben();
    }
    if (v->weg()) {
        verloren();
        return;
    }
    // After a piece the next read is posted rather than left to the
    // socket's notice, so the window's due timers run before it: Qt's event
    // loop runs a timer that has fired at a lower priority than a socket's
    // notice until posted events have been handled, and a client that keeps
    // sending keeps its socket noticed at every pass. The notice takes over
    // once a read finds nothing.
    const bool weiter = n > 0 && !m_lesenPausiert && !v->streamEnde();
    v->lesenMelden(!m_lesenPausiert && !weiter);
    // A line start is bare only when the client has paused, not while its
    // further bytes wait unread (behind the replies, or for the next piece).
    if (!m_rahmen.offen() || m_lesenPausiert || v->mehrDa() || v->streamEnde())
        m_ruhe->stop();
    else if (n > 0 || !m_ruhe->isActive())
        m_ruhe->start();
    m_liest = false;
    if (weiter)
        QMetaObject::invokeMethod(this, &TcpServer::datenLesen, Qt::QueuedConnection);
    // Nothing more waits and the stream goes on, or its requests wait
    // unread: the client's side is open, as far as can be told here.
    if (beurteilt > 0 && !v->streamEnde() && (m_lesenPausiert || !v->mehrDa())) {
        wartendeAbweisen(beurteilt);
        if (!m_wartende.empty())
            QMetaObject::invokeMethod(this, &TcpServer::datenLesen, Qt::QueuedConnection);
    }
    abschiedPruefen();
}

void TcpServer::weitergegeben()
{
    TcpVerbindung* v = m_client.data();
    if (!v || m_liest)
        return;
    if (v->weg()) {
        verloren();
        return;
    }
    // The system has taken half of what waited: requests are read again.
    if (m_lesenPausiert && v->wartet() <= StauGrenze / 2) {
        datenLesen();
        return;
    }
    abschiedPruefen();
}

void TcpServer::abschiedPruefen()
{
    QPointer<TcpVerbindung> v = m_client;
    if (!v || m_liest || !v->streamEnde())
        return;
    const quint64 nummer = m_clientNummer;
    const Schuld s = schuld(nummer);
    if (s == Schuld::Keine && v->offenePlaetze()) {
        // Every request gets its answer before the end of the stream.
        emit plaetzeOhneLesung(nummer);
        // Handing the answers over may have found the client gone.
        if (!v || v != m_client || m_clientNummer != nummer)
            return;
        v->plaetzeAufgeben();
        v->weitergeben();
        if (v->weg()) {
            verloren();
            return;
        }
    }
    if (s == Schuld::Keine && v->wartet() == 0) {
        // Every request of a client that closed its side is answered and
        // every reply handed to the system: the system delivers them, then
        // the end.
        v->schliessen();
        clientWeg();
        return;
    }
    // Its every line is read: what it still waits for comes without it, so
    // a reading that waits on a silent receiver does not hold the next one.
    if (s == Schuld::Laeuft && !m_wartende.empty())
        abtreten();
}

void TcpServer::abtreten()
{
    TcpVerbindung* v = m_client.data();
    m_client.clear();
    v->disconnect(this);
    m_abgetretene.push_back({v, m_clientNummer, m_clientName});
    connect(v, &TcpVerbindung::weitergegeben, this, &TcpServer::abgetretenePruefen);
    clientZuruecksetzen();
    m_clientName.clear();
    TcpVerbindung* n = m_wartende.front();
    m_wartende.pop_front();
    annahmeAbgleichen();
    annehmen(n);
}

void TcpServer::abgetretenePruefen()
{
    for (std::size_t i = 0; i < m_abgetretene.size();) {
        const Abgetreten a = m_abgetretene[i];
        const Schuld s = a.v->weg() ? Schuld::Keine : schuld(a.nummer);
        if (s == Schuld::Keine && a.v->offenePlaetze()) {
            if (!a.v->weg()) {
                emit plaetzeOhneLesung(a.nummer);
                // A handler may have changed the list.
                if (i >= m_abgetretene.size() || m_abgetretene[i].v != a.v) {
                    i = 0;
                    continue;
                }
            }
            a.v->plaetzeAufgeben();
            a.v->weitergeben();
        }
        const bool weg = a.v->weg();
        if (!weg && (s != Schuld::Keine || a.v->wartet() > 0)) {
            ++i;
            continue;
        }
        m_abgetretene.erase(m_abgetretene.begin() + qsizetype(i));
        if (weg) {
            if (!a.v->fehler().isEmpty())
                emit clientFehler(a.name, a.v->fehler());
            if (a.v->antwortenVerworfen())
                emit sendenFehlgeschlagen(a.name);
        } else {
            a.v->schliessen();
        }
        a.v->disconnect(this);
        a.v->deleteLater();
        annahmeAbgleichen();
        emit clientGetrennt(a.name);
        // A handler may have changed the list.
        i = 0;
    }
}

void TcpServer::abgetreteneNachsehen()
{
    for (const Abgetreten& a : m_abgetretene)
        a.v->nachsehen();
    abgetretenePruefen();
}

void TcpServer::setSchuld(std::function<Schuld(quint64)> schuld)
{
    m_schuld = std::move(schuld);
    schuldGeaendert();
}

void TcpServer::schuldGeaendert()
{
    abgetretenePruefen();
    if (TcpVerbindung* v = m_client.data(); v && !m_liest && m_lesenPausiert && festgefahren(v)) {
        v->plaetzeAufgeben();
        uebergeben(v);
    }
    abschiedPruefen();
}

bool TcpServer::festgefahren(const TcpVerbindung* v) const
{
    // Only what the places hold would keep the reading paused once the
    // system has taken the rest.
    return v->offenePlaetze() && v->wartet() - v->bereit() > StauGrenze / 2
           && schuld(m_clientNummer) == Schuld::Keine;
}

TcpVerbindung* TcpServer::verbindung(quint64 nummer) const
{
    if (nummer == m_clientNummer)
        return m_client.data();
    const auto it = std::find_if(m_abgetretene.begin(), m_abgetretene.end(),
                                 [nummer](const Abgetreten& a) { return a.nummer == nummer; });
    return it == m_abgetretene.end() ? nullptr : it->v;
}

bool TcpServer::erreichbar(quint64 nummer) const
{
    return verbindung(nummer) != nullptr;
}

void TcpServer::platzNehmen(quint64 nummer)
{
    if (TcpVerbindung* v = verbindung(nummer))
        v->platzNehmen();
}

bool TcpServer::platzFuellen(quint64 nummer, const QList<QByteArray>& zeilen, bool ersten)
{
    TcpVerbindung* v = verbindung(nummer);
    if (!v)
        return false;
    QByteArray daten;
    for (const QByteArray& z : zeilen)
        daten += z + "\r\n";
    v->platzFuellen(daten, ersten);
    if (v == m_client)
        m_hoechsterStau = std::max(m_hoechsterStau, v->wartet());
    return uebergeben(v);
}

bool TcpServer::uebergeben(TcpVerbindung* v)
{
    if (v != m_client) {
        // One that gave way: its answers only, nothing piles up here.
        v->weitergeben();
        const bool ok = !v->weg();
        QMetaObject::invokeMethod(this, &TcpServer::abgetretenePruefen, Qt::QueuedConnection);
        return ok;
    }
    // While a piece is read, its replies are handed on together after it.
    if (m_liest)
        return true;
    v->weitergeben();
    if (v->weg()) {
        verloren(true);
        return false;
    }
    // When the system took all that waited, no notifier reports it: the
    // reading paused for it, or the end of a client that closed its side,
    // is looked at from the event loop.
    if (m_lesenPausiert || v->streamEnde())
        QMetaObject::invokeMethod(this, &TcpServer::weitergegeben, Qt::QueuedConnection);
    return true;
}

void TcpServer::verloren(bool antwortVerloren)
{
    TcpVerbindung* v = m_client.data();
    if (!v)
        return;
    if (!v->fehler().isEmpty())
        emit clientFehler(m_clientName, v->fehler());
    if (v == m_client && (antwortVerloren || v->antwortenVerworfen()))
        emit sendenFehlgeschlagen(m_clientName);
    if (v == m_client)
        clientWeg();
}

void TcpServer::ueberlastet()
{
    TcpVerbindung* v = m_client.data();
    if (!v)
        return;
    emit clientUeberlastet(m_clientName);
    v->abbrechen();
    clientWeg();
}

void TcpServer::ruhe()
{
    if (!m_client || m_lesenPausiert)
        return;
    TcpZeile zeile;
    if (m_rahmen.ruhe(zeile))
        emit zeileEmpfangen(zeile);
}

void TcpServer::clientWeg()
{
    TcpVerbindung* v = m_client.data();
    if (!v)
        return;
    m_client.clear();
    v->disconnect(this);
    v->deleteLater();
    clientZuruecksetzen();
    const QString name = m_clientName;
    m_clientName.clear();
    emit clientGetrennt(name);
    // The first of those that came meanwhile.
    if (!m_client && !m_wartende.empty()) {
        TcpVerbindung* n = m_wartende.front();
        m_wartende.pop_front();
        annahmeAbgleichen();
        annehmen(n);
    }
}

bool TcpServer::senden(const QByteArray& text, quint64 nummer)
{
    if (nummer == m_clientNummer)
        return m_client && senden(text);
    TcpVerbindung* v = verbindung(nummer);
    if (!v)
        return false;
    v->anhaengen(text + "\r\n");
    return uebergeben(v);
}

bool TcpServer::senden(const QByteArray& text)
{
    TcpVerbindung* v = m_client.data();
    if (!v)
        return false;
    if (v->weg()) {
        verloren(true);
        return false;
    }
    const QByteArray zeile = text + "\r\n";
    // The last guard: requests stay unread while replies wait, so only
    // replies nobody asked for come this far.
    if (v->wartet() + zeile.size() > MaxUngelesen) {
        v->weitergeben();
        if (v->weg()) {
            verloren(true);
            return false;
        }
        if (v->wartet() + zeile.size() > MaxUngelesen) {
            ueberlastet();
            return false;
        }
    }
    v->anhaengen(zeile);
    m_hoechsterStau = std::max(m_hoechsterStau, v->wartet());
    return uebergeben(v);
}

} // namespace lunqar
