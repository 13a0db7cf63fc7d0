/*
 * Keeps a list view in step with a TcpSteuerung log, batching its changes. Each logEintrag signal
 * counts one new entry and each logGeleert signal marks a clear; either starts a single-shot timer
 * if it is idle. When the timer fires, abgleichen hands the model the whole log together with
 * those counts. The model then drops the rows the log lost at its front and appends the new ones,
 * or resets when the counts do not fit, and the view scrolls to the end once. The model keeps its
 * own copy of the rows.
 */
#include "remote/ui/tcp_log_anzeige.h"

#include "core/ui/twips.h"

#include <QBrush>
#include <QListView>
#include <algorithm>

namespace lunqar::ui {

int TcpLogModell::rowCount(const QModelIndex& eltern) const
{
    // A flat list: any valid parent has no child rows.
    return eltern.isValid() ? 0 : int(zeilen_.size());
}

QVariant TcpLogModell::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= zeilen_.size())
        return {};
    const TcpLogEintrag& e = zeilen_[std::size_t(index.row())];
    switch (rolle) {
    case Qt::DisplayRole:
        return e.text;
    case Qt::ForegroundRole:
        // The entry's farbe, passed through Farbe, becomes the text brush.
        return QBrush(Farbe(e.farbe));
    default:
        return {};
    }
}

void TcpLogModell::abgleichen(const std::deque<TcpLogEintrag>& log, bool geleert, qint64 neu)
{
    const qint64 vorher = qint64(zeilen_.size());
    const qint64 nachher = qint64(log.size());
    // What the log lost at its front while it gained `neu` at its end.
    const qint64 entfernt = vorher + neu - nachher;
    // neu >= nachher means every entry in the log is new, so no shown row survives. An entfernt
    // outside [0, vorher] means the counts do not fit the copy. Example: 10 rows, 5 new, log of 5
    // gives a reset.
    if (geleert || neu >= nachher || entfernt < 0 || entfernt > vorher) {
        // Cleared, or everything shown is gone anyway: the rows anew.
        beginResetModel();
        zeilen_ = log;
        endResetModel();
        return;
    }
    if (entfernt > 0) {
        // Removing first means the insert below counts its row numbers from the shortened size.
        beginRemoveRows({}, 0, int(entfernt - 1));
        zeilen_.erase(zeilen_.begin(), zeilen_.begin() + entfernt);
        endRemoveRows();
    }
    if (neu > 0) {
        beginInsertRows({}, int(zeilen_.size()), int(zeilen_.size() + neu - 1));
        // The new entries are the last `neu` of the log.
        zeilen_.insert(zeilen_.end(), log.end() - neu, log.end());
        endInsertRows();
    }
}

TcpLogAnzeige::TcpLogAnzeige(const TcpSteuerung& steuerung, QListView* ansicht, QObject* eltern)
    : QObject(eltern), steuerung_(steuerung), ansicht_(ansicht), modell_(this)
{
    ansicht_->setModel(&modell_);
    ansicht_->setSelectionMode(QAbstractItemView::NoSelection);
    ansicht_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One height for every row: adding rows never measures the others.
    ansicht_->setUniformItemSizes(true);
    ansicht_->setWordWrap(false);
    ansicht_->setTextElideMode(Qt::ElideRight);

    // Single-shot, and started only when idle, so at most one update per AbgleichMs at any entry
    // rate.
    uhr_.setSingleShot(true);
    uhr_.setInterval(AbgleichMs);
    connect(&uhr_, &QTimer::timeout, this, &TcpLogAnzeige::abgleichen);
    connect(&steuerung, &TcpSteuerung::logGeleert, this, [this] {
        // Earlier counts are void because the reset copies the whole log; entries after the clear
        // are counted again from 0.
        geleert_ = true;
        neu_ = 0;
        vormerken();
    });
    connect(&steuerung, &TcpSteuerung::logEintrag, this, [this] {
        ++neu_;
        vormerken();
    });
    // What the log holds already (its heading) is shown at the first update.
    if (!steuerung_.log().empty()) {
        // Forces a reset at the first update, which copies the heading.
        geleert_ = true;
        vormerken();
    }
}

void TcpLogAnzeige::vormerken()
{
    // A running timer is left alone, so a steady stream cannot postpone the update indefinitely.
    if (!uhr_.isActive())
        uhr_.start();
}

void TcpLogAnzeige::abgleichen()
{
    // Stopped because abgleichen may also be called directly, and the pending timeout would run it
    // twice.
    uhr_.stop();
    // Nothing pending: no reset and no scroll.
    if (!wartet())
        return;
    modell_.abgleichen(steuerung_.log(), geleert_, neu_);
    geleert_ = false;
    neu_ = 0;
    ansicht_->scrollToBottom();
}

QStringList TcpLogAnzeige::texte() const
{
    QStringList t;
    // Reads through the model, so it gives the rows of the last update, not the live log.
    const int n = modell_.rowCount();
    t.reserve(n);
    for (int i = 0; i < n; ++i)
        t << modell_.data(modell_.index(i), Qt::DisplayRole).toString();
    return t;
}

} // namespace lunqar::ui
