#pragma once

namespace lunqar::ui {

class MainWindow;

// F7 ("M_UmgebungsAnalyse", key "UmgebungsAnalyse"): the environment
// analysis, modal, with a new analysis document (DateiStatus of PosKopf 0,
// AktMessArt 0; the straightness header is left to an open straightness
// window).
void wireUmgebungsAnalyse(MainWindow& fenster);

} // namespace lunqar::ui
