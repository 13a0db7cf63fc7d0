#pragma once
// The request/reply log of the remote-control window on screen.
//
// A client may send thousands of lines a second; a screen shows perhaps 25
// pictures in that time. So an entry only counts what changed, and at most
// every AbgleichMs the rows the log gained and lost since are handed to the
// view in one step, followed by one scroll to the end. Every row has the one
// height of the list's font (the heading included), so the view never
// measures the rows it already holds. What an entry costs is therefore the
// same whether the log is empty or holds its 1,000 entries, and the server
// answers at the speed of the wire whatever the log shows.
#include "remote/tcp_steuerung.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QTimer>
#include <deque>

class QListView;

namespace lunqar::ui {

// The rows shown: a copy of the log as it stood at the last update, so the
// view never reads an entry the log has dropped since.
class TcpLogModell : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;

    // Brings the rows up to `log`. `geleert`: the log was cleared since the
    // last update; `neu`: the entries added since (after the clearing). The
    // oldest rows the log has dropped go first, then the new ones are added.
    void abgleichen(const std::deque<TcpLogEintrag>& log, bool geleert, qint64 neu);

private:
    std::deque<TcpLogEintrag> zeilen_;
};

class TcpLogAnzeige : public QObject {
    Q_OBJECT
public:
    static constexpr int AbgleichMs = 50;

    // Shows the log of `steuerung` in `ansicht` (rows of one height, no
    // selection) and follows it.
    TcpLogAnzeige(const TcpSteuerung& steuerung, QListView* ansicht, QObject* eltern = nullptr);

    // Entries wait for the next update of the view.
    bool wartet() const { return geleert_ || neu_ > 0; }
    // Updates the view now.
    void abgleichen();
    // The rows the view holds, as text.
    QStringList texte() const;
    TcpLogModell& modell() { return modell_; }

private:
    void vormerken();

    const TcpSteuerung& steuerung_;
    QListView* ansicht_;
    TcpLogModell modell_;
    QTimer uhr_;
    bool geleert_ = false;
    qint64 neu_ = 0;
};

} // namespace lunqar::ui
