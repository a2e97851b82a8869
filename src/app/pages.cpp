/*
 * Shows one of four fixed text pages under the common header and waits for a key. show_page picks
 * the text through lines_of, writes it from row 4 and hands over to wait_for_any_key, whose prompt
 * sits at a fixed place that the texts have to allow for. Its result tells the main loop whether
 * to keep the values or restart.
 */
#include "app/pages.h"

#include <span>
#include <string_view>

#include "app/main_screen.h"

namespace veltrano {

namespace {

using Lines = std::span<const std::string_view>;

// Rows 4 to 11.
constexpr std::string_view kHelp[] = {
    "Items are selected by depressing the indicated key once.  The <return>",
    "key is not required when selecting a menu item.  An input line will appear",
    "above the menu items requesting the data.  Enter the appropriate number",
    "press return.  When all but one item is defined, the CALCULATE MISSING",
    "VALUE key, (6), may be pressed.  The software will determine the missing",
    "and update appropriately.  Any value may be zeroed by pressing its menu",
    "key and immediately pressing the <return> key.",
    "",
};

// Rows 4 to 22. Every address is a documentation address, and the maker is
// made up.
constexpr std::string_view kContact[] = {
    "Email addresses:",
    "",
    "work:  renzo.falkert@work.example.com",
    "home:  renzo@example.net  (preferred)",
    "",
    "WWW:",
    "",
    "work:  https://www.example.com/halvorn/",
    "home:  https://example.net/~renzo/",
    "trailer:  https://trailer.example.org/veltrano/",
    "",
    "Snailmail:",
    "",
    "Renzo Falkert",
    "12 Pitlane Row",
    "Gridford, ZZ 00000",
    "Exampleland",
    "",
    "Drop me a line and let me know what you think about this software.",
};

// Rows 4 to 23; the continue prompt covers the first name on row 23.
constexpr std::string_view kAbout[] = {
    "Veltrano began as a card taped to a steering wheel: lap times down one side,",
    "the speeds they meant down the other.  Working the card out again for every",
    "new track took longer than the heats did, so the sums moved into this small",
    "program.  It keeps to the plain text screen, with no windows, no mouse and",
    "nothing that drops down, so that it stays small and starts at once on any",
    "old laptop.  It is white on black because at the track it runs on a",
    "two-colour laptop screen that has to be read in the sun.",
    "",
    "If it helped you find a tenth, or only settled an argument in the paddock,",
    "please write and tell me what it was good for.  Every note gets read, and",
    "the good ideas find their way into the next version.  The addresses are on",
    "the Contact page.  Tell me the track and the class you race in, too: it is",
    "good to know where the program has been, and what it was asked to work out",
    "there.",
    "",
    "The name at the top of every page is HALVORN, the racing team I drive and",
    "turn the spanners for.  It is there so that whoever finds the program on a",
    "borrowed laptop knows where it came from.",
    "",
    "See you at the track, Renzo",
};

// Rows 4 to 16.
constexpr std::string_view kRegister[] = {
    "Veltrano is free.  There is nothing to pay and nothing to unlock, now or",
    "later.  All I ask is a short note, sent to one of the addresses on the",
    "Contact page, so that I can put you on the list of users.",
    "The list tells me whether updates are worth making, and it lets me tell",
    "you when there is a new version or a further program for racers.  Nobody",
    "else ever sees it, and nobody else gets your address.",
    "If there is something you would like the program to do, or do better, put",
    "that in the note as well: most of what it does now came from such notes,",
    "sent by racers who wanted one more thing from it.",
    "",
    "Thanks for your support",
    "",
    "Renzo Falkert",
};

// The span refers to arrays that last as long as the program, so it stays valid after the return.
Lines lines_of(Page page) {
  switch (page) {
    case Page::kAbout:
      return kAbout;
    case Page::kContact:
      return kContact;
    case Page::kRegister:
      return kRegister;
    case Page::kHelp:
      break;
  }
  // Help is returned after the switch, so that the function has a result on every path.
  return kHelp;
}

}  // namespace

void wait_for_any_key(Console& console) {
  Screen& screen = console.screen();
  // Set outright, since the cursor stands just below whatever was written last. After the twenty
  // lines of the About page that is row 24, and the prompt has to go back up to row 23. The other
  // pages end higher, so their text is not touched.
  screen.set_cursor(23, 23);
  screen.write_line("Press any key to continue");
  // Which key was pressed does not matter, so the result is not used.
  console.wait_key();
}

// Clears the whole screen, so nothing of the main screen remains while the page is up; the caller
// has to draw again according to the result.
Next show_page(Console& console, Page page) {
  Screen& screen = console.screen();
  screen.clear();
  draw_header(screen);
  screen.set_cursor(4, 1);
  // Lines go out one after another with no check on the row. A text of more than twenty lines
  // would run past row 23 and on below the prompt.
  for (const std::string_view line : lines_of(page)) screen.write_line(line);
  wait_for_any_key(console);
  // Help can be read halfway through entering values: a lap time of 65.3 is still there
  // afterwards. After the other three pages the restart sets it to 0.
  return page == Page::kHelp ? Next::kMainLoop : Next::kRestart;
}

}  // namespace veltrano
