#pragma once
// The measuring-direction key ("AUTO_MESSRICHTUNG") of the straightness and
// the parallelism window. The direction is the one shared app().MessRichtung
// (-1 forward, 0 backward: where the current MP steps after a stored
// reading); the key's picture ("ICON91" forward, "ICON92" backward) and its
// pressed mark are only ever set from it here, so that what the key shows
// and where the next reading lands agree after every command.
class QAction;

namespace lunqar::ui {

// The window's settings applied (new, open, the settings dialog, also when
// cancelled): the key is offered only when both directions are measured,
// and measuring starts forward again.
void richtungNeu(QAction* taste, bool beideRichtungen);
// The key pressed: the other direction.
void richtungUmschalten(QAction* taste);
// The picture and pressed mark of the current direction, after another
// window may have changed it.
void richtungZeigen(QAction* taste);

} // namespace lunqar::ui
