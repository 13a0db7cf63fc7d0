#pragma once
// Puts the program's own choice of faces (core/schriften.h) in place of the
// machine's: for Arial, MS Sans Serif, System and the toolkit's default face,
// the faces that draw them, in order. Called at the start and on every change
// of the dialogue language (the Chinese and Japanese faces change places).

namespace lunqar::ui {

void SchriftenFestlegen();

} // namespace lunqar::ui
