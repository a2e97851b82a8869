/* Code a terminal session never runs, placed after all the other code: the
   answers without keys, and the C++ library's demangler (used only to name an
   uncaught exception as the program dies). The kernel maps a program's code
   in 64 KiB windows around each page first run, so with this out of the way
   the session's code lies in fewer windows: less resident memory. Added to
   the linker's own script (INSERT); a pattern that matches nothing moves
   nothing. Placed after .fini, which runs at every exit. */
SECTIONS
{
  .text.rare :
  {
    *:command_answer.cpp.o(.text .text.*)
    *:lap_time_reading.cpp.o(.text .text.*)
    *:cp-demangle.o(.text .text.*)
    *:vterminate.o(.text .text.*)
  }
}
INSERT AFTER .fini;
